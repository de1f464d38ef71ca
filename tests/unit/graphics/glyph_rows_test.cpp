/*
 * Checks the glyph-row blitters at two SIMD levels against a loop that tests one bit at a time.
 * Random glyph and shadow masks land on small scrambled surfaces, often partly or wholly outside
 * them. A trial draws its expected pictures once, and each level then has to reproduce them pixel
 * for pixel from the same starting surface.
 */
#include "graphics/glyph_rows.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/unit/graphics/pixel_test_support.h"

namespace vornu::test {
namespace {

// Bit 63 of a row is its leftmost column, so the mask keeps the top width bits: width 8 keeps bits
// 63 to 56. Width 0 is handled apart because shifting a 64-bit value by 64 is undefined. Rows 1,
// 4, 7 and so on are blank.
GlyphRows RandomRows(std::mt19937& random, int32_t count, int32_t width) {
    GlyphRows rows;
    rows.count = count;
    uint64_t within = width == 0 ? 0 : ~uint64_t{0} << (64 - width);
    for (int32_t row = 0; row < count; ++row) {
        rows.rows[static_cast<size_t>(row)] =
            ((uint64_t{random()} << 32) | random()) & within & (row % 3 == 1 ? 0 : ~uint64_t{0});
    }
    return rows;
}

// Bit by bit, the plainest way there is.
void PutPlainly(Surface& surface, const GlyphRows& rows, int64_t left, int64_t top,
                uint32_t pixel) {
    for (int32_t row = 0; row < rows.count; ++row) {
        for (int column = 0; column < 64; ++column) {
            // Clipping is decided in 64 bits, before the coordinates are narrowed for Put.
            int64_t x = left + column;
            int64_t y = top + row;
            if ((rows.rows[static_cast<size_t>(row)] >> (63 - column)) & 1 && x >= 0 && y >= 0 &&
                x < surface.width && y < surface.height) {
                surface.Put(static_cast<int32_t>(x), static_cast<int32_t>(y), pixel);
            }
        }
    }
}

class GlyphRowsAtDepth : public testing::TestWithParam<int> {};

TEST_P(GlyphRowsAtDepth, EveryLevelLightsExactlyTheBitsInsideTheSurface) {
    PixelFormat format = FormatFor(GetParam());
    std::mt19937 random(GetParam());
    const SimdLevel levels[] = {SimdLevel::kPortable, SimdLevel::kAvx2};
    for (int trial = 0; trial < 300; ++trial) {
        // Width stops at 63 so that the shadow, one column wider, still fits the 64 bits of a row.
        int32_t width = 1 + static_cast<int32_t>(random() % 63);
        int32_t count = 1 + static_cast<int32_t>(random() % 30);
        GlyphRows glyph = RandomRows(random, count, width);
        GlyphRows shadow = RandomRows(random, count + 1, width + 1);
        // Around and across every edge of a surface a little smaller than the glyphs.
        int64_t left = static_cast<int64_t>(random() % 100) - 70;
        // The cast comes before the subtraction, so top can go negative: it runs from -35 to 24.
        int64_t top = static_cast<int64_t>(random() % 60) - 35;
        Surface start =
            Surface::Create(1 + static_cast<int32_t>(random() % 40),
                            1 + static_cast<int32_t>(random() % 20), format.bytes_per_pixel);
        Scramble(start, format.transparent_pixel, random);
        uint32_t pixel = PatternPixel(format, trial, 1);
        uint32_t shadow_pixel = PatternPixel(format, trial, 2);

        Surface expected = start;
        PutPlainly(expected, glyph, left, top, pixel);
        Surface expected_shadowed = start;
        // The shadow goes first, so the glyph's pixel wins where both have a bit set.
        PutPlainly(expected_shadowed, shadow, left, top, shadow_pixel);
        PutPlainly(expected_shadowed, glyph, left, top, pixel);
        for (SimdLevel level : levels) {
            Surface plain = start;
            PutGlyphRows(plain, glyph, left, top, pixel, level);
            ASSERT_EQ(plain.pixels, expected.pixels) << "trial " << trial;
            Surface shadowed = start;
            PutShadowedGlyphRows(shadowed, shadow, shadow_pixel, glyph, pixel, left, top, level);
            ASSERT_EQ(shadowed.pixels, expected_shadowed.pixels) << "trial " << trial;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, GlyphRowsAtDepth, testing::Values(16, 24, 32),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bit";
                         });

}  // namespace
}  // namespace vornu::test
