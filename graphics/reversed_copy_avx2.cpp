// Built for every target; the kernels exist only where GCC or Clang can compile
// AVX2 for x86, and are only called after the processor has been checked.
#include "graphics/reversed_copy.h"

#include "graphics/avx2_target.h"

namespace vornu::avx2 {

#ifdef VORNU_AVX2_KERNELS

namespace {

// Reverses the items of each 128-bit half with `within`, then swaps the halves.
template <int kItemBytes>
VORNU_TARGET_AVX2 int32_t Reverse(uint8_t* destination, const uint8_t* source, int32_t count,
                                  __m256i within) {
    constexpr int32_t kItems = 32 / kItemBytes;
    int32_t i = 0;
    for (; i + kItems <= count; i += kItems) {
        __m256i block = _mm256_loadu_si256(
            reinterpret_cast<const __m256i*>(source + (count - i - kItems) * kItemBytes));
        block = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(block, within), 0x4E);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i * kItemBytes), block);
    }
    return i;
}

}  // namespace

VORNU_TARGET_AVX2 int32_t ReversedCopy8(uint8_t* destination, const uint8_t* source,
                                        int32_t count) {
    return Reverse<1>(destination, source, count,
                      _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14,
                                       13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0));
}

VORNU_TARGET_AVX2 int32_t ReversedCopy16(uint8_t* destination, const uint8_t* source,
                                         int32_t count) {
    return Reverse<2>(destination, source, count,
                      _mm256_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1, 14, 15,
                                       12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1));
}

VORNU_TARGET_AVX2 int32_t ReversedCopy32(uint8_t* destination, const uint8_t* source,
                                         int32_t count) {
    return Reverse<4>(destination, source, count,
                      _mm256_setr_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3, 12, 13,
                                       14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3));
}

#else

// Never called: DetectSimdLevel reports no AVX2 on such targets.
int32_t ReversedCopy8(uint8_t*, const uint8_t*, int32_t) {
    return 0;
}
int32_t ReversedCopy16(uint8_t*, const uint8_t*, int32_t) {
    return 0;
}
int32_t ReversedCopy32(uint8_t*, const uint8_t*, int32_t) {
    return 0;
}

#endif

}  // namespace vornu::avx2
