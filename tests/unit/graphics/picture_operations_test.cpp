/*
 * Runs the picture operations on small bitmaps at 16, 24 and 32 bits and compares the resulting
 * pixels with values worked out by hand. The fixture takes its depth and expected blends from a
 * Palette, so one test body serves three formats. Many tests use a one-row bitmap from Row, where
 * a whole result can be read as a list. The operations differ in how they treat a rectangle that
 * does not fit: some clip it, some move it and some refuse it whole, and a good part of the tests
 * pins down which.
 */
#include "graphics/picture_operations.h"

#include <gtest/gtest.h>

#include "tests/unit/graphics/pixel_test_support.h"

namespace vornu::test {
namespace {

// Packs channels already in 5-6-5 range. Nothing is masked, so red or blue above 31 or green above
// 63 would spill into the neighbouring channel.
constexpr uint32_t P565(uint32_t r, uint32_t g, uint32_t b) {
    return (r << 11) | (g << 5) | b;
}

// Hand-computed pixels for each depth. 8-bit channels: dark (10, 20, 30), bright
// (200, 100, 50); 5-6-5: dark (20, 40, 10), bright (31, 63, 31).
struct Palette {
    int depth;
    uint32_t dark;
    uint32_t bright;
    uint32_t bright_colour;             // 0x00BBGGRR that converts to `bright`
    // Close to bright_128_over_dark but not the same: red at 24 bits is (10 + 200) / 2 = 105 here,
    // while (200 * 128 + 10 * 127) >> 8 gives 104 there. Keep the two apart.
    uint32_t half_and_half;             // 50 %: (d + s) / 2 per channel
    uint32_t bright_255;                // (bright * 255) >> 8 per channel
    uint32_t quarter_bright_over_dark;  // a' = 64: (s * 64 + d * 191) >> 8
    uint32_t white_tint_over_black;     // a = 255: (255 * 255) >> 8
    uint32_t dark_tinted_40;            // a = 102: (d * 153 + c * 102) >> 8
    uint32_t grey_of_bright;            // brightness L of bright, as grey
    uint32_t grey_of_dark;
    uint32_t colour_3264c8;           // ColorToPixel(0x3264C8)
    uint32_t bright_half_over_black;  // m = 128 over 0: (s * 128) >> 8
    uint32_t bright_128_over_dark;    // (s * 128 + d * 127) >> 8
};

// At 24 and 32 bits pixels read 0xRRGGBB while colours read 0x00BBGGRR, so colour 0x3264C8 is
// pixel 0xC86432. As an example, quarter_bright_over_dark has red (200 * 64 + 10 * 191) >> 8 = 57
// = 0x39; at 16 bits the same weights give (31 * 64 + 20 * 191) >> 8 = 22.
const Palette kPalettes[] = {
    {16, P565(20, 40, 10), P565(31, 63, 31), 0xFFFFFF, P565(25, 51, 20), P565(30, 62, 30),
     P565(22, 45, 15), P565(30, 62, 30), P565(24, 49, 18), P565(30, 62, 30), P565(18, 37, 18),
     P565(24, 24, 6), P565(15, 31, 15), P565(25, 51, 20)},
    {24, 0x0A141E, 0xC86432, 0x3264C8, 0x693C28, 0xC76331, 0x392722, 0xFEFEFE, 0x553325, 0x7C7C7C,
     0x111111, 0xC86432, 0x643219, 0x683B27},
    {32, 0x0A141E, 0xC86432, 0x3264C8, 0x693C28, 0xC76331, 0x392722, 0xFEFEFE, 0x553325, 0x7C7C7C,
     0x111111, 0xC86432, 0x643219, 0x683B27},
};

class PictureOperations : public testing::TestWithParam<Palette> {
protected:
    // Members are initialised in the order they are declared: `format` needs `p`, and `key` needs
    // `format`, so these three lines must not be swapped.
    const Palette& p = GetParam();
    PixelFormat format = FormatFor(p.depth);
    uint32_t key = format.transparent_pixel;

    // Makes a bitmap one pixel high. The numbers are raw pixel values, not colours, so small ones
    // such as 1 or 9 serve as labels.
    Bitmap Row(std::vector<uint32_t> pixels) {
        Bitmap bitmap = SolidBitmap(format, static_cast<int32_t>(pixels.size()), 1, 0);
        for (size_t i = 0; i < pixels.size(); ++i) {
            bitmap.surface.Put(static_cast<int32_t>(i), 0, pixels[i]);
        }
        return bitmap;
    }

    // Sets the mask and the flag together, one byte a pixel, row by row. The operations go by the
    // flag: a mask with has_alpha off counts as no mask.
    static void GiveMask(Bitmap& bitmap, std::vector<uint8_t> mask) {
        bitmap.alpha_mask = std::move(mask);
        bitmap.has_alpha = true;
    }
};

TEST_P(PictureOperations, CopyPictureMirrorsNegativeSizes) {
    Bitmap source = PatternBitmap(format, 40, 2);
    Bitmap destination = SolidBitmap(format, 40, 2, 0);
    CopyPicture(format, destination, 4, 0, -32, 2, source, 2, 0, false);
    for (int32_t i = 0; i < 32; ++i) {
        // Width -32 still fills columns 4 to 35, but backwards: column 4 gets source column 33,
        // the last of the 32 starting at 2, and column 35 gets column 2. The columns on either
        // side stay 0.
        ASSERT_EQ(destination.surface.Get(4 + i, 1), source.surface.Get(33 - i, 1)) << i;
    }
    EXPECT_EQ(destination.surface.Get(3, 0), 0u);
    EXPECT_EQ(destination.surface.Get(36, 0), 0u);

    // A negative height swaps the two rows and leaves left and right as they were.
    CopyPicture(format, destination, 0, 0, 3, -2, source, 0, 0, false);
    EXPECT_EQ(destination.surface.Get(2, 0), source.surface.Get(2, 1));
    EXPECT_EQ(destination.surface.Get(2, 1), source.surface.Get(2, 0));
}

TEST_P(PictureOperations, CopyPictureClipsBeforeItMirrors) {
    // The block at x = -2 loses its two left destination columns and the source its
    // two left columns; what is left is mirrored: S4, S3, S2.
    Bitmap source = Row({10, 11, 12, 13, 14, 15});
    Bitmap destination = Row({0, 0, 0, 0});
    // The order shows in the result: mirroring first would leave 12, 11, 10 in the visible columns
    // instead of 14, 13, 12.
    CopyPicture(format, destination, -2, 0, -5, 1, source, 0, 0, false);
    EXPECT_EQ(AllPixels(destination.surface), (std::vector<uint32_t>{14, 13, 12, 0}));
}

TEST_P(PictureOperations, CopyPictureKeysOnlyWhenAsked) {
    Bitmap source = Row({1, key, 3});
    // The 9 tells a skipped pixel from a copied one: with keying it survives under the key,
    // without keying the key pixel itself is written.
    Bitmap destination = Row({9, 9, 9});
    CopyPicture(format, destination, 0, 0, 3, 1, source, 0, 0, true);
    EXPECT_EQ(AllPixels(destination.surface), (std::vector<uint32_t>{1, 9, 3}));
    CopyPicture(format, destination, 0, 0, 3, 1, source, 0, 0, false);
    EXPECT_EQ(AllPixels(destination.surface), (std::vector<uint32_t>{1, key, 3}));
}

TEST_P(PictureOperations, StretchPictureClipsKeepingTheScale) {
    // 10 × 10 onto 20 × 20 at x = -10: the source's left edge moves by 5, so the
    // right half of the source fills columns 0 to 9, each source pixel twice.
    Bitmap source = PatternBitmap(format, 10, 10);
    Bitmap destination = SolidBitmap(format, 20, 20, 0);
    // Ten hidden columns at a scale of two destination pixels to one source pixel make the five
    // source columns that are dropped.
    StretchPicture(format, destination, -10, 0, 20, 20, source, 0, 0, 10, 10, false);
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            uint32_t expected = x < 10 ? source.surface.Get(5 + x / 2, y / 2) : 0u;
            ASSERT_EQ(destination.surface.Get(x, y), expected) << x << "," << y;
        }
    }
}

TEST_P(PictureOperations, StretchPictureCutsTheFarEdgeByTheTruncatedScaledExcess) {
    // 8 onto 16 at x = 5 of a 16-wide picture: 5 columns too many cut trunc(2.5) = 2
    // from the source, so 6 source columns stretch over 11 (column i takes source
    // (2i + 1) * 6 / 22).
    Bitmap source = Row({0, 1, 2, 3, 4, 5, 6, 7});
    Bitmap destination = Row(std::vector<uint32_t>(16, 9));
    // Column i = 5 takes source 11 * 6 / 22 = 3 and column i = 4 takes 9 * 6 / 22 = 2, which is
    // why 2 appears only once in the row. Rounding the cut to 3 would leave five source columns
    // and another pattern.
    StretchPicture(format, destination, 5, 0, 16, 1, source, 0, 0, 8, 1, false);
    EXPECT_EQ(AllPixels(destination.surface),
              (std::vector<uint32_t>{9, 9, 9, 9, 9, 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5}));
}

TEST_P(PictureOperations, StretchPictureMirrorsByTheSourceSizeSigns) {
    Bitmap source = Row({1, 2});
    Bitmap destination = Row({0, 0, 0, 0});
    // Only the source width is negative here, and the picture comes out mirrored.
    StretchPicture(format, destination, 0, 0, 4, 1, source, 0, 0, -2, 1, false);
    EXPECT_EQ(AllPixels(destination.surface), (std::vector<uint32_t>{2, 2, 1, 1}));
    // Now only the destination width is negative. It still covers columns 0 to 3, in source order,
    // unlike in CopyPicture, where the sign of the destination size does the mirroring.
    StretchPicture(format, destination, 0, 0, -4, 1, source, 0, 0, 2, 1, false);
    EXPECT_EQ(AllPixels(destination.surface), (std::vector<uint32_t>{1, 1, 2, 2}));
}

TEST_P(PictureOperations, PlaceOrCutPictureByShape) {
    Bitmap large = PatternBitmap(format, 640, 480);
    Bitmap small = PatternBitmap(format, 64, 64);

    // The destination is the smaller one, so (100, 50) is a corner in the source, and a window of
    // the destination's size is cut there.
    Bitmap cut = SolidBitmap(format, 64, 64, 0);
    PlaceOrCutPicture(format, cut, large, 100, 50, false);
    EXPECT_EQ(AllPixels(cut.surface), PixelsOf(large.surface, PixelRect{100, 50, 164, 114}));

    // With the sizes the other way round the same (100, 50) is a place in the destination, and the
    // whole source goes there.
    Bitmap placed = SolidBitmap(format, 640, 480, 0);
    PlaceOrCutPicture(format, placed, small, 100, 50, false);
    EXPECT_EQ(PixelsOf(placed.surface, PixelRect{100, 50, 164, 114}), AllPixels(small.surface));
    EXPECT_EQ(placed.surface.Get(99, 50), 0u);
    EXPECT_EQ(placed.surface.Get(164, 113), 0u);

    // Pasted near the corner: cut back to D.
    Bitmap corner = SolidBitmap(format, 70, 70, 0);
    // Only 70 - 60 = 10 columns and 70 - 66 = 4 rows fit. Pasting clips at the far edges, whereas
    // a cut window reaching past the source is refused.
    PlaceOrCutPicture(format, corner, small, 60, 66, false);
    EXPECT_EQ(PixelsOf(corner.surface, PixelRect{60, 66, 70, 70}),
              PixelsOf(small.surface, PixelRect{0, 0, 10, 4}));
}

TEST_P(PictureOperations, PlaceOrCutPictureDoesNothingForOtherShapesAndRefusedWindows) {
    struct Case {
        int32_t dw, dh, sw, sh, x, y;
    };
    // Sizes of destination and source, then the corner. One picture has to be at least as large in
    // both directions; the last two cases meet that but have a negative corner, which is refused
    // and not clipped.
    const Case cases[] = {
        {100, 50, 50, 100, 0, 0},   // D wider but lower
        {50, 100, 100, 50, 0, 0},   // D narrower but higher
        {64, 64, 100, 100, 50, 0},  // the cut window extends past S
        {64, 64, 64, 64, 1, 0},     // equal sizes cut, past S
        {100, 100, 10, 10, -1, 0}, {100, 100, 10, 10, 0, -1},
    };
    for (const Case& c : cases) {
        // Filled with 7 so that even a single written pixel would show.
        Bitmap destination = SolidBitmap(format, c.dw, c.dh, 7);
        Bitmap source = PatternBitmap(format, c.sw, c.sh);
        PlaceOrCutPicture(format, destination, source, c.x, c.y, false);
        EXPECT_EQ(AllPixels(destination.surface),
                  std::vector<uint32_t>(static_cast<size_t>(c.dw * c.dh), 7))
            << c.dw << "x" << c.dh << " / " << c.sw << "x" << c.sh;
    }
}

TEST_P(PictureOperations, DrawAlphaPictureClipsAndReadsTheMaskWhereTheSourceMoved) {
    Bitmap source = Row({p.bright, p.bright, p.bright, p.bright, p.bright});
    GiveMask(source, {255, 255, 128, 255, 0});
    Bitmap destination = Row({0, 0, 0, 0});
    // x = -1 moves the source to column 1: masks 255, 128, 255, 0.
    DrawAlphaPicture(format, destination, -1, 0, 5, 1, source, 0, 0);
    EXPECT_EQ(AllPixels(destination.surface),
              (std::vector<uint32_t>{p.bright, p.bright_half_over_black, p.bright, 0}));

    // Two calls that must draw nothing: the first has width 0, the second a source without a mask.
    // The second does not fall back to a plain copy.
    Bitmap untouched = Row({0, 0});
    DrawAlphaPicture(format, untouched, 0, 0, 0, 1, source, 0, 0);
    Bitmap unmasked = Row({p.bright, p.bright});
    DrawAlphaPicture(format, untouched, 0, 0, 2, 1, unmasked, 0, 0);
    EXPECT_EQ(AllPixels(untouched.surface), (std::vector<uint32_t>{0, 0}));
}

TEST_P(PictureOperations, CutAlphaPictureTakesPixelsAndMaskOfTheWindow) {
    Bitmap source = PatternBitmap(format, 6, 4);
    std::vector<uint8_t> mask(24);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 6; ++x) {
            mask[static_cast<size_t>(y * 6 + x)] = static_cast<uint8_t>(x * 10 + y);
        }
    }
    // Overrides three of the four values in the window, whose corner is (3, 1). The fourth, at (3,
    // 2), keeps 3 * 10 + 2 = 32 and shows that values are taken from the right row and column.
    mask[1 * 6 + 3] = 255;  // (3, 1) opaque
    mask[2 * 6 + 4] = 0;    // (4, 2) invisible
    mask[1 * 6 + 4] = 128;  // (4, 1) half
    source.surface.Put(4, 1, p.bright);
    GiveMask(source, mask);
    Bitmap piece = SolidBitmap(format, 2, 2, 0);
    // The size of the window comes from `piece`, here 2 by 2, so it must have its surface before
    // the call. Pixels are copied as they are; the mask is taken along and not applied.
    CutAlphaPicture(format, piece, source, 3, 1);
    EXPECT_TRUE(piece.has_alpha);
    EXPECT_EQ(piece.alpha_mask, (std::vector<uint8_t>{255, 128, 32, 0}));
    EXPECT_EQ(AllPixels(piece.surface), PixelsOf(source.surface, PixelRect{3, 1, 5, 3}));

    // Drawn afterwards through the mask it took.
    Bitmap screen = SolidBitmap(format, 2, 2, p.dark);
    // Mask 255 shows the source, 0 leaves the dark background, and 128 mixes: red at 24 bits is
    // (200 * 128 + 10 * 127) >> 8 = 104.
    DrawAlphaPicture(format, screen, 0, 0, 2, 2, piece, 0, 0);
    EXPECT_EQ(screen.surface.Get(0, 0), source.surface.Get(3, 1));
    EXPECT_EQ(screen.surface.Get(1, 1), p.dark);
    EXPECT_EQ(screen.surface.Get(1, 0), p.bright_128_over_dark);
}

TEST_P(PictureOperations, CutAlphaPictureRefusesWindowsItCannotTakeWhole) {
    Bitmap source = PatternBitmap(format, 6, 4);
    GiveMask(source, std::vector<uint8_t>(24, 200));
    struct Case {
        int32_t dw, dh, sx, sy;
        bool masked_source;
    };
    // The source is 6 by 4, so x = 5 with width 2 would need column 6, and y = 3 with height 2
    // would need row 4. Nothing is clipped to fit.
    const Case cases[] = {
        {2, 2, 5, 0, true},   // extends past the right edge of S
        {2, 2, 0, 3, true},   // past the bottom
        {2, 2, -1, 0, true},  // negative corner
        {7, 2, 0, 0, true},   // S narrower than D
        {2, 2, 0, 0, false},  // S without mask
    };
    for (const Case& c : cases) {
        // Set anew for each case because the source is shared. Its mask bytes stay in place, so
        // the last case depends on the flag alone.
        source.has_alpha = c.masked_source;
        Bitmap piece = SolidBitmap(format, c.dw, c.dh, 5);
        CutAlphaPicture(format, piece, source, c.sx, c.sy);
        // A refusal has to leave the piece as it was, with neither pixels nor mask half taken.
        EXPECT_FALSE(piece.has_alpha);
        EXPECT_TRUE(piece.alpha_mask.empty());
        EXPECT_EQ(AllPixels(piece.surface),
                  std::vector<uint32_t>(static_cast<size_t>(c.dw * c.dh), 5));
    }
}

TEST_P(PictureOperations, BlendPictureByPercentAndByMask) {
    Bitmap source = Row({p.bright, key, p.bright, p.bright, p.bright});
    GiveMask(source, {255, 255, 0, 128, 255});
    struct Case {
        int32_t percent;
        bool use_alpha;
        std::vector<uint32_t> expected;
    };
    // 50 % gives a = 128: a' = 128 for m = 255, 64 for m = 128. 100 % gives a = 256:
    // a' = 256 limited to 255 for m = 255, 128 for m = 128. Through the mask the
    // weights are a' and 255 - a'.
    const Case cases[] = {
        {50, false, {p.half_and_half, p.dark, p.half_and_half, p.half_and_half, p.half_and_half}},
        {100, true, {p.bright_255, p.dark, p.dark, p.bright_128_over_dark, p.bright_255}},
        {50,
         true,
         {p.bright_128_over_dark, p.dark, p.dark, p.quarter_bright_over_dark,
          p.bright_128_over_dark}},
    };
    // The second source pixel is the key and leaves the background alone in all three cases,
    // whatever its mask says. The third has mask 0: it stays dark through the mask but is blended
    // like the others when use_alpha is false.
    for (const Case& c : cases) {
        Bitmap destination = Row(std::vector<uint32_t>(5, p.dark));
        BlendPicture(format, destination, 0, 0, 5, 1, source, 0, 0, c.percent, c.use_alpha);
        EXPECT_EQ(AllPixels(destination.surface), c.expected) << c.percent << " " << c.use_alpha;
    }
}

TEST_P(PictureOperations, BlendPictureClipsAndRefusesASourceOutsideS) {
    Bitmap source = Row({p.bright, p.bright});
    Bitmap destination = Row({p.dark, p.dark, p.dark});
    // The destination's left edge is clipped: column 0 gets the second source pixel at 50 %.
    BlendPicture(format, destination, -1, 0, 2, 1, source, 0, 0, 50, false);
    EXPECT_EQ(AllPixels(destination.surface),
              (std::vector<uint32_t>{p.half_and_half, p.dark, p.dark}));
    destination = Row({p.dark, p.dark, p.dark});
    // Three columns are asked of a source that has two. The call is refused whole, so even the two
    // columns that exist are not blended.
    BlendPicture(format, destination, 0, 0, 3, 1, source, 0, 0, 50, false);
    EXPECT_EQ(AllPixels(destination.surface), (std::vector<uint32_t>(3, p.dark)));
}

TEST_P(PictureOperations, TintPicturePullsTowardsTheColour) {
    Bitmap black = Row({0, key, 0});
    // 100 % becomes a weight of 255 out of 256, so white over black ends at (255 * 255) >> 8 = 254
    // and not at 255. The key pixel in the middle is not tinted.
    TintPicture(format, black, 0, 0, 3, 1, 0xFFFFFF, 100);
    EXPECT_EQ(AllPixels(black.surface),
              (std::vector<uint32_t>{p.white_tint_over_black, key, p.white_tint_over_black}));

    Bitmap dark = Row({p.dark, p.dark, p.dark, p.dark});
    // The rectangle starts inside at x = 2, so its 10 by 5 is cut to the two columns and one row
    // that exist. 40 % is a weight of 102: red at 24 bits is (10 * 153 + 200 * 102) >> 8 = 85.
    TintPicture(format, dark, 2, 0, 10, 5, p.bright_colour, 40);  // far edges cut back
    EXPECT_EQ(AllPixels(dark.surface),
              (std::vector<uint32_t>{p.dark, p.dark, p.dark_tinted_40, p.dark_tinted_40}));
}

TEST_P(PictureOperations, TintPictureChangesNothingForARectangleStartingOutside) {
    Bitmap dark = Row({p.dark, p.dark});
    // One start left of the picture, one above it and one just past its last column. The first two
    // would overlap the picture if they were clipped, but a start outside refuses the call.
    TintPicture(format, dark, -1, 0, 3, 1, 0xFFFFFF, 100);
    TintPicture(format, dark, 0, -1, 2, 2, 0xFFFFFF, 100);
    TintPicture(format, dark, 2, 0, 1, 1, 0xFFFFFF, 100);
    EXPECT_EQ(AllPixels(dark.surface), (std::vector<uint32_t>{p.dark, p.dark}));
}

TEST_P(PictureOperations, ColorizePictureRecoloursByBrightness) {
    Bitmap picture = Row({p.bright, p.dark, 0, key});
    // With colour 0 only the brightness is left, so the result is grey. Black stays black and the
    // key pixel is kept.
    ColorizePicture(format, picture, 0, 0, 0, 0, 0x000000);  // w, h < 1: all of D
    EXPECT_EQ(AllPixels(picture.surface),
              (std::vector<uint32_t>{p.grey_of_bright, p.grey_of_dark, 0, key}));

    Bitmap black = Row({0, 0, 0});
    // The start is moved and the width kept, so columns 0 and 1 are painted. Clipping -5 with
    // width 2 would leave nothing. A black pixel takes on the given colour itself.
    ColorizePicture(format, black, -5, 0, 2, 1, 0x3264C8);  // x raised to 0
    EXPECT_EQ(AllPixels(black.surface),
              (std::vector<uint32_t>{p.colour_3264c8, p.colour_3264c8, 0}));
    // This relies on column 2 still being black after the call before it.
    ColorizePicture(format, black, 100, 0, 1, 1, 0x3264C8);  // x limited to the last column
    EXPECT_EQ(black.surface.Get(2, 0), p.colour_3264c8);
}

TEST_P(PictureOperations, WithoutASurfaceNothingHappens) {
    // A default Bitmap has no surface. It serves first as source, where the destination must stay
    // unchanged, then as destination, where the call must not create a surface.
    Bitmap empty;
    Bitmap picture = Row({p.dark, p.dark});
    std::vector<uint32_t> before = AllPixels(picture.surface);
    CopyPicture(format, picture, 0, 0, 2, 1, empty, 0, 0, false);
    StretchPicture(format, picture, 0, 0, 2, 1, empty, 0, 0, 1, 1, false);
    PlaceOrCutPicture(format, picture, empty, 0, 0, false);
    BlendPicture(format, picture, 0, 0, 2, 1, empty, 0, 0, 50, false);
    EXPECT_EQ(AllPixels(picture.surface), before);
    CopyPicture(format, empty, 0, 0, 2, 1, picture, 0, 0, false);
    TintPicture(format, empty, 0, 0, 1, 1, 0, 50);
    ColorizePicture(format, empty, 0, 0, 1, 1, 0);
    EXPECT_FALSE(empty.has_surface);
}

// Runs each test once for every row of kPalettes. The function turns the depth into the test name,
// such as 16bit; names must be unique and hold only letters, digits and underscores, so two rows
// of the same depth would clash.
INSTANTIATE_TEST_SUITE_P(Depths, PictureOperations, testing::ValuesIn(kPalettes),
                         [](const testing::TestParamInfo<Palette>& info) {
                             return std::to_string(info.param.depth) + "bit";
                         });

}  // namespace
}  // namespace vornu::test
