#pragma once

// The vector kernels: compiled for AVX2 where the compiler can target it
// function by function, chosen at run time by the processor's level
// (graphics/simd_level.h). Elsewhere only the portable kernels exist.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VORNU_AVX2_KERNELS 1
#define VORNU_TARGET_AVX2 __attribute__((target("avx2")))
#endif

#ifdef VORNU_AVX2_KERNELS

#include <cstdint>

namespace vornu::avx2 {

VORNU_TARGET_AVX2 inline __m256i Load(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

VORNU_TARGET_AVX2 inline void Store(uint8_t* p, __m256i value) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), value);
}

// `value` where `keep` is clear, the destination's bytes where it is set; a block
// kept whole is not written at all.
VORNU_TARGET_AVX2 inline void StoreKept(uint8_t* d, __m256i value, __m256i keep) {
    int kept = _mm256_movemask_epi8(keep);
    if (kept == 0) {
        Store(d, value);
    } else if (kept != -1) {
        Store(d, _mm256_blendv_epi8(value, Load(d), keep));
    }
}

}  // namespace vornu::avx2

#endif
