#pragma once

#include <SDL.h>

namespace vornu {

// The Windows virtual-key code the games know a key by; 0 for keys they cannot
// name. As on Windows, the keypad's digits and point are the navigation keys
// while Num Lock is off, and both Enter keys are VK_RETURN.
int VirtualKeyForScancode(SDL_Scancode scancode, bool num_lock);

// VK_SHIFT, VK_CONTROL or VK_MENU for a left or right Shift, Ctrl or Alt; 0 for
// any other key.
int GenericModifierKey(int virtual_key);

}  // namespace vornu
