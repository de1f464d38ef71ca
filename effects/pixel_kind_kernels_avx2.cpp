// Built for every target; the kernels exist only where GCC or Clang can compile
// AVX2 for x86, and are only called after the processor has been checked.
//
// Why the lanes give the documented bits: for a channel of n bits at shift k,
// ((A & M) wa + (B & M) wb) / 256 masked with M equals ((a wa + b wb) >> 8) << k
// with a, b the channel values (the bits the division moves below k are masked
// away), and for weights adding up to at most 256, a wa + b wb fits a 16-bit lane.
// The tests compare every kernel with the portable rule.
#include "effects/pixel_kind_kernels.h"

#include <cstring>

#include "graphics/avx2_target.h"

namespace vornu::avx2 {

namespace {

// x div 255 as (x × 0x8081) >> 23, for every m × a the masked fade forms.
constexpr bool DividesBy255(uint32_t highest) {
    // The product stays within 32 bits: 65280 × 0x8081 is 2147516160, below 2^32. It is above
    // 2^31, though, so the kernels have to shift it as an unsigned value.
    for (uint32_t x = 0; x <= highest; ++x) {
        if ((x * 0x8081u) >> 23 != x / 255) {
            return false;
        }
    }
    return true;
}
// The highest product is a mask byte of 255 times a weight of 256. Letting larger weights into the
// kernels needs a larger bound here, and the build stops if the shortcut fails for it.
static_assert(DividesBy255(255 * 256));

}  // namespace

#ifdef VORNU_AVX2_KERNELS

namespace {

// The mix of the three byte channels of eight 4-byte pixels; weights in 16-bit
// lanes, the same for both halves of a pixel. The fourth byte comes out 0.
VORNU_TARGET_AVX2 inline __m256i Mix32(__m256i a, __m256i b, __m256i wa, __m256i wb) {
    // Each pixel fills two 16-bit lanes. This mask keeps the low byte of both, which are bytes 0
    // and 2 of the pixel, with room above them for the products.
    const __m256i low_bytes = _mm256_set1_epi16(0x00FF);
    const __m256i second_byte = _mm256_set1_epi32(0x0000FF00);
    __m256i outer =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(a, low_bytes), wa),
                                           _mm256_mullo_epi16(_mm256_and_si256(b, low_bytes), wb)),
                          8);
    // Bytes 1 and 3 are moved down for the multiplication, but the sum is not shifted back: its
    // upper byte already is the result, in the place where byte 1 belongs. With 200 and 100 at
    // weights 64 and 192 the sum is 32000, or 0x7D00, and the mask leaves 0x7D = 125 there. The
    // same mask drops byte 3.
    __m256i middle = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(a, 8), wa),
                                      _mm256_mullo_epi16(_mm256_srli_epi16(b, 8), wb));
    return _mm256_or_si256(outer, _mm256_and_si256(middle, second_byte));
}

// The inputs are channel values already moved down to bit 0, so the products cannot run into a
// neighbouring channel. The largest, a 6-bit 63 × 256 = 16128, is far below the lane's limit.
VORNU_TARGET_AVX2 inline __m256i MixChannel16(__m256i a, __m256i b, __m256i wa, __m256i wb) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, wa), _mm256_mullo_epi16(b, wb)),
                             8);
}

// The mix of sixteen 5-6-5 pixels, one weight per pixel.
VORNU_TARGET_AVX2 inline __m256i Mix16(__m256i a, __m256i b, __m256i wa, __m256i wb) {
    const __m256i five = _mm256_set1_epi16(0x1F);
    const __m256i six = _mm256_set1_epi16(0x3F);
    __m256i low = MixChannel16(_mm256_and_si256(a, five), _mm256_and_si256(b, five), wa, wb);
    __m256i middle = MixChannel16(_mm256_and_si256(_mm256_srli_epi16(a, 5), six),
                                  _mm256_and_si256(_mm256_srli_epi16(b, 5), six), wa, wb);
    // The top five bits need no mask, since the logical shift fills with zeros from above.
    __m256i high = MixChannel16(_mm256_srli_epi16(a, 11), _mm256_srli_epi16(b, 11), wa, wb);
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi16(high, 11), _mm256_slli_epi16(middle, 5)), low);
}

uint8_t* DestinationRow(const PixelBlock& block, int32_t row) {
    return block.destination + static_cast<size_t>(row) * block.destination_pitch;
}

const uint8_t* SourceRow(const PixelBlock& block, int32_t row) {
    return block.source + static_cast<size_t>(row) * block.source_pitch;
}

}  // namespace

// Takes eight pixels at a time and leaves the rest of the row to FadePixel: at width 19, two
// groups and three single pixels. No load or store thus reaches past the row's end.
VORNU_TARGET_AVX2 void FadeRows32(const PixelBlock& block, const PixelFormat& format, int32_t a) {
    const __m256i key = _mm256_set1_epi32(static_cast<int32_t>(block.key_pixel));
    // The two weights add up to 256, so a = 256 gives the source unchanged and a = 0 the
    // destination. FadeBlock lets only weights from 0 to 256 in here.
    const __m256i wa = _mm256_set1_epi16(static_cast<int16_t>(a));
    const __m256i wb = _mm256_set1_epi16(static_cast<int16_t>(256 - a));
    for (int32_t row = 0; row < block.height; ++row) {
        uint8_t* d = DestinationRow(block, row);
        const uint8_t* s = SourceRow(block, row);
        int32_t i = 0;
        for (; i + 8 <= block.width; i += 8) {
            __m256i source = Load(s + i * 4);
            __m256i is_key = _mm256_cmpeq_epi32(source, key);
            // All 32 mask bits set means eight transparent pixels: the destination is neither read
            // nor written.
            if (_mm256_movemask_epi8(is_key) == -1) {
                continue;
            }
            __m256i destination = Load(d + i * 4);
            __m256i mixed = Mix32(source, destination, wa, wb);
            // The store covers all eight pixels, so the transparent ones have to be written back
            // with the destination value just read.
            Store(d + i * 4, _mm256_blendv_epi8(mixed, destination, is_key));
        }
        for (; i < block.width; ++i) {
            FadePixel<4>(d + i * 4, s + i * 4, a, block.key_pixel, format);
        }
    }
}

VORNU_TARGET_AVX2 void FadeRows16(const PixelBlock& block, const PixelFormat& format, int32_t a) {
    // Only the low 16 bits of the key are compared, which is why VectorKernel turns away a key
    // that does not fit the pixel.
    const __m256i key = _mm256_set1_epi16(static_cast<int16_t>(block.key_pixel));
    const __m256i wa = _mm256_set1_epi16(static_cast<int16_t>(a));
    const __m256i wb = _mm256_set1_epi16(static_cast<int16_t>(256 - a));
    for (int32_t row = 0; row < block.height; ++row) {
        uint8_t* d = DestinationRow(block, row);
        const uint8_t* s = SourceRow(block, row);
        int32_t i = 0;
        // The same steps as in FadeRows32, with sixteen pixels to a register and one 16-bit lane
        // for each, so key mask and weights match pixel for pixel.
        for (; i + 16 <= block.width; i += 16) {
            __m256i source = Load(s + i * 2);
            __m256i is_key = _mm256_cmpeq_epi16(source, key);
            if (_mm256_movemask_epi8(is_key) == -1) {
                continue;
            }
            __m256i destination = Load(d + i * 2);
            __m256i mixed = Mix16(source, destination, wa, wb);
            Store(d + i * 2, _mm256_blendv_epi8(mixed, destination, is_key));
        }
        for (; i < block.width; ++i) {
            FadePixel<2>(d + i * 2, s + i * 2, a, block.key_pixel, format);
        }
    }
}

// The weight differs from pixel to pixel here, so it is worked out in 32-bit lanes, one per pixel,
// and then spread to the 16-bit lanes that Mix32 expects.
VORNU_TARGET_AVX2 void MaskedFadeRows32(const PixelBlock& block, const PixelFormat& format,
                                        int32_t a) {
    const __m256i key = _mm256_set1_epi32(static_cast<int32_t>(block.key_pixel));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weight = _mm256_set1_epi32(a);
    const __m256i reciprocal = _mm256_set1_epi32(0x8081);
    const __m256i most = _mm256_set1_epi32(255);
    const __m256i full16 = _mm256_set1_epi16(255);
    for (int32_t row = 0; row < block.height; ++row) {
        uint8_t* d = DestinationRow(block, row);
        const uint8_t* s = SourceRow(block, row);
        const uint8_t* m = block.mask + static_cast<size_t>(row) * block.mask_pitch;
        int32_t i = 0;
        for (; i + 8 <= block.width; i += 8) {
            // Eight mask bytes belong to eight pixels. memcpy reads them at any alignment, and a
            // single comparison then skips a group that the mask hides entirely.
            uint64_t eight = 0;
            std::memcpy(&eight, m + i, sizeof eight);
            if (eight == 0) {
                continue;
            }
            __m256i source = Load(s + i * 4);
            __m256i m32 = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<int64_t>(eight)));
            __m256i scaled = _mm256_mullo_epi32(m32, weight);
            // Divides by 255 with the factor checked by DividesBy255, using a logical shift
            // because the product can set the top bit. The limit matters only for m = 255 and a =
            // 256, where 65280 / 255 gives 256 and the other weight would become -1.
            __m256i w32 = _mm256_min_epu32(
                _mm256_srli_epi32(_mm256_mullo_epi32(scaled, reciprocal), 23), most);
            // Copies the weight into the upper half of each pixel too; without it, byte 2 would be
            // mixed with weight 0.
            __m256i w_pairs = _mm256_or_si256(w32, _mm256_slli_epi32(w32, 16));
            __m256i destination = Load(d + i * 4);
            // The weights add up to 255 while the division is by 256, as in MaskedFadePixel, so
            // even full weight loses a little: a source channel of 255 comes out as 255 × 255 /
            // 256 = 254.
            __m256i mixed = Mix32(source, destination, w_pairs, _mm256_sub_epi16(full16, w_pairs));
            // The test is on the mask value and not on the weight, for a weight of 0 still changes
            // the destination: m = 1 with a = 100 gives weight 0, and a channel of 200 becomes 200
            // × 255 / 256 = 199. Only m = 0 leaves it at 200.
            __m256i keep =
                _mm256_or_si256(_mm256_cmpeq_epi32(m32, zero), _mm256_cmpeq_epi32(source, key));
            Store(d + i * 4, _mm256_blendv_epi8(mixed, destination, keep));
        }
        for (; i < block.width; ++i) {
            MaskedFadePixel<4>(d + i * 4, s + i * 4, m[i], a, block.key_pixel, format);
        }
    }
}

VORNU_TARGET_AVX2 void MaskedFadeRows16(const PixelBlock& block, const PixelFormat& format,
                                        int32_t a) {
    const __m256i key = _mm256_set1_epi16(static_cast<int16_t>(block.key_pixel));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weight = _mm256_set1_epi16(static_cast<int16_t>(a));
    // As a signed 16-bit number this is negative; the multiplication below has to be the unsigned
    // one to take it as 0x8081.
    const __m256i reciprocal = _mm256_set1_epi16(static_cast<int16_t>(0x8081));
    const __m256i full16 = _mm256_set1_epi16(255);
    for (int32_t row = 0; row < block.height; ++row) {
        uint8_t* d = DestinationRow(block, row);
        const uint8_t* s = SourceRow(block, row);
        const uint8_t* m = block.mask + static_cast<size_t>(row) * block.mask_pitch;
        int32_t i = 0;
        for (; i + 16 <= block.width; i += 16) {
            __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
            // True when all sixteen mask bytes are 0, so nothing in the group is drawn.
            if (_mm_testz_si128(sixteen, sixteen)) {
                continue;
            }
            __m256i source = Load(s + i * 2);
            __m256i m16 = _mm256_cvtepu8_epi16(sixteen);
            // Keeping the low 16 bits loses nothing, as m × a is at most 65280.
            __m256i scaled = _mm256_mullo_epi16(m16, weight);
            // The high half of the product is already a shift by 16, and 7 more make the 23 of
            // DividesBy255. For m = 128 and a = 200, 25600 × 0x8081 has the high half 12850, and
            // 12850 >> 7 is 100, the same as 25600 / 255.
            __m256i w16 = _mm256_min_epu16(
                _mm256_srli_epi16(_mm256_mulhi_epu16(scaled, reciprocal), 7), full16);
            __m256i destination = Load(d + i * 2);
            __m256i mixed = Mix16(source, destination, w16, _mm256_sub_epi16(full16, w16));
            __m256i keep =
                _mm256_or_si256(_mm256_cmpeq_epi16(m16, zero), _mm256_cmpeq_epi16(source, key));
            Store(d + i * 2, _mm256_blendv_epi8(mixed, destination, keep));
        }
        for (; i < block.width; ++i) {
            MaskedFadePixel<2>(d + i * 2, s + i * 2, m[i], a, block.key_pixel, format);
        }
    }
}

// The destination has no part in the mix: the tint takes weight a and the source 256 - a, so a = 0
// draws the picture as it is and a = 256 the bare tint.
VORNU_TARGET_AVX2 void TintRows32(const PixelBlock& block, const PixelFormat& format, uint32_t tint,
                                  int32_t a) {
    const __m256i key = _mm256_set1_epi32(static_cast<int32_t>(block.key_pixel));
    const __m256i colour = _mm256_set1_epi32(static_cast<int32_t>(tint));
    const __m256i wa = _mm256_set1_epi16(static_cast<int16_t>(a));
    const __m256i wb = _mm256_set1_epi16(static_cast<int16_t>(256 - a));
    for (int32_t row = 0; row < block.height; ++row) {
        uint8_t* d = DestinationRow(block, row);
        const uint8_t* s = SourceRow(block, row);
        int32_t i = 0;
        for (; i + 8 <= block.width; i += 8) {
            __m256i source = Load(s + i * 4);
            // The last argument marks the transparent source pixels, whose destination has to stay
            // as it was.
            StoreKept(d + i * 4, Mix32(colour, source, wa, wb), _mm256_cmpeq_epi32(source, key));
        }
        for (; i < block.width; ++i) {
            TintPixel<4>(d + i * 4, s + i * 4, tint, a, block.key_pixel, format);
        }
    }
}

VORNU_TARGET_AVX2 void TintRows16(const PixelBlock& block, const PixelFormat& format, uint32_t tint,
                                  int32_t a) {
    const __m256i key = _mm256_set1_epi16(static_cast<int16_t>(block.key_pixel));
    // The tint has to be a 5-6-5 pixel already: its low 16 bits go into every lane without
    // conversion.
    const __m256i colour = _mm256_set1_epi16(static_cast<int16_t>(tint));
    const __m256i wa = _mm256_set1_epi16(static_cast<int16_t>(a));
    const __m256i wb = _mm256_set1_epi16(static_cast<int16_t>(256 - a));
    for (int32_t row = 0; row < block.height; ++row) {
        uint8_t* d = DestinationRow(block, row);
        const uint8_t* s = SourceRow(block, row);
        int32_t i = 0;
        for (; i + 16 <= block.width; i += 16) {
            __m256i source = Load(s + i * 2);
            StoreKept(d + i * 2, Mix16(colour, source, wa, wb), _mm256_cmpeq_epi16(source, key));
        }
        // Up to fifteen pixels are left over here, and a block narrower than sixteen is drawn by
        // this loop alone.
        for (; i < block.width; ++i) {
            TintPixel<2>(d + i * 2, s + i * 2, tint, a, block.key_pixel, format);
        }
    }
}

#else

// Never called: DetectSimdLevel reports no AVX2 on such targets.
void FadeRows16(const PixelBlock&, const PixelFormat&, int32_t) {}
// The block functions name these kernels on every target, so definitions have to exist for the
// program to link.
void FadeRows32(const PixelBlock&, const PixelFormat&, int32_t) {}
void MaskedFadeRows16(const PixelBlock&, const PixelFormat&, int32_t) {}
void MaskedFadeRows32(const PixelBlock&, const PixelFormat&, int32_t) {}
void TintRows16(const PixelBlock&, const PixelFormat&, uint32_t, int32_t) {}
void TintRows32(const PixelBlock&, const PixelFormat&, uint32_t, int32_t) {}

#endif

}  // namespace vornu::avx2
