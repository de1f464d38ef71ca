/*
 * Checks the operations that draw straight onto a screen surface: keyed and masked drawing,
 * stretching, windows, fills, tints and blends. Each test builds a small picture and a screen of
 * one known pixel, runs one operation and compares the pixels. The cases fix which operations clip
 * a rectangle that leaves the screen and which refuse it whole. All of them run once per entry of
 * kPalettes, which carries the expected pixels for its depth.
 */
#include "graphics/screen_operations.h"

#include <gtest/gtest.h>

#include "tests/unit/graphics/pixel_test_support.h"

namespace vornu::test {
namespace {

// Nothing is masked: r and b must stay within 31 and g within 63, or they spill into the next
// channel.
constexpr uint32_t P565(uint32_t r, uint32_t g, uint32_t b) {
    return (r << 11) | (g << 5) | b;
}

// 8-bit channels: dark (10, 20, 30), bright (200, 100, 50); 5-6-5: dark (20, 40, 10),
// bright (31, 63, 31). 30 %: (d * 70 + s * 30) / 100 per channel.
struct Palette {
    int depth;
    uint32_t dark;
    uint32_t bright;
    // A colour in 0x00BBGGRR order, as ScreenTint takes it; the fields around it are finished
    // pixels.
    uint32_t bright_colour;
    uint32_t bright_30_over_dark;
    uint32_t white;
};

// At 24 bits red is (10 * 70 + 200 * 30) / 100 = 67, green 44 and blue 36, which is 0x432C24. At
// 16 bits red is (20 * 70 + 31 * 30) / 100 = 23.
const Palette kPalettes[] = {
    {16, P565(20, 40, 10), P565(31, 63, 31), 0xFFFFFF, P565(23, 46, 16), 0xFFFF},
    {24, 0x0A141E, 0xC86432, 0x3264C8, 0x432C24, 0xFFFFFF},
    {32, 0x0A141E, 0xC86432, 0x3264C8, 0x432C24, 0xFFFFFF},
};

class ScreenOperations : public testing::TestWithParam<Palette> {
protected:
    // Members are initialised in the order they are declared, so p has to come before format, and
    // format before key.
    const Palette& p = GetParam();
    PixelFormat format = FormatFor(p.depth);
    uint32_t key = format.transparent_pixel;

    Surface Screen(int32_t width, int32_t height, uint32_t pixel) {
        return SolidBitmap(format, width, height, pixel).surface;
    }

    Bitmap Row(std::vector<uint32_t> pixels) {
        Bitmap bitmap = SolidBitmap(format, static_cast<int32_t>(pixels.size()), 1, 0);
        for (size_t i = 0; i < pixels.size(); ++i) {
            bitmap.surface.Put(static_cast<int32_t>(i), 0, pixels[i]);
        }
        return bitmap;
    }
};

TEST_P(ScreenOperations, ScreenDrawKeysOrMasksAndClips) {
    Bitmap picture = Row({1, key, 3, 4});
    Surface screen = Screen(3, 1, 9);
    // Starting at -1, the first picture pixel falls off the left edge; the key pixel then leaves
    // the 9 in column 0.
    ScreenDraw(format, screen, -1, 0, 4, 1, picture, 0, 0, false);
    EXPECT_EQ(AllPixels(screen), (std::vector<uint32_t>{9, 3, 4}));

    // The key pixel has mask 255 and is still not drawn, and the third pixel is hidden by its mask
    // of 0. Both leave the 9.
    picture.alpha_mask = {255, 255, 0, 255};
    picture.has_alpha = true;
    screen = Screen(3, 1, 9);
    ScreenDraw(format, screen, 0, 0, 4, 1, picture, 0, 0, true);
    EXPECT_EQ(AllPixels(screen), (std::vector<uint32_t>{1, 9, 9}));
}

TEST_P(ScreenOperations, ScreenStretchNeverMirrors) {
    Bitmap picture = Row({1, key});
    Surface screen = Screen(4, 1, 9);
    // The signs of both widths are dropped: 2 pixels spread over 4 columns from the left, and the
    // key covers the last two.
    ScreenStretch(format, screen, 0, 0, -4, 1, picture, 0, 0, -2, 1);
    EXPECT_EQ(AllPixels(screen), (std::vector<uint32_t>{1, 1, 9, 9}));
}

TEST_P(ScreenOperations, ScreenWindowShowsTheWindowOfALargePicture) {
    // 1280 × 480 on 640 × 480 at sx = 320: the middle half.
    Bitmap wide = PatternBitmap(format, 1280, 480);
    Surface screen = Screen(640, 480, 0);
    ScreenWindow(format, screen, wide, 320, 0);
    EXPECT_EQ(AllPixels(screen), PixelsOf(wide.surface, PixelRect{320, 0, 960, 480}));
}

TEST_P(ScreenOperations, ScreenWindowDrawsASmallPictureWhereAsked) {
    Bitmap small = PatternBitmap(format, 10, 10);
    Surface screen = Screen(64, 48, 0);
    // For a picture smaller than the screen the two numbers are the place to draw at, not the
    // corner of a window. What runs over the right and bottom edges is clipped.
    ScreenWindow(format, screen, small, 60, 44);
    EXPECT_EQ(PixelsOf(screen, PixelRect{60, 44, 64, 48}),
              PixelsOf(small.surface, PixelRect{0, 0, 4, 4}));
    EXPECT_EQ(screen.Get(59, 44), 0u);
}

TEST_P(ScreenOperations, ScreenWindowDrawsNothingForWindowsItCannotTake) {
    struct Case {
        int32_t width, height, sx, sy;
    };
    // On the 64 by 48 screen a picture 100 wide allows sx up to 36, and one 60 high allows sy up
    // to 12. The last case shows that a negative position is refused, not clipped.
    const Case cases[] = {
        {128, 40, 0, 0},   // wider but lower than the screen
        {100, 48, 40, 0},  // the window extends past the right edge
        {64, 60, 0, 13},   // past the bottom
        {32, 96, 0, 0},    // narrower and higher: a screen-wide window does not fit
        {10, 10, -1, 0},
    };
    for (const Case& c : cases) {
        Bitmap picture = PatternBitmap(format, c.width, c.height);
        Surface screen = Screen(64, 48, 0);
        ScreenWindow(format, screen, picture, c.sx, c.sy);
        EXPECT_EQ(AllPixels(screen), std::vector<uint32_t>(64 * 48, 0))
            << c.width << "x" << c.height << " at " << c.sx << "," << c.sy;
    }
}

TEST_P(ScreenOperations, ScreenFillClipsToTheScreen) {
    Surface screen = Screen(30, 30, 0);
    ScreenFill(format, screen, -10, -10, 20, 20, 0xFFFFFFFF);  // -1 is white here
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 30; ++x) {
            ASSERT_EQ(screen.Get(x, y), x < 10 && y < 10 ? p.white : 0u) << x << "," << y;
        }
    }
}

TEST_P(ScreenOperations, ScreenTintLocksTheRectangleAsGiven) {
    Surface screen = Screen(4, 2, p.dark);
    screen.Put(1, 0, key);
    ScreenTint(format, screen, 0, 0, 2, 1, p.bright_colour, 30);
    EXPECT_EQ(PixelsOf(screen, PixelRect{0, 0, 4, 1}),
              (std::vector<uint32_t>{p.bright_30_over_dark, key, p.dark, p.dark}));

    struct Case {
        int32_t x, y, w, h;
    };
    // A tint is not clipped. 3 + 2 passes the width of 4, 1 + 2 passes the height of 2, and a
    // width or height of 0 is refused as well.
    const Case refused[] = {{-1, 0, 2, 1}, {3, 0, 2, 1}, {0, 1, 1, 2}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (const Case& c : refused) {
        Surface untouched = Screen(4, 2, p.dark);
        ScreenTint(format, untouched, c.x, c.y, c.w, c.h, p.bright_colour, 30);
        EXPECT_EQ(AllPixels(untouched), std::vector<uint32_t>(8, p.dark))
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST_P(ScreenOperations, ScreenBlendSkipsTransparentSourcePixels) {
    Bitmap picture = Row({p.bright, key, p.bright});
    // If the mask were read, zeros would hide the whole picture; only the key and the 30 percent
    // may count.
    picture.alpha_mask = {0, 0, 0};  // not used
    picture.has_alpha = true;
    Surface screen = Screen(4, 1, p.dark);
    ScreenBlend(format, screen, 1, 0, 3, 1, picture, 0, 0, 30);
    EXPECT_EQ(AllPixels(screen), (std::vector<uint32_t>{p.dark, p.bright_30_over_dark, p.dark,
                                                        p.bright_30_over_dark}));
}

TEST_P(ScreenOperations, ScreenBlendChangesNothingWhenEitherRectangleIsRefused) {
    Bitmap picture = Row({p.bright, p.bright});
    struct Case {
        int32_t x, w, sx;
    };
    // The first two rectangles leave the screen. The last two fit on it but run past the 2 pixels
    // of the picture.
    const Case refused[] = {{-1, 2, 0}, {3, 2, 0}, {0, 2, 1}, {0, 3, 0}};
    for (const Case& c : refused) {
        Surface screen = Screen(4, 1, p.dark);
        ScreenBlend(format, screen, c.x, 0, c.w, 1, picture, c.sx, 0, 30);
        EXPECT_EQ(AllPixels(screen), std::vector<uint32_t>(4, p.dark));
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenOperations, testing::ValuesIn(kPalettes),
                         [](const testing::TestParamInfo<Palette>& info) {
                             // Names the runs 16bit, 24bit and 32bit; the suffixes must differ, as
                             // must the depths in kPalettes.
                             return std::to_string(info.param.depth) + "bit";
                         });

}  // namespace
}  // namespace vornu::test
