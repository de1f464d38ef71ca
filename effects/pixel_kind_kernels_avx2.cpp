// Built for every target; the kernels exist only where GCC or Clang can compile
// AVX2 for x86, and are only called after the processor has been checked.
//
// Why the lanes give the documented bits: for a channel of n bits at shift k,
// ((A & M) wa + (B & M) wb) / 256 masked with M equals ((a wa + b wb) >> 8) << k
// with a, b the channel values (the bits the division moves below k are masked
// away), and for weights adding up to at most 256, a wa + b wb fits a 16-bit lane.
// The blur's per-channel quotient by 6 is likewise taken on channel values. The
// tests compare every kernel with the portable rule.
#include "effects/pixel_kind_kernels.h"

#include <cstring>

#include "graphics/avx2_target.h"

namespace vornu::avx2 {

namespace {

// x div 255 as (x × 0x8081) >> 23, for every m × a the masked fade forms.
constexpr bool DividesBy255(uint32_t highest) {
    for (uint32_t x = 0; x <= highest; ++x) {
        if ((x * 0x8081u) >> 23 != x / 255) {
            return false;
        }
    }
    return true;
}
static_assert(DividesBy255(255 * 256));

// x div 6 as (x × 10923) >> 16, for every sum of the blur's six channel values.
constexpr bool DividesBy6(uint32_t highest) {
    for (uint32_t x = 0; x <= highest; ++x) {
        if ((x * 10923u) >> 16 != x / 6) {
            return false;
        }
    }
    return true;
}
static_assert(DividesBy6(6 * 255));

}  // namespace

#ifdef VORNU_AVX2_KERNELS

namespace {

// The mix of the three byte channels of eight 4-byte pixels; weights in 16-bit
// lanes, the same for both halves of a pixel. The fourth byte comes out 0.
VORNU_TARGET_AVX2 inline __m256i Mix32(__m256i a, __m256i b, __m256i wa, __m256i wb) {
    const __m256i low_bytes = _mm256_set1_epi16(0x00FF);
    const __m256i second_byte = _mm256_set1_epi32(0x0000FF00);
    __m256i outer =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(a, low_bytes), wa),
                                           _mm256_mullo_epi16(_mm256_and_si256(b, low_bytes), wb)),
                          8);
    __m256i middle = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(a, 8), wa),
                                      _mm256_mullo_epi16(_mm256_srli_epi16(b, 8), wb));
    return _mm256_or_si256(outer, _mm256_and_si256(middle, second_byte));
}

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

VORNU_TARGET_AVX2 void FadeRows32(const PixelBlock& block, const PixelFormat& format, int32_t a) {
    const __m256i key = _mm256_set1_epi32(static_cast<int32_t>(block.key_pixel));
    const __m256i wa = _mm256_set1_epi16(static_cast<int16_t>(a));
    const __m256i wb = _mm256_set1_epi16(static_cast<int16_t>(256 - a));
    for (int32_t row = 0; row < block.height; ++row) {
        uint8_t* d = DestinationRow(block, row);
        const uint8_t* s = SourceRow(block, row);
        int32_t i = 0;
        for (; i + 8 <= block.width; i += 8) {
            __m256i source = Load(s + i * 4);
            __m256i is_key = _mm256_cmpeq_epi32(source, key);
            if (_mm256_movemask_epi8(is_key) == -1) {
                continue;
            }
            __m256i destination = Load(d + i * 4);
            __m256i mixed = Mix32(source, destination, wa, wb);
            Store(d + i * 4, _mm256_blendv_epi8(mixed, destination, is_key));
        }
        for (; i < block.width; ++i) {
            FadePixel<4>(d + i * 4, s + i * 4, a, block.key_pixel, format);
        }
    }
}

VORNU_TARGET_AVX2 void FadeRows16(const PixelBlock& block, const PixelFormat& format, int32_t a) {
    const __m256i key = _mm256_set1_epi16(static_cast<int16_t>(block.key_pixel));
    const __m256i wa = _mm256_set1_epi16(static_cast<int16_t>(a));
    const __m256i wb = _mm256_set1_epi16(static_cast<int16_t>(256 - a));
    for (int32_t row = 0; row < block.height; ++row) {
        uint8_t* d = DestinationRow(block, row);
        const uint8_t* s = SourceRow(block, row);
        int32_t i = 0;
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
            uint64_t eight = 0;
            std::memcpy(&eight, m + i, sizeof eight);
            if (eight == 0) {
                continue;
            }
            __m256i source = Load(s + i * 4);
            __m256i m32 = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<int64_t>(eight)));
            __m256i scaled = _mm256_mullo_epi32(m32, weight);
            __m256i w32 = _mm256_min_epu32(
                _mm256_srli_epi32(_mm256_mullo_epi32(scaled, reciprocal), 23), most);
            __m256i w_pairs = _mm256_or_si256(w32, _mm256_slli_epi32(w32, 16));
            __m256i destination = Load(d + i * 4);
            __m256i mixed = Mix32(source, destination, w_pairs, _mm256_sub_epi16(full16, w_pairs));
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
    const __m256i reciprocal = _mm256_set1_epi16(static_cast<int16_t>(0x8081));
    const __m256i full16 = _mm256_set1_epi16(255);
    for (int32_t row = 0; row < block.height; ++row) {
        uint8_t* d = DestinationRow(block, row);
        const uint8_t* s = SourceRow(block, row);
        const uint8_t* m = block.mask + static_cast<size_t>(row) * block.mask_pitch;
        int32_t i = 0;
        for (; i + 16 <= block.width; i += 16) {
            __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
            if (_mm_testz_si128(sixteen, sixteen)) {
                continue;
            }
            __m256i source = Load(s + i * 2);
            __m256i m16 = _mm256_cvtepu8_epi16(sixteen);
            __m256i scaled = _mm256_mullo_epi16(m16, weight);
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
        for (; i < block.width; ++i) {
            TintPixel<2>(d + i * 2, s + i * 2, tint, a, block.key_pixel, format);
        }
    }
}

namespace {

// 2 P + up + down + left + right in 16-bit lanes.
VORNU_TARGET_AVX2 inline __m256i Sum16(__m256i p, __m256i up, __m256i down, __m256i left,
                                       __m256i right) {
    return _mm256_add_epi16(_mm256_add_epi16(_mm256_slli_epi16(p, 1), up),
                            _mm256_add_epi16(_mm256_add_epi16(down, left), right));
}

// A sum of six channel values divided by 6.
VORNU_TARGET_AVX2 inline __m256i Sixth16(__m256i sum) {
    return _mm256_mulhi_epu16(sum, _mm256_set1_epi16(10923));
}

// The five pixels a blurred pixel is made of, and whether any of them is transparent.
struct Cross {
    __m256i p;
    __m256i up;
    __m256i down;
    __m256i left;
    __m256i right;
};

template <int kBytes>
VORNU_TARGET_AVX2 inline Cross LoadCross(const uint8_t* at, size_t pitch) {
    return Cross{Load(at), Load(at - pitch), Load(at + pitch), Load(at - kBytes),
                 Load(at + kBytes)};
}

VORNU_TARGET_AVX2 inline __m256i AnyKey32(const Cross& c, __m256i key) {
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi32(c.p, key), _mm256_cmpeq_epi32(c.up, key)),
        _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi32(c.down, key), _mm256_cmpeq_epi32(c.left, key)),
            _mm256_cmpeq_epi32(c.right, key)));
}

VORNU_TARGET_AVX2 inline __m256i AnyKey16(const Cross& c, __m256i key) {
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi16(c.p, key), _mm256_cmpeq_epi16(c.up, key)),
        _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi16(c.down, key), _mm256_cmpeq_epi16(c.left, key)),
            _mm256_cmpeq_epi16(c.right, key)));
}

// Eight 4-byte pixels: each byte channel in a 16-bit lane of its own.
VORNU_TARGET_AVX2 inline void Blur8(const uint8_t* at, uint8_t* d, size_t pitch, __m256i key,
                                    __m256i channels) {
    Cross c = LoadCross<4>(at, pitch);
    __m256i keep = AnyKey32(c, key);
    if (_mm256_movemask_epi8(keep) == -1) {
        return;
    }
    const __m256i zero = _mm256_setzero_si256();
    __m256i low =
        Sixth16(Sum16(_mm256_unpacklo_epi8(c.p, zero), _mm256_unpacklo_epi8(c.up, zero),
                      _mm256_unpacklo_epi8(c.down, zero), _mm256_unpacklo_epi8(c.left, zero),
                      _mm256_unpacklo_epi8(c.right, zero)));
    __m256i high =
        Sixth16(Sum16(_mm256_unpackhi_epi8(c.p, zero), _mm256_unpackhi_epi8(c.up, zero),
                      _mm256_unpackhi_epi8(c.down, zero), _mm256_unpackhi_epi8(c.left, zero),
                      _mm256_unpackhi_epi8(c.right, zero)));
    StoreKept(d, _mm256_and_si256(_mm256_packus_epi16(low, high), channels), keep);
}

// Sixteen 5-6-5 pixels. The low and middle channels are summed where they lie (six
// of them still fit 16 bits), the high one as its value.
VORNU_TARGET_AVX2 inline void Blur16(const uint8_t* at, uint8_t* d, size_t pitch, __m256i key) {
    Cross c = LoadCross<2>(at, pitch);
    __m256i keep = AnyKey16(c, key);
    if (_mm256_movemask_epi8(keep) == -1) {
        return;
    }
    const __m256i low_bits = _mm256_set1_epi16(0x001F);
    const __m256i middle_bits = _mm256_set1_epi16(0x07E0);
    __m256i low_sum = Sum16(_mm256_and_si256(c.p, low_bits), _mm256_and_si256(c.up, low_bits),
                            _mm256_and_si256(c.down, low_bits), _mm256_and_si256(c.left, low_bits),
                            _mm256_and_si256(c.right, low_bits));
    __m256i middle_sum =
        Sum16(_mm256_and_si256(c.p, middle_bits), _mm256_and_si256(c.up, middle_bits),
              _mm256_and_si256(c.down, middle_bits), _mm256_and_si256(c.left, middle_bits),
              _mm256_and_si256(c.right, middle_bits));
    __m256i high_sum = Sum16(_mm256_srli_epi16(c.p, 11), _mm256_srli_epi16(c.up, 11),
                             _mm256_srli_epi16(c.down, 11), _mm256_srli_epi16(c.left, 11),
                             _mm256_srli_epi16(c.right, 11));
    __m256i blurred = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi16(Sixth16(high_sum), 11),
                        _mm256_slli_epi16(Sixth16(_mm256_srli_epi16(middle_sum, 5)), 5)),
        Sixth16(low_sum));
    StoreKept(d, blurred, keep);
}

}  // namespace

// The inner columns in blocks; the last block ends at the last inner column,
// overlapping the one before it, which gives the same pixels again.
VORNU_TARGET_AVX2 void BlurInside32(const PixelBlock& block, const PixelFormat& format) {
    const __m256i key = _mm256_set1_epi32(static_cast<int32_t>(block.key_pixel));
    const __m256i channels = _mm256_set1_epi32(
        static_cast<int32_t>(format.red_mask | format.green_mask | format.blue_mask));
    const size_t pitch = block.source_pitch;
    const int32_t last_block = block.width - 9;
    for (int32_t row = 1; row + 1 < block.height; ++row) {
        uint8_t* d = DestinationRow(block, row);
        const uint8_t* s = SourceRow(block, row);
        int32_t i = 1;
        for (; i <= last_block; i += 8) {
            Blur8(s + i * 4, d + i * 4, pitch, key, channels);
        }
        if (i < block.width - 1 && last_block >= 1) {
            Blur8(s + last_block * 4, d + last_block * 4, pitch, key, channels);
            i = block.width - 1;
        }
        for (; i + 1 < block.width; ++i) {
            BlurPixel<4>(d + i * 4, s + i * 4, pitch, i, row, block.width, block.height,
                         block.key_pixel, format);
        }
    }
}

VORNU_TARGET_AVX2 void BlurInside16(const PixelBlock& block, const PixelFormat& format) {
    const __m256i key = _mm256_set1_epi16(static_cast<int16_t>(block.key_pixel));
    const size_t pitch = block.source_pitch;
    const int32_t last_block = block.width - 17;
    for (int32_t row = 1; row + 1 < block.height; ++row) {
        uint8_t* d = DestinationRow(block, row);
        const uint8_t* s = SourceRow(block, row);
        int32_t i = 1;
        for (; i <= last_block; i += 16) {
            Blur16(s + i * 2, d + i * 2, pitch, key);
        }
        if (i < block.width - 1 && last_block >= 1) {
            Blur16(s + last_block * 2, d + last_block * 2, pitch, key);
            i = block.width - 1;
        }
        for (; i + 1 < block.width; ++i) {
            BlurPixel<2>(d + i * 2, s + i * 2, pitch, i, row, block.width, block.height,
                         block.key_pixel, format);
        }
    }
}

#else

// Never called: DetectSimdLevel reports no AVX2 on such targets.
void FadeRows16(const PixelBlock&, const PixelFormat&, int32_t) {}
void FadeRows32(const PixelBlock&, const PixelFormat&, int32_t) {}
void MaskedFadeRows16(const PixelBlock&, const PixelFormat&, int32_t) {}
void MaskedFadeRows32(const PixelBlock&, const PixelFormat&, int32_t) {}
void TintRows16(const PixelBlock&, const PixelFormat&, uint32_t, int32_t) {}
void TintRows32(const PixelBlock&, const PixelFormat&, uint32_t, int32_t) {}
void BlurInside16(const PixelBlock&, const PixelFormat&) {}
void BlurInside32(const PixelBlock&, const PixelFormat&) {}

#endif

}  // namespace vornu::avx2
