// Built for every target; the kernels exist only where GCC or Clang can compile
// AVX2 for x86, and are only called after the processor has been checked.
#include "graphics/glyph_rows.h"

#include <algorithm>

#include "graphics/pixel_access.h"

#include "graphics/avx2_target.h"

namespace vornu::avx2 {

#ifdef VORNU_AVX2_KERNELS

namespace {

// Columns of one group: 8 four-byte or 16 two-byte pixels, one 32-byte block.
template <int kBytes>
constexpr int kLanes = 32 / kBytes;

// A group's bits (its leftmost pixel in the top bit) as lane masks.
template <int kBytes>
VORNU_TARGET_AVX2 inline __m256i LaneMask(uint32_t bits) {
    if constexpr (kBytes == 4) {
        const __m256i select = _mm256_setr_epi32(0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01);
        return _mm256_cmpeq_epi32(
            _mm256_and_si256(_mm256_set1_epi32(static_cast<int32_t>(bits)), select), select);
    } else {
        const __m256i select =
            _mm256_setr_epi16(-32768, 0x4000, 0x2000, 0x1000, 0x0800, 0x0400, 0x0200, 0x0100, 0x80,
                              0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01);
        return _mm256_cmpeq_epi16(
            _mm256_and_si256(_mm256_set1_epi16(static_cast<int16_t>(bits)), select), select);
    }
}

template <int kBytes>
VORNU_TARGET_AVX2 inline __m256i Broadcast(uint32_t pixel) {
    if constexpr (kBytes == 4) {
        return _mm256_set1_epi32(static_cast<int32_t>(pixel));
    } else {
        return _mm256_set1_epi16(static_cast<int16_t>(pixel));
    }
}

// Row by row, group by group over as many groups as the widest row needs: a
// group wholly inside the surface is blended as one block, one that straddles an
// edge (its bits already cut to the surface) pixel by pixel. With a shadow, its
// pixels go first and the glyph's over them.
template <int kBytes, bool kShadowed>
VORNU_TARGET_AVX2 inline void PutGroups(Surface& surface, const GlyphRows* shadow,
                                        uint32_t shadow_pixel, const GlyphRows& glyph,
                                        uint32_t pixel, int64_t left, int64_t top,
                                        const GlyphClip& clip) {
    constexpr int kGroupLanes = kLanes<kBytes>;
    constexpr uint64_t kGroupBits = (uint64_t{1} << kGroupLanes) - 1;
    const __m256i colour = Broadcast<kBytes>(pixel);
    const __m256i shadow_colour = Broadcast<kBytes>(shadow_pixel);
    int64_t glyph_end = std::min<int64_t>(clip.end_row, glyph.count);
    uint64_t all = 0;
    for (int64_t row = clip.first_row; row < clip.end_row; ++row) {
        if (row < glyph_end) {
            all |= glyph.rows[static_cast<size_t>(row)];
        }
        if constexpr (kShadowed) {
            all |= shadow->rows[static_cast<size_t>(row)];
        }
    }
    all &= clip.columns;
    if (all == 0) {
        return;
    }
    int first_group = __builtin_clzll(all) / kGroupLanes;
    int end_group = (64 - __builtin_ctzll(all) + kGroupLanes - 1) / kGroupLanes;
    for (int64_t row = clip.first_row; row < clip.end_row; ++row) {
        uint64_t over = row < glyph_end ? glyph.rows[static_cast<size_t>(row)] & clip.columns : 0;
        uint64_t under = 0;
        if constexpr (kShadowed) {
            under = shadow->rows[static_cast<size_t>(row)] & clip.columns;
        }
        uint8_t* line = surface.Row(static_cast<int32_t>(top + row));
        for (int group = first_group; group < end_group; ++group) {
            int shift = 64 - kGroupLanes * (group + 1);
            uint32_t over_bits = static_cast<uint32_t>((over >> shift) & kGroupBits);
            uint32_t under_bits = static_cast<uint32_t>((under >> shift) & kGroupBits);
            int64_t x = left + int64_t{kGroupLanes} * group;
            if (x >= 0 && x + kGroupLanes <= surface.width) {
                uint8_t* p = line + x * kBytes;
                __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
                if constexpr (kShadowed) {
                    block = _mm256_blendv_epi8(block, shadow_colour, LaneMask<kBytes>(under_bits));
                }
                block = _mm256_blendv_epi8(block, colour, LaneMask<kBytes>(over_bits));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), block);
                continue;
            }
            for (int lane = 0; lane < kGroupLanes; ++lane) {
                int bit = kGroupLanes - 1 - lane;
                if ((over_bits >> bit) & 1) {
                    StorePixel<kBytes>(line + (x + lane) * kBytes, pixel);
                } else if ((under_bits >> bit) & 1) {
                    StorePixel<kBytes>(line + (x + lane) * kBytes, shadow_pixel);
                }
            }
        }
    }
}

template <int kBytes>
VORNU_TARGET_AVX2 inline void Put(Surface& surface, const GlyphRows* shadow, uint32_t shadow_pixel,
                                  const GlyphRows& glyph, uint32_t pixel, int64_t left, int64_t top,
                                  const GlyphClip& clip) {
    if (shadow != nullptr) {
        PutGroups<kBytes, true>(surface, shadow, shadow_pixel, glyph, pixel, left, top, clip);
    } else {
        PutGroups<kBytes, false>(surface, nullptr, 0, glyph, pixel, left, top, clip);
    }
}

}  // namespace

VORNU_TARGET_AVX2 void PutGlyphRows16(Surface& surface, const GlyphRows* shadow,
                                      uint32_t shadow_pixel, const GlyphRows& glyph, uint32_t pixel,
                                      int64_t left, int64_t top, const GlyphClip& clip) {
    Put<2>(surface, shadow, shadow_pixel, glyph, pixel, left, top, clip);
}

VORNU_TARGET_AVX2 void PutGlyphRows32(Surface& surface, const GlyphRows* shadow,
                                      uint32_t shadow_pixel, const GlyphRows& glyph, uint32_t pixel,
                                      int64_t left, int64_t top, const GlyphClip& clip) {
    Put<4>(surface, shadow, shadow_pixel, glyph, pixel, left, top, clip);
}

#else

// Never called: DetectSimdLevel reports no AVX2 on such targets.
void PutGlyphRows16(Surface&, const GlyphRows*, uint32_t, const GlyphRows&, uint32_t, int64_t,
                    int64_t, const GlyphClip&) {}
void PutGlyphRows32(Surface&, const GlyphRows*, uint32_t, const GlyphRows&, uint32_t, int64_t,
                    int64_t, const GlyphClip&) {}

#endif

}  // namespace vornu::avx2
