#pragma once

namespace vornu {

struct Runtime;

// Start-up, with the other object tables: nothing held, the poll stopwatch
// running, RectLists 0 to R absent. The joystick is the platform's: it is taken
// whenever one is attached, also later.
void SetUpInput(Runtime& runtime);

// Shutdown: the RectLists go.
void ShutDownInput(Runtime& runtime);

}  // namespace vornu
