#pragma once

#include <cstdint>

namespace vornu {

struct Runtime;
struct ImageRecord;

// 800: window n (1 to the highest number, otherwise runtime error 12) at (x, y)
// with an own Bitmap of w × h (below 1 raised to 1) in the transparent colour:
// layer 1, fixed, invisible. A negative size creates nothing; a window of that
// number is replaced.
void CreateMessageWindow(Runtime& runtime, int32_t n, int32_t x, int32_t y, int32_t w, int32_t h);

// 801: numbers beyond the table, empty slots and slot 0 (the click-wait cursor,
// which the click waits need) are left alone.
void DeleteMessageWindow(Runtime& runtime, int32_t n);

// The current window, which must exist (runtime error 7 with its number).
ImageRecord& CurrentMessageWindowOrRaise(Runtime& runtime);

}  // namespace vornu
