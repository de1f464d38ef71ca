// Built for every target; the kernels exist only where GCC or Clang can compile
// AVX2 for x86, and are only called after the processor has been checked.
//
// Why the lane arithmetic gives the documented bits: for a channel of n bits at
// shift k, ((s << k) * m + (d << k) * (255 - m)) / 256 masked to the channel equals
// ((s * m + d * (255 - m)) >> 8) << k for the layouts taken here (8 bits at shifts
// 0, 8 and 16; 5, 6 and 5 bits at 0, 5 and 11), and s * m + d * (255 - m) <= 65025
// fits a 16-bit lane. The tests compare every kernel with the portable rule.
#include "effects/alpha_blit_kernels.h"

#include <cstring>

#include "graphics/avx2_target.h"

namespace vornu::avx2 {

#ifdef VORNU_AVX2_KERNELS

namespace {

// s * m + d * (255 - m) in every 16-bit lane, the quotient by 256 left in its high byte.
VORNU_TARGET_AVX2 inline __m256i MixUnshifted16(__m256i s, __m256i d, __m256i m, __m256i inverse) {
    return _mm256_add_epi16(_mm256_mullo_epi16(s, m), _mm256_mullo_epi16(d, inverse));
}

// (s * m + d * (255 - m)) >> 8 in every 16-bit lane.
VORNU_TARGET_AVX2 inline __m256i Mix16(__m256i s, __m256i d, __m256i m, __m256i inverse) {
    return _mm256_srli_epi16(MixUnshifted16(s, d, m, inverse), 8);
}

}  // namespace

VORNU_TARGET_AVX2 void AlphaBlitRows32(const AlphaBlitRows& rows, const PixelFormat& format) {
    const __m256i key = _mm256_set1_epi32(static_cast<int32_t>(rows.key_pixel));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque32 = _mm256_set1_epi32(255);
    const __m256i full16 = _mm256_set1_epi16(255);
    const __m256i low_bytes = _mm256_set1_epi16(0x00FF);
    const __m256i green_byte = _mm256_set1_epi32(0x0000FF00);
    for (int32_t row = 0; row < rows.height; ++row) {
        uint8_t* d = rows.destination + static_cast<size_t>(row) * rows.destination_pitch;
        const uint8_t* s = rows.source + static_cast<size_t>(row) * rows.source_pitch;
        const uint8_t* m = rows.mask + static_cast<size_t>(row) * rows.mask_pitch;
        int32_t column = 0;
        for (; column + 8 <= rows.width; column += 8) {
            uint64_t eight = 0;
            std::memcpy(&eight, m + column, sizeof eight);
            if (eight == 0) {
                continue;
            }
            __m256i source = Load(s + column * 4);
            __m256i is_key = _mm256_cmpeq_epi32(source, key);
            if (eight == ~uint64_t{0}) {
                StoreKept(d + column * 4, source, is_key);
                continue;
            }
            __m256i destination = Load(d + column * 4);
            __m256i m32 = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<int64_t>(eight)));
            // m in both 16-bit halves of each pixel, so that red and blue, then green
            // and the unused byte, mix side by side in one lane each.
            __m256i m_pairs = _mm256_or_si256(m32, _mm256_slli_epi32(m32, 16));
            __m256i inverse_pairs = _mm256_sub_epi16(full16, m_pairs);
            __m256i red_blue =
                Mix16(_mm256_and_si256(source, low_bytes), _mm256_and_si256(destination, low_bytes),
                      m_pairs, inverse_pairs);
            __m256i green =
                MixUnshifted16(_mm256_srli_epi16(source, 8), _mm256_srli_epi16(destination, 8),
                               m_pairs, inverse_pairs);
            __m256i mixed = _mm256_or_si256(red_blue, _mm256_and_si256(green, green_byte));
            mixed = _mm256_blendv_epi8(mixed, source, _mm256_cmpeq_epi32(m32, opaque32));
            __m256i keep = _mm256_or_si256(_mm256_cmpeq_epi32(m32, zero), is_key);
            Store(d + column * 4, _mm256_blendv_epi8(mixed, destination, keep));
        }
        for (; column < rows.width; ++column) {
            AlphaPixel<4>(d + column * 4, s + column * 4, m[column], rows.key_pixel, format);
        }
    }
}

VORNU_TARGET_AVX2 void AlphaBlitRows16(const AlphaBlitRows& rows, const PixelFormat& format) {
    const __m256i key = _mm256_set1_epi16(static_cast<int16_t>(rows.key_pixel));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full16 = _mm256_set1_epi16(255);
    const __m256i five_bits = _mm256_set1_epi16(0x1F);
    const __m256i six_bits = _mm256_set1_epi16(0x3F);
    for (int32_t row = 0; row < rows.height; ++row) {
        uint8_t* d = rows.destination + static_cast<size_t>(row) * rows.destination_pitch;
        const uint8_t* s = rows.source + static_cast<size_t>(row) * rows.source_pitch;
        const uint8_t* m = rows.mask + static_cast<size_t>(row) * rows.mask_pitch;
        int32_t column = 0;
        for (; column + 16 <= rows.width; column += 16) {
            __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + column));
            if (_mm_testz_si128(sixteen, sixteen)) {
                continue;
            }
            __m256i source = Load(s + column * 2);
            __m256i is_key = _mm256_cmpeq_epi16(source, key);
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8(-1))) == 0xFFFF) {
                StoreKept(d + column * 2, source, is_key);
                continue;
            }
            __m256i destination = Load(d + column * 2);
            __m256i m16 = _mm256_cvtepu8_epi16(sixteen);
            __m256i inverse = _mm256_sub_epi16(full16, m16);
            __m256i low = Mix16(_mm256_and_si256(source, five_bits),
                                _mm256_and_si256(destination, five_bits), m16, inverse);
            __m256i middle =
                Mix16(_mm256_and_si256(_mm256_srli_epi16(source, 5), six_bits),
                      _mm256_and_si256(_mm256_srli_epi16(destination, 5), six_bits), m16, inverse);
            __m256i high = Mix16(_mm256_srli_epi16(source, 11), _mm256_srli_epi16(destination, 11),
                                 m16, inverse);
            __m256i mixed = _mm256_or_si256(
                _mm256_or_si256(_mm256_slli_epi16(high, 11), _mm256_slli_epi16(middle, 5)), low);
            mixed = _mm256_blendv_epi8(mixed, source, _mm256_cmpeq_epi16(m16, full16));
            __m256i keep = _mm256_or_si256(_mm256_cmpeq_epi16(m16, zero), is_key);
            Store(d + column * 2, _mm256_blendv_epi8(mixed, destination, keep));
        }
        for (; column < rows.width; ++column) {
            AlphaPixel<2>(d + column * 2, s + column * 2, m[column], rows.key_pixel, format);
        }
    }
}

#else

// Never called: DetectSimdLevel reports no AVX2 on such targets.
void AlphaBlitRows16(const AlphaBlitRows&, const PixelFormat&) {}
void AlphaBlitRows32(const AlphaBlitRows&, const PixelFormat&) {}

#endif

}  // namespace vornu::avx2
