#pragma once

#include <array>
#include <cstdint>

#include "graphics/formats/surface.h"
#include "graphics/simd_level.h"

namespace vornu {

// Glyphs up to this wide are drawn a row at a time from one 64-bit word, with a
// bit to spare for a shadow's shift; wider ones are drawn pixel by pixel.
inline constexpr int32_t kMaxWordGlyphWidth = 63;
inline constexpr int32_t kMaxWordGlyphRows = 127;

// A monochrome picture's rows as words, the leftmost pixel in the top bit, with
// room for one row more (a shadow reaches a row lower than its glyph).
struct GlyphRows {
    std::array<uint64_t, kMaxWordGlyphRows + 1> rows;
    int32_t count = 0;
};

// Sets every lit pixel of `glyph`, its top-left corner at (left, top), to `pixel`;
// what falls outside the surface is dropped.
void PutGlyphRows(Surface& surface, const GlyphRows& glyph, int64_t left, int64_t top,
                  uint32_t pixel, SimdLevel level = DetectSimdLevel());

// The lit pixels of `shadow` in `shadow_pixel` and then those of `glyph` in
// `pixel`, both from (left, top): the two PutGlyphRows in one pass. The shadow
// has at least the glyph's rows.
void PutShadowedGlyphRows(Surface& surface, const GlyphRows& shadow, uint32_t shadow_pixel,
                          const GlyphRows& glyph, uint32_t pixel, int64_t left, int64_t top,
                          SimdLevel level = DetectSimdLevel());

// Where a picture of rows lands in a surface.
struct GlyphClip {
    int64_t first_row = 0;
    int64_t end_row = 0;
    uint64_t columns = 0;  // the columns inside the surface, as bits of a row
};

namespace avx2 {

// PutGlyphRows for 2- and 4-byte pixels, and the shadowed form (with `shadow`
// not null); only called when the processor runs AVX2.
void PutGlyphRows16(Surface& surface, const GlyphRows* shadow, uint32_t shadow_pixel,
                    const GlyphRows& glyph, uint32_t pixel, int64_t left, int64_t top,
                    const GlyphClip& clip);
void PutGlyphRows32(Surface& surface, const GlyphRows* shadow, uint32_t shadow_pixel,
                    const GlyphRows& glyph, uint32_t pixel, int64_t left, int64_t top,
                    const GlyphClip& clip);

}  // namespace avx2

}  // namespace vornu
