/*
 * Serves time and waiting from the standard library's monotonic clock, which setting the system
 * time does not move.
 */
#include "platform/sdl/steady_clock.h"

#include <chrono>
#include <thread>

namespace vornu {

uint32_t SteadyClock::Ticks() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the count restarts after about 49.7 days.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SteadyClock::Sleep(uint32_t delay_ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
}

void SteadyClock::Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace vornu
