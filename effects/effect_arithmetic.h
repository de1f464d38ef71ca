#pragma once

#include <cstdint>

#include "script/arithmetic.h"

namespace vornu::effect_arithmetic {

// Effect parameters are plain signed 32-bit numbers that scripts and save files
// may fill with anything, so every computation wraps, and a division by zero
// (which only a loaded block can bring) gives 0 instead of a fault.

using arithmetic::Add;
using arithmetic::Multiply;
using arithmetic::Subtract;

inline int32_t Negate(int32_t a) {
    return Subtract(0, a);
}

inline int32_t Abs(int32_t a) {
    return a < 0 ? Negate(a) : a;
}

inline int32_t Div(int32_t a, int32_t b) {
    return b == 0 ? 0 : arithmetic::Quotient(a, b);
}

inline int32_t Mod(int32_t a, int32_t b) {
    return b == 0 ? 0 : arithmetic::Remainder(a, b);
}

// ⌈a / b⌉ for positive values: (a − 1) div b + 1.
inline int32_t CeilDiv(int32_t a, int32_t b) {
    return Add(Div(Subtract(a, 1), b), 1);
}

// A value that moves toward `end` by the sign of `speed` does not pass it.
inline int32_t LimitBySpeed(int32_t value, int32_t end, int32_t speed) {
    if (speed > 0 && value > end) {
        return end;
    }
    if (speed < 0 && value < end) {
        return end;
    }
    return value;
}

// An angle in hundredths of a degree brought into 0 .. 35999.
inline int32_t ReduceAngle(int32_t angle) {
    int32_t reduced = angle % 36000;
    return reduced < 0 ? reduced + 36000 : reduced;
}

}  // namespace vornu::effect_arithmetic
