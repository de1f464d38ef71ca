#pragma once

#include <cstdint>

namespace vornu {

struct Runtime;

// Input codes 1-255 are virtual keys (1, 2, 4 the mouse buttons), 256-259 the
// joystick's up, down, left and right, 260-279 its buttons 0 to 19.
inline constexpr int32_t kJoystickUp = 256;
inline constexpr int32_t kJoystickDown = 257;
inline constexpr int32_t kJoystickLeft = 258;
inline constexpr int32_t kJoystickRight = 259;
inline constexpr int32_t kJoystickButton0 = 260;

// The key lists the program's own waits give a role: decide, cancel, the four
// directions (previous and next choice are up and down), skip while held, and the
// mouse button for on-screen buttons, click regions and dragging.
inline constexpr int32_t kListDecide = 1;
inline constexpr int32_t kListCancel = 2;
inline constexpr int32_t kListPrevious = 3;
inline constexpr int32_t kListNext = 4;
inline constexpr int32_t kListLeft = 5;
inline constexpr int32_t kListRight = 6;
inline constexpr int32_t kListSkip = 7;
inline constexpr int32_t kListButton = 8;

// Is the input pressed now; a pressed input is recorded in the held set. In a
// window, nothing is pressed while another window has the focus, and a mouse
// button only counts over the game screen while the window is not being moved.
bool InputCodeDown(Runtime& runtime, int32_t code);

// Window thread, at every message: forgets the held inputs that are up again.
void ReleaseHeldInputs(Runtime& runtime);

// Is any input of KeyList `list` pressed now. Without focus, and when nothing is
// pressed, a poll costs a millisecond's sleep at most once a millisecond, so
// waiting loops built on it never spin. Lists outside 0..30 have no inputs.
bool KeyListDown(Runtime& runtime, int32_t list);

// Does KeyList `list` name an input of the held set (no poll).
bool KeyListHeld(Runtime& runtime, int32_t list);

// The idle throttle: a sleep of a millisecond unless a millisecond has passed
// since the last one.
void IdleThrottle(Runtime& runtime);

}  // namespace vornu
