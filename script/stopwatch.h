#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace vornu {

// Measures milliseconds; the script timers, message pacing, effect pacing and
// input throttling all use it. Differences are taken in unsigned 32 bits, so a
// wrap of the tick count does no harm.
struct Stopwatch {
    uint32_t start = 0;
    uint32_t stop_tick = 0;
    uint8_t stopped = 1;

    uint32_t Start(Clock& clock) {
        start = clock.Ticks();
        stopped = 0;
        return start;
    }

    void Stop(Clock& clock) {
        stop_tick = clock.Ticks();
        stopped = 1;
    }

    uint32_t Resume(Clock& clock) {
        if (!stopped) {
            return 0;
        }
        uint32_t added = clock.Ticks() - stop_tick;
        start += added;
        stopped = 0;
        return added;
    }

    int32_t Elapsed(Clock& clock) const {
        uint32_t end = stopped ? stop_tick : clock.Ticks();
        uint32_t elapsed = end - start;
        return elapsed > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(elapsed);
    }
};

}  // namespace vornu
