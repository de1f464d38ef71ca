#pragma once

#include <atomic>
#include <cstdint>

#include "input/held_input_set.h"
#include "input/random_below.h"
#include "input/rect_lists.h"
#include "script/stopwatch.h"

namespace vornu {

// The runtime's input state beyond what the platform reports: the held set, the
// idle throttle's stopwatch, the random counter, the cursor's requested
// visibility and the RectLists.
struct InputSystem {
    HeldInputSet held;
    Stopwatch poll_stopwatch;
    RandomCounter random;
    // Set by the script thread (516), read by the window procedure.
    std::atomic<bool> cursor_visible{true};
    RectListTable rect_lists;  // script thread
};

}  // namespace vornu
