#pragma once

// The AVX-512 kernels (F, BW and VL): compiled where the compiler can target them
// function by function, chosen at run time by the processor's level
// (graphics/simd_level.h).
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VORNU_AVX512_KERNELS 1
#define VORNU_TARGET_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))
// For the small steps of an unrolled kernel, which must end up in registers.
#define VORNU_INLINE_AVX512 __attribute__((always_inline, target("avx512f,avx512bw,avx512vl")))
#endif
