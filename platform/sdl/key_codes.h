#pragma once

#include <SDL.h>

namespace vornu {

// The Windows virtual-key code the games know a key by; 0 for keys they cannot name.
int VirtualKeyForScancode(SDL_Scancode scancode);

}  // namespace vornu
