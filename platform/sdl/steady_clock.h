#pragma once

#include "platform/clock.h"

namespace vornu {

// The real clock: a monotonic millisecond count, wrapping at 32 bits.
class SteadyClock : public Clock {
public:
    uint32_t Ticks() override;
    void Sleep(uint32_t delay_ms) override;
    void Relax() override;
};

}  // namespace vornu
