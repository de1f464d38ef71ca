#pragma once

#include <cstdint>

#include "script/stopwatch.h"

namespace vornu {

struct Runtime;

// Whether the time the script thread spends parked for the window thread is
// part of a wait (704, message pacing) or left out of it (the frame interval of
// 399, whose effects would otherwise leap on after a pause).
enum class ParkedTime { kCounts, kLeftOut };

// Returns once the stopwatch reads at least `wait_ms`. Sleeps a millisecond at a
// time and spins only through the last one, so the wait ends on time without
// keeping a processor busy; pause requests are answered throughout.
void WaitUntilElapsed(Runtime& runtime, Stopwatch& stopwatch, int64_t wait_ms, ParkedTime parked);

}  // namespace vornu
