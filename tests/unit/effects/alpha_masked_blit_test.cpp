/*
 * Checks AlphaMaskedBlit on 16, 24 and 32-bit surfaces and two further channel layouts. Tests with
 * small, known pictures pin down the mix, the transparent colour, sub-rectangles, refused input
 * and overlap. Random pictures then hold the portable and AVX2 levels to ReferenceBlit, which
 * works the rule out pixel by pixel. The rule is (S * m + D * (255 - m)) >> 8 per channel, except
 * that a mask of 0 or a transparent source pixel leaves the destination alone and a mask of 255
 * copies the source.
 */
#include "effects/alpha_masked_blit.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/unit/graphics/pixel_test_support.h"

namespace vornu::test {
namespace {

// Channel values 200, 100, 50 (8-bit) or 31, 63, 31 and 20, 40, 10 (5-6-5).
struct Colours {
    int depth;
    uint32_t source;           // a non-transparent source pixel
    uint32_t half_over_black;  // source with m = 128 over 0: (S * 128) >> 8 per channel
    uint32_t destination;
    uint32_t m100_over_destination;  // (S * 100 + D * 155) >> 8 per channel
};

// 8-bit: (200, 100, 50) over (10, 20, 30) at m = 100 gives (84, 51, 37).
// 5-6-5: (31, 63, 31) over (20, 40, 10) at m = 100 gives (24, 48, 18);
//        halves are (15, 31, 15).
const Colours kColours[] = {
    {16, 0xFFFF, (15u << 11) | (31u << 5) | 15u, (20u << 11) | (40u << 5) | 10u,
     (24u << 11) | (48u << 5) | 18u},
    {24, 0xC86432, 0x643219, 0x0A141E, 0x543325},
    {32, 0xC86432, 0x643219, 0x0A141E, 0x543325},
};

class AlphaBlit : public testing::TestWithParam<Colours> {
protected:
    PixelFormat format = FormatFor(GetParam().depth);
    // Members are initialized in declaration order, so this must stay below format.
    uint32_t key = format.transparent_pixel;

    // Uses the level detected on this machine unless told otherwise. The source's width doubles as
    // the row length of its mask, and both flags stay false; the random comparison is what varies
    // them.
    void Blit(Surface& destination, const PixelRect& to, const Bitmap& source,
              const PixelRect& from, SimdLevel level = DetectSimdLevel()) {
        AlphaMaskedBlit(format, destination, to, source.surface, from, source.width,
                        source.alpha_mask, false, false, level);
    }

    Bitmap Masked(int32_t width, int32_t height, uint32_t pixel, uint8_t m) {
        Bitmap bitmap = SolidBitmap(format, width, height, pixel);
        // One mask byte per pixel, row after row without padding.
        bitmap.alpha_mask.assign(static_cast<size_t>(width * height), m);
        bitmap.has_alpha = true;
        return bitmap;
    }
};

// The weights add up to 255 but the divisor is 256, so the formula loses a little: 200 mixed with
// itself at m = 100 gives 51000 >> 8 = 199. The ends therefore need their own handling: at m = 255
// the formula would turn a source of 200 into 199, and at m = 0 a destination of 10 into 9, while
// this test expects both unchanged.
TEST_P(AlphaBlit, MixesWithWeightsThatAddUpTo255OverADivisorOf256) {
    const Colours& c = GetParam();
    struct Case {
        uint8_t m;
        uint32_t under;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, c.destination, c.destination},
        {128, 0, c.half_over_black},
        {100, c.destination, c.m100_over_destination},
        {255, c.destination, c.source},
    };
    for (const Case& t : cases) {
        // 19 wide so that every kernel takes both its block and its odd-end path.
        Bitmap source = Masked(19, 2, c.source, t.m);
        Surface destination = SolidBitmap(format, 19, 2, t.under).surface;
        Blit(destination, PixelRect{0, 0, 19, 2}, source, PixelRect{0, 0, 19, 2});
        EXPECT_EQ(AllPixels(destination), std::vector<uint32_t>(38, t.expected))
            << "m = " << int{t.m};
    }
}

TEST_P(AlphaBlit, NeverDrawsTransparentSourcePixels) {
    const Colours& c = GetParam();
    // 255 takes the plain copy and 128 the mix, so the transparent colour has to be caught ahead
    // of both.
    for (uint8_t m : {uint8_t{255}, uint8_t{128}}) {
        Bitmap source = Masked(20, 1, key, m);
        Surface destination = SolidBitmap(format, 20, 1, c.destination).surface;
        Blit(destination, PixelRect{0, 0, 20, 1}, source, PixelRect{0, 0, 20, 1});
        EXPECT_EQ(AllPixels(destination), std::vector<uint32_t>(20, c.destination));
    }
}

TEST_P(AlphaBlit, FullMaskDrawsLikeTheKeyedCopy) {
    // Seeded with the depth, so a failure repeats with the same pictures.
    std::mt19937 random(GetParam().depth);
    Bitmap source = Masked(37, 5, 0, 255);
    Scramble(source.surface, key, random);
    Surface keyed = Surface::Create(40, 6, format.bytes_per_pixel);
    Scramble(keyed, key, random);
    // Copied after scrambling, so both blits start from the same random background.
    Surface masked = keyed;
    CopyBlit(keyed, 2, 1, source.surface, PixelRect{0, 0, 37, 5}, KeyMode::kSourceKey, key);
    // The 37 × 5 picture lands at (2, 1) in a 40 × 6 surface, leaving columns 0, 1 and 39 and row
    // 0 free. Comparing the whole surface also catches writes outside the rectangle.
    Blit(masked, PixelRect{2, 1, 39, 6}, source, PixelRect{0, 0, 37, 5});
    EXPECT_EQ(masked.pixels, keyed.pixels);
}

TEST_P(AlphaBlit, ASubRectangleReadsTheMaskAtItsOwnPosition) {
    const Colours& c = GetParam();
    // Mask 0 everywhere except 255 at (3, 2) and 128 at (4, 2) of a 6 × 4 picture.
    Bitmap source = Masked(6, 4, c.source, 0);
    // The index is y * width + x in the whole picture, here 2 * 6 + 3 = 15.
    source.alpha_mask[2 * 6 + 3] = 255;
    source.alpha_mask[2 * 6 + 4] = 128;
    Surface destination = SolidBitmap(format, 3, 2, 0).surface;
    // The rectangle starts at (2, 1), so picture pixel (3, 2) arrives at (1, 1) and (4, 2) at (2,
    // 1): entries 4 and 5 of the 3-wide result. A mask read from its first byte would find nothing
    // but zeros and draw nothing.
    Blit(destination, PixelRect{0, 0, 3, 2}, source, PixelRect{2, 1, 5, 3});
    EXPECT_EQ(AllPixels(destination),
              (std::vector<uint32_t>{0, 0, 0, 0, c.source, c.half_over_black}));
}

// Refusal is all or nothing: no clipping, and not one pixel written. The cases break one condition
// apiece; the first destination, for example, is still 4 wide from -1 to 3, so its position alone
// is at fault.
TEST_P(AlphaBlit, RefusesWhatALockWouldRefuse) {
    const Colours& c = GetParam();
    Bitmap source = Masked(4, 4, c.source, 255);
    struct Case {
        PixelRect to;
        PixelRect from;
        size_t mask_bytes;
    };
    const Case cases[] = {
        {{-1, 0, 3, 4}, {0, 0, 4, 4}, 16},  // destination not inside
        {{0, 0, 4, 4}, {1, 0, 5, 4}, 16},   // source not inside
        {{0, 0, 3, 4}, {0, 0, 4, 4}, 16},   // sizes differ
        {{0, 0, 4, 4}, {0, 0, 4, 4}, 15},   // mask too short
    };
    for (const Case& t : cases) {
        // 16 bytes cover the 4 × 4 picture exactly, so 15 leaves the last pixel without a mask
        // value.
        source.alpha_mask.assign(t.mask_bytes, 255);
        Surface destination = SolidBitmap(format, 4, 4, c.destination).surface;
        Blit(destination, t.to, source, t.from);
        EXPECT_EQ(AllPixels(destination), std::vector<uint32_t>(16, c.destination));
    }
}

TEST_P(AlphaBlit, OntoItsOwnSurfaceReadsTheSourceAsItWas) {
    Bitmap picture = PatternBitmap(format, 8, 1);
    picture.alpha_mask.assign(8, 255);
    picture.has_alpha = true;
    std::vector<uint32_t> before = AllPixels(picture.surface);
    // Shifts the row right by one pixel within the same surface. A plain left-to-right loop would
    // read pixels it had just written and smear pixel 0 across the row.
    Blit(picture.surface, PixelRect{1, 0, 8, 1}, picture, PixelRect{0, 0, 7, 1});
    std::vector<uint32_t> expected = before;
    // Pixel 0 lies outside the destination and stays; pixels 1 to 7 take the old 0 to 6.
    std::copy(before.begin(), before.end() - 1, expected.begin() + 1);
    EXPECT_EQ(AllPixels(picture.surface), expected);
}

// The documented rule, one pixel at a time, as the other paths must reproduce it.
void ReferenceBlit(const PixelFormat& format, Surface& destination, int32_t x, int32_t y,
                   const Bitmap& source, const PixelRect& from) {
    for (int32_t row = 0; row < from.height(); ++row) {
        for (int32_t column = 0; column < from.width(); ++column) {
            // Rows are stepped by the full picture width, not the rectangle's, since the mask
            // covers the whole picture.
            uint32_t m = source.alpha_mask[static_cast<size_t>((from.top + row) * source.width +
                                                               from.left + column)];
            uint32_t s = source.surface.Get(from.left + column, from.top + row);
            if (m == 0 || s == format.transparent_pixel) {
                continue;
            }
            uint32_t d = destination.Get(x + column, y + row);
            uint32_t out = 0;
            for (uint32_t mask : {format.red_mask, format.green_mask, format.blue_mask}) {
                // The channels are mixed where they stand, without shifting them down; the final
                // mask drops the fraction that falls below the channel. Red 31 in 5-6-5 is 63488;
                // at m = 128 over 0 it becomes 31744, and masking leaves 30720, which is red 15.
                // The weights total 255, so even 0xFF0000 * 255 fits in 32 bits.
                out += (((s & mask) * m + (d & mask) * (255 - m)) / 256) & mask;
            }
            // At 255 the source is stored as it is, because the formula would darken it slightly.
            destination.Put(x + column, y + row, m == 255 ? s : out);
        }
    }
}

void RandomMask(std::vector<uint8_t>& mask, std::mt19937& random) {
    // Runs of 0 and 255 as real pictures have them, and every value between.
    size_t i = 0;
    while (i < mask.size()) {
        // Runs are 1 to 24 bytes long, so blocks of neighbouring pixels come out uniform as well
        // as mixed. The last run may be longer than what is left, hence the second bound in the
        // loop below.
        size_t run = 1 + random() % 24;
        int kind = static_cast<int>(random() % 3);
        for (size_t k = 0; k < run && i < mask.size(); ++k, ++i) {
            mask[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(random());
        }
    }
}

void CompareLevelsOnRandomPictures(const PixelFormat& format, uint32_t seed) {
    std::mt19937 random(seed);
    for (int trial = 0; trial < 60; ++trial) {
        int32_t width = 1 + static_cast<int32_t>(random() % 70);
        int32_t height = 1 + static_cast<int32_t>(random() % 5);
        // The source is 5 columns and 2 rows larger than the part drawn, which starts at (3, 1).
        // Confusing the rectangle's width with the picture's, or ignoring the offset, then reads
        // the wrong pixels.
        Bitmap source = SolidBitmap(format, width + 5, height + 2, 0);
        Scramble(source.surface, format.transparent_pixel, random);
        source.alpha_mask.resize(static_cast<size_t>(source.width * source.height));
        source.has_alpha = true;
        RandomMask(source.alpha_mask, random);
        // One column wider than the drawn part: column 0 lies outside the destination rectangle
        // and must come through unchanged.
        Surface reference = Surface::Create(width + 1, height, format.bytes_per_pixel);
        Scramble(reference, format.transparent_pixel, random);
        // Both copies are taken before the reference is drawn, so the three blits start from equal
        // pixels.
        Surface portable = reference;
        Surface vector = reference;
        PixelRect from{3, 1, 3 + width, 1 + height};
        PixelRect to{1, 0, 1 + width, height};
        ReferenceBlit(format, reference, 1, 0, source, from);
        for (auto [level, surface] :
             {std::pair{SimdLevel::kPortable, &portable}, std::pair{SimdLevel::kAvx2, &vector}}) {
            // Over six trials the two flags go through all four combinations, and the expected
            // pixels are the same whatever their values.
            AlphaMaskedBlit(format, *surface, to, source.surface, from, source.width,
                            source.alpha_mask, trial % 2 == 0, trial % 3 == 0, level);
        }
        ASSERT_EQ(AllPixels(portable), AllPixels(reference)) << width << " x " << height;
        ASSERT_EQ(AllPixels(vector), AllPixels(reference)) << width << " x " << height;
    }
}

TEST_P(AlphaBlit, EveryLevelGivesTheDocumentedBytesOnRandomPictures) {
    if (DetectSimdLevel() == SimdLevel::kPortable) {
        std::cout << "no vector unit here: the portable path alone is compared\n";
    }
    // The seeds are 176, 264 and 352, so the depths get different pictures that are the same on
    // each run.
    CompareLevelsOnRandomPictures(format, 11u * static_cast<uint32_t>(GetParam().depth));
}

// 5-5-5 takes two bytes per pixel just as 5-6-5 does, so pixel size alone cannot decide which
// kernel fits; the channel masks have to be looked at.
TEST(AlphaBlitOtherLayouts, FallBackToTheSameRule) {
    // 5-5-5 and a blue-high 32-bit layout take the portable path from every level.
    CompareLevelsOnRandomPictures(
        PixelFormat::FromMasks(0x7C00, 0x03E0, 0x001F, 2, kTestTransparentColour), 3);
    CompareLevelsOnRandomPictures(
        PixelFormat::FromMasks(0x0000FF, 0x00FF00, 0xFF0000, 4, kTestTransparentColour), 5);
}

INSTANTIATE_TEST_SUITE_P(Depths, AlphaBlit, testing::ValuesIn(kColours),
                         [](const testing::TestParamInfo<Colours>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // so two entries of kColours must not share a depth.
                             return std::to_string(info.param.depth) + "bit";
                         });

}  // namespace
}  // namespace vornu::test
