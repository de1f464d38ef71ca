#pragma once

#include <cstdint>

#include "platform/input_state.h"

namespace vornu {

struct Runtime;

// Is the pointer over the game screen (client pixels 0 to the configured width
// and height, exclusive).
bool PointerOverGameScreen(Runtime& runtime);

// 509: the pointer in game-screen pixels; (-1, -1) while another window has the
// focus or the window is being moved.
InputState::Point ReadMousePosition(Runtime& runtime);

// 507: the pointer to game-screen pixel (x, y).
void SetMousePosition(Runtime& runtime, int32_t x, int32_t y);

// 516: a change of the requested visibility goes to the window thread as
// MSG_SHOW_CURSOR; a request that changes nothing is not sent.
void SetCursorVisibility(Runtime& runtime, int32_t show);

}  // namespace vornu
