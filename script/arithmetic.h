#pragma once

#include <climits>
#include <cstdint>

namespace vornu::arithmetic {

// The group-0 computations, shared by the instruction handlers and the script
// loop's fast path. Everything wraps as 32-bit two's complement.

inline int32_t Wrap(uint32_t value) {
    return static_cast<int32_t>(value);
}

inline int32_t Add(int32_t a, int32_t b) {
    return Wrap(uint32_t(a) + uint32_t(b));
}
inline int32_t Subtract(int32_t a, int32_t b) {
    return Wrap(uint32_t(a) - uint32_t(b));
}
inline int32_t Multiply(int32_t a, int32_t b) {
    return Wrap(uint32_t(a) * uint32_t(b));
}
inline int32_t BitAnd(int32_t a, int32_t b) {
    return a & b;
}
inline int32_t BitOr(int32_t a, int32_t b) {
    return a | b;
}
inline int32_t BitXor(int32_t a, int32_t b) {
    return a ^ b;
}
inline int32_t LogicalAnd(int32_t a, int32_t b) {
    return a != 0 && b != 0;
}
inline int32_t LogicalOr(int32_t a, int32_t b) {
    return a != 0 || b != 0;
}
inline int32_t Equal(int32_t a, int32_t b) {
    return a == b;
}
inline int32_t NotEqual(int32_t a, int32_t b) {
    return a != b;
}
inline int32_t Less(int32_t a, int32_t b) {
    return a < b;
}
inline int32_t Greater(int32_t a, int32_t b) {
    return a > b;
}
inline int32_t LessOrEqual(int32_t a, int32_t b) {
    return a <= b;
}
inline int32_t GreaterOrEqual(int32_t a, int32_t b) {
    return a >= b;
}
inline int32_t ShiftLeft(int32_t a, int32_t b) {
    return Wrap(uint32_t(a) << (b & 31));
}
inline int32_t ShiftRight(int32_t a, int32_t b) {
    return a >> (b & 31);
}

// INT_MIN / -1 overflows; it wraps to INT_MIN, and its remainder is 0. The
// callers reject a zero divisor first.
inline int32_t Quotient(int32_t a, int32_t b) {
    return (a == INT_MIN && b == -1) ? INT_MIN : a / b;
}
inline int32_t Remainder(int32_t a, int32_t b) {
    return b == -1 ? 0 : a % b;
}

}  // namespace vornu::arithmetic
