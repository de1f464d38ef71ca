/*
 * Draws glyphs stored as one 64-bit word per row, with the highest bit as the leftmost pixel, in a
 * single colour. Each call first reduces the glyph to the rows and columns that fall on the
 * surface, then hands that clip to AVX2 code or to a portable loop over runs of set bits. The
 * drawing loops rely on the clip for staying within the surface.
 */
#include "graphics/glyph_rows.h"

#include <algorithm>
#include <optional>

#include "graphics/pixel_access.h"

namespace vornu {

namespace {

std::optional<GlyphClip> Clip(const Surface& surface, int32_t row_count, int64_t left,
                              int64_t top) {
    // Besides rejecting glyphs that are wholly off to a side, this keeps the shifts below under
    // 64, where they are defined: -left is at most 63 and room at least 1.
    if (left >= surface.width || left <= -64 || surface.empty()) {
        return std::nullopt;
    }
    GlyphClip clip;
    // Bits left of the surface are cleared: at left -3 the top three go. On the right, a glyph at
    // 630 on a surface 640 wide has room 10 and keeps only its top ten bits.
    clip.columns = left < 0 ? ~uint64_t{0} >> -left : ~uint64_t{0};
    int64_t room = surface.width - left;
    if (room < 64) {
        clip.columns &= ~(~uint64_t{0} >> room);
    }
    clip.first_row = std::max<int64_t>(0, -top);
    clip.end_row = std::min<int64_t>(row_count, surface.height - top);
    if (clip.first_row >= clip.end_row) {
        return std::nullopt;
    }
    return clip;
}

// The lit pixels run by run.
template <int kBytes>
void PutRuns(Surface& surface, const GlyphRows& glyph, int64_t left, int64_t top,
             const GlyphClip& clip, uint32_t pixel) {
    // The clip may come from a shadow with more rows than this glyph, so the glyph's own count
    // limits the reading as well.
    int64_t end_row = std::min<int64_t>(clip.end_row, glyph.count);
    for (int64_t row = clip.first_row; row < end_row; ++row) {
        uint64_t word = glyph.rows[static_cast<size_t>(row)] & clip.columns;
        uint8_t* line = surface.Row(static_cast<int32_t>(top + row));
        while (word != 0) {
            int start = __builtin_clzll(word);
            // Moves the run to the top and inverts it, so that its length is the number of leading
            // zeros. For a word starting 0111 0, start is 1 and the length 3. `rest` is zero only
            // for a full word, and counting zeros in 0 is undefined.
            uint64_t rest = ~(word << start);
            int length = rest == 0 ? 64 - start : __builtin_clzll(rest);
            uint8_t* p = line + (left + start) * kBytes;
            for (int i = 0; i < length; ++i, p += kBytes) {
                StorePixel<kBytes>(p, pixel);
            }
            int end = start + length;
            // Clears the run just drawn; a run that reaches bit 0 ends the row here, since a shift
            // by 64 is undefined.
            word = end >= 64 ? 0 : word & (~uint64_t{0} >> end);
        }
    }
}

void PutRuns(Surface& surface, const GlyphRows& glyph, int64_t left, int64_t top,
             const GlyphClip& clip, uint32_t pixel) {
    switch (surface.bytes_per_pixel) {
        case 2:
            PutRuns<2>(surface, glyph, left, top, clip, pixel);
            break;
        case 3:
            PutRuns<3>(surface, glyph, left, top, clip, pixel);
            break;
        default:
            PutRuns<4>(surface, glyph, left, top, clip, pixel);
            break;
    }
}

// Surfaces with 3-byte pixels take the portable loop at any level.
bool Avx2For(const Surface& surface, SimdLevel level) {
    return surface.bytes_per_pixel != 3 && RunsAvx2(level);
}

void PutAvx2(Surface& surface, const GlyphRows* shadow, uint32_t shadow_pixel,
             const GlyphRows& glyph, uint32_t pixel, int64_t left, int64_t top,
             const GlyphClip& clip) {
    if (surface.bytes_per_pixel == 2) {
        avx2::PutGlyphRows16(surface, shadow, shadow_pixel, glyph, pixel, left, top, clip);
    } else {
        avx2::PutGlyphRows32(surface, shadow, shadow_pixel, glyph, pixel, left, top, clip);
    }
}

}  // namespace

void PutGlyphRows(Surface& surface, const GlyphRows& glyph, int64_t left, int64_t top,
                  uint32_t pixel, SimdLevel level) {
    std::optional<GlyphClip> clip = Clip(surface, glyph.count, left, top);
    if (!clip) {
        return;
    }
    if (Avx2For(surface, level)) {
        PutAvx2(surface, nullptr, 0, glyph, pixel, left, top, *clip);
    } else {
        PutRuns(surface, glyph, left, top, *clip, pixel);
    }
}

void PutShadowedGlyphRows(Surface& surface, const GlyphRows& shadow, uint32_t shadow_pixel,
                          const GlyphRows& glyph, uint32_t pixel, int64_t left, int64_t top,
                          SimdLevel level) {
    // The shadow's row count sets the clip for both layers, so glyph rows beyond it are not drawn.
    std::optional<GlyphClip> clip = Clip(surface, shadow.count, left, top);
    if (!clip) {
        return;
    }
    if (Avx2For(surface, level)) {
        PutAvx2(surface, &shadow, shadow_pixel, glyph, pixel, left, top, *clip);
    } else {
        // The shadow goes first so that the glyph covers it where they overlap.
        PutRuns(surface, shadow, left, top, *clip, shadow_pixel);
        PutRuns(surface, glyph, left, top, *clip, pixel);
    }
}

}  // namespace vornu
