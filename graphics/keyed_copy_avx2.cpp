// Built for every target; the kernels exist only where GCC or Clang can compile
// AVX2 for x86, and are only called after the processor has been checked.
#include "graphics/keyed_copy.h"

#include "graphics/pixel_access.h"

#include "graphics/avx2_target.h"

namespace vornu::avx2 {

#ifdef VORNU_AVX2_KERNELS

namespace {

// One 32-byte block: all keys leave it, no keys store it whole, a mixture blends.
VORNU_TARGET_AVX2 inline void KeyedBlock(uint8_t* d, __m256i s, __m256i is_key) {
    int keys = _mm256_movemask_epi8(is_key);
    if (keys == 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), s);
    } else if (keys != -1) {
        __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(s, old, is_key));
    }
}

}  // namespace

VORNU_TARGET_AVX2 void KeyedCopyRows16(uint8_t* destination, size_t destination_pitch,
                                       const uint8_t* source, size_t source_pitch, int32_t width,
                                       int32_t height, uint32_t key_pixel) {
    const __m256i key = _mm256_set1_epi16(static_cast<int16_t>(key_pixel));
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* d = destination + static_cast<size_t>(row) * destination_pitch;
        const uint8_t* s = source + static_cast<size_t>(row) * source_pitch;
        int32_t column = 0;
        for (; column + 16 <= width; column += 16) {
            __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + column * 2));
            KeyedBlock(d + column * 2, pixels, _mm256_cmpeq_epi16(pixels, key));
        }
        if (column < width && width >= 16) {
            // The last block again, ending at the row's end: the pixels it copies a
            // second time come out the same.
            column = width - 16;
            __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + column * 2));
            KeyedBlock(d + column * 2, pixels, _mm256_cmpeq_epi16(pixels, key));
            column = width;
        }
        for (; column < width; ++column) {
            uint32_t pixel = LoadPixel<2>(s + column * 2);
            if (pixel != key_pixel) {
                StorePixel<2>(d + column * 2, pixel);
            }
        }
    }
}

VORNU_TARGET_AVX2 void KeyedCopyRows32(uint8_t* destination, size_t destination_pitch,
                                       const uint8_t* source, size_t source_pitch, int32_t width,
                                       int32_t height, uint32_t key_pixel) {
    const __m256i key = _mm256_set1_epi32(static_cast<int32_t>(key_pixel));
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* d = destination + static_cast<size_t>(row) * destination_pitch;
        const uint8_t* s = source + static_cast<size_t>(row) * source_pitch;
        int32_t column = 0;
        for (; column + 8 <= width; column += 8) {
            __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + column * 4));
            KeyedBlock(d + column * 4, pixels, _mm256_cmpeq_epi32(pixels, key));
        }
        if (column < width && width >= 8) {
            column = width - 8;
            __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + column * 4));
            KeyedBlock(d + column * 4, pixels, _mm256_cmpeq_epi32(pixels, key));
            column = width;
        }
        for (; column < width; ++column) {
            uint32_t pixel = LoadPixel<4>(s + column * 4);
            if (pixel != key_pixel) {
                StorePixel<4>(d + column * 4, pixel);
            }
        }
    }
}

#else

// Never called: DetectSimdLevel reports no AVX2 on such targets.
void KeyedCopyRows16(uint8_t*, size_t, const uint8_t*, size_t, int32_t, int32_t, uint32_t) {}
void KeyedCopyRows32(uint8_t*, size_t, const uint8_t*, size_t, int32_t, int32_t, uint32_t) {}

#endif

}  // namespace vornu::avx2
