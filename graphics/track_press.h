#pragma once

#include <cstdint>

#include "graphics/interaction_state.h"

namespace vornu {

struct Runtime;

// Follows a press of the button key list that started inside `rect` until it is
// released, showing Image `image` (numbers below 1: none) over the scene while
// the pointer is inside. True when the release happens inside. The back buffer
// holds the bare scene again afterwards, not yet presented.
bool TrackPress(Runtime& runtime, const ScreenRect& rect, int32_t image);

}  // namespace vornu
