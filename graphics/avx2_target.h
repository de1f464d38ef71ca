#pragma once

// The vector kernels: compiled for AVX2 where the compiler can target it
// function by function, chosen at run time by the processor's level
// (graphics/simd_level.h). Elsewhere only the portable kernels exist.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VORNU_AVX2_KERNELS 1
#define VORNU_TARGET_AVX2 __attribute__((target("avx2")))
#endif
