#pragma once

#include <cstdint>

#include "input/held_input_set.h"
#include "input/random_below.h"
#include "script/stopwatch.h"

namespace vornu {

// The runtime's input state beyond what the platform reports: the held set, the
// idle throttle's stopwatch, the random counter and the cursor's requested
// visibility.
struct InputSystem {
    HeldInputSet held;
    Stopwatch poll_stopwatch;
    RandomCounter random;
    bool cursor_visible = true;
};

}  // namespace vornu
