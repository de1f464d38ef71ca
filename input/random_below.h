#pragma once

#include <cstdint>

namespace vornu {

// The random numbers of the scripts (505) and of the effects that shake or fray:
// a linear congruential generator reseeded before every draw from a counter and
// the millisecond tick, so the counter is the only state between draws.
struct RandomCounter {
    int32_t counter = 0;
};

// Advances the counter (by 69, kept at most 30000), seeds the generator with
// counter × tick, discards one output and returns the next (0 to 32767).
int32_t DrawReseededRandom(RandomCounter& random, uint32_t tick_ms);

// 505: a fresh draw modulo n, with the sign of the draw (so 0 to |n| - 1); 0 for
// n = 0, where the division would have no answer.
int32_t RandomBelow(RandomCounter& random, uint32_t tick_ms, int32_t n);

}  // namespace vornu
