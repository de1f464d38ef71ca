#pragma once

#include <cstdint>

namespace vornu {

// Millisecond ticks since some start, 32 bits, wrapping; and the ways to wait.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t Ticks() = 0;
    virtual void Sleep(uint32_t delay_ms) = 0;
    // Called by busy waits between two reads of the clock.
    virtual void Relax() = 0;
};

}  // namespace vornu
