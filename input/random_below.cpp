/*
 * Draws numbers from a generator seeded anew each time with a stepped counter times the tick; the
 * step lets draws within one tick differ.
 */
#include "input/random_below.h"

namespace vornu {

namespace {

struct LinearCongruential {
    uint32_t state = 0;
    int32_t Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7FFF);
    }
};

}  // namespace

int32_t DrawReseededRandom(RandomCounter& random, uint32_t tick_ms) {
    random.counter += 69;
    // For example, 29946 steps to 30015 and wraps to 15.
    if (random.counter > 30000) {
        random.counter %= 30000;
    }
    LinearCongruential generator{static_cast<uint32_t>(random.counter) * tick_ms};
    generator.Next();
    return generator.Next();
}

int32_t RandomBelow(RandomCounter& random, uint32_t tick_ms, int32_t n) {
    int32_t r = DrawReseededRandom(random, tick_ms);
    // The draw is at most 32767, so a larger n returns it unchanged.
    return n == 0 ? 0 : r % n;
}

}  // namespace vornu
