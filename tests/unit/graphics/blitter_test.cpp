/*
 * Pins the pixel results of the copy, stretch, rotate and fill blits at three pixel depths. Most
 * tests use tiny surfaces whose pixels are small distinct numbers, so an expected row shows
 * directly where each source pixel went, and a background such as 9 shows what was left alone.
 * Others compare two routes to the same picture over random sizes: mirrored against plain, rotated
 * against stretched, vector against portable. The generators are seeded from the depth, so a
 * failing trial comes back on the next run.
 */
#include "graphics/blitter.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/unit/graphics/pixel_test_support.h"

namespace vornu::test {
namespace {

// The parameter is the depth in bits. A new fixture is built for each test, so the format and key
// always match the depth being run. The format must stay declared before the key, because members
// are initialised in declaration order and the key is read from the format.
class Blitter : public testing::TestWithParam<int> {
protected:
    PixelFormat format = FormatFor(GetParam());
    uint32_t key = format.transparent_pixel;

    // A row of the given pixels.
    Surface Row(std::vector<uint32_t> pixels) {
        Surface surface =
            Surface::Create(static_cast<int32_t>(pixels.size()), 1, format.bytes_per_pixel);
        for (size_t i = 0; i < pixels.size(); ++i) {
            surface.Put(static_cast<int32_t>(i), 0, pixels[i]);
        }
        return surface;
    }

    // 3 × 3 pixels 1 to 9, row by row.
    Surface Square() {
        Surface surface = Surface::Create(3, 3, format.bytes_per_pixel);
        for (int32_t i = 0; i < 9; ++i) {
            surface.Put(i % 3, i / 3, static_cast<uint32_t>(i + 1));
        }
        return surface;
    }
};

TEST_P(Blitter, CopyClipsTheDestinationAndKeysTheSource) {
    // Placed at x = -1, the 1 falls off the left side, the key pixel meets column 0 and leaves its
    // 9, and 3 and 4 land in columns 1 and 2.
    Surface source = Row({1, key, 3, 4});
    Surface destination = Row({9, 9, 9});
    EXPECT_TRUE(
        CopyBlit(destination, -1, 0, source, PixelRect{0, 0, 4, 1}, KeyMode::kSourceKey, key));
    EXPECT_EQ(AllPixels(destination), (std::vector<uint32_t>{9, 3, 4}));

    // In opaque mode the key is an ordinary pixel and is written; 3 and 4 fall off the right side.
    destination = Row({9, 9, 9});
    EXPECT_TRUE(CopyBlit(destination, 1, 0, source, PixelRect{0, 0, 4, 1}, KeyMode::kOpaque, key));
    EXPECT_EQ(AllPixels(destination), (std::vector<uint32_t>{9, 1, key}));

    // Row 5 is below the one-row surface. A copy that is clipped away completely still counts as a
    // success, unlike a bad source rectangle.
    destination = Row({9, 9, 9});
    EXPECT_TRUE(CopyBlit(destination, 0, 5, source, PixelRect{0, 0, 4, 1}, KeyMode::kOpaque, key));
    EXPECT_EQ(AllPixels(destination), (std::vector<uint32_t>{9, 9, 9}));
}

TEST_P(Blitter, RefusesSourceRectanglesNotInsideTheSource) {
    Surface source = Row({1, 2, 3, 4});
    Surface destination = Row({9, 9, 9, 9, 9});
    // In order: left of the source, past its right edge at 4, past its bottom edge at 1, and empty
    // because left equals right. The source rectangle is refused as a whole, never clipped as the
    // destination is.
    const PixelRect refused[] = {{-1, 0, 2, 1}, {2, 0, 5, 1}, {0, 0, 2, 2}, {2, 0, 2, 1}};
    for (const PixelRect& rect : refused) {
        EXPECT_FALSE(CopyBlit(destination, 0, 0, source, rect, KeyMode::kOpaque, key));
        EXPECT_FALSE(StretchBlit(destination, PixelRect{0, 0, 5, 1}, source, rect, Mirror{},
                                 KeyMode::kOpaque, key));
        EXPECT_FALSE(RotateBlit(destination, PixelRect{0, 0, 2, 1}, source, rect, 9000));
    }
    // A source whose pixels differ in size from the destination's: 2 bytes against 4 at 32 bits, 4
    // bytes against 2 or 3 at the other depths.
    Surface other_size = Surface::Create(4, 1, format.bytes_per_pixel == 4 ? 2 : 4);
    EXPECT_FALSE(
        CopyBlit(destination, 0, 0, other_size, PixelRect{0, 0, 4, 1}, KeyMode::kOpaque, key));
    // One check at the end covers all the calls above: a refused blit must not have written a
    // single pixel.
    EXPECT_EQ(AllPixels(destination), (std::vector<uint32_t>(5, 9)));
}

TEST_P(Blitter, StretchTakesThePixelUnderEachCentreAndMirrors) {
    struct Case {
        std::vector<uint32_t> source;
        int32_t width;
        Mirror mirror;
        std::vector<uint32_t> expected;
    };
    // Destination pixel i takes the source pixel at (i + 0.5) * source width / width, rounded
    // down. From 3 to 2 the centres are 0.75 and 2.25, giving pixels 0 and 2, so 1 and 3. From 2
    // to 5 the middle centre is exactly 1.0 and takes the second pixel. The mirrored form is that
    // result reversed, 2 2 2 1 1; sampling a reversed source instead would give 2 2 1 1 1.
    const Case cases[] = {
        {{1, 2}, 4, {}, {1, 1, 2, 2}},
        {{1, 2, 3}, 2, {}, {1, 3}},
        {{1, 2, 3, 4, 5}, 3, {}, {1, 3, 5}},
        {{1, 2, 3}, 3, {true, false}, {3, 2, 1}},
        {{1, 2}, 5, {}, {1, 1, 2, 2, 2}},  // the middle centre lies on the edge: right
        {{1, 2}, 5, {true, false}, {2, 2, 2, 1, 1}},
        {{1, key, 3}, 3, {true, false}, {3, 9, 1}},
    };
    for (const Case& c : cases) {
        Surface source = Row(c.source);
        // The 9s make a skipped key pixel visible, as in the last case, where the middle one
        // survives.
        Surface destination = Row(std::vector<uint32_t>(static_cast<size_t>(c.width), 9));
        EXPECT_TRUE(StretchBlit(destination, PixelRect{0, 0, c.width, 1}, source,
                                PixelRect{0, 0, source.width, 1}, c.mirror, KeyMode::kSourceKey,
                                key));
        EXPECT_EQ(AllPixels(destination), c.expected) << c.source.size() << " -> " << c.width;
    }
}

TEST_P(Blitter, MirrorsTopBottomAndBoth) {
    Surface source = Square();
    Surface destination = Surface::Create(3, 3, format.bytes_per_pixel);
    StretchBlit(destination, PixelRect{0, 0, 3, 3}, source, PixelRect{0, 0, 3, 3},
                Mirror{false, true}, KeyMode::kOpaque, key);
    EXPECT_EQ(AllPixels(destination), (std::vector<uint32_t>{7, 8, 9, 4, 5, 6, 1, 2, 3}));
    // The second stretch is opaque and covers all nine pixels, so nothing of the first result can
    // remain and the destination needs no clearing.
    StretchBlit(destination, PixelRect{0, 0, 3, 3}, source, PixelRect{0, 0, 3, 3},
                Mirror{true, true}, KeyMode::kOpaque, key);
    EXPECT_EQ(AllPixels(destination), (std::vector<uint32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST_P(Blitter, MirroredStretchIsTheMirrorImageOfThePlainOne) {
    std::mt19937 random(GetParam());
    for (int trial = 0; trial < 20; ++trial) {
        // Adding 1 keeps every width above zero. The ranges overlap, so the trials can shrink,
        // enlarge or keep the size.
        int32_t source_width = 1 + static_cast<int32_t>(random() % 13);
        int32_t width = 1 + static_cast<int32_t>(random() % 29);
        Surface source = Surface::Create(source_width, 1, format.bytes_per_pixel);
        for (int32_t x = 0; x < source_width; ++x) {
            source.Put(x, 0, static_cast<uint32_t>(x + 1));
        }
        Surface plain = Surface::Create(width, 1, format.bytes_per_pixel);
        Surface mirrored = Surface::Create(width, 1, format.bytes_per_pixel);
        PixelRect all{0, 0, source_width, 1};
        StretchBlit(plain, PixelRect{0, 0, width, 1}, source, all, Mirror{}, KeyMode::kOpaque, 0);
        StretchBlit(mirrored, PixelRect{0, 0, width, 1}, source, all, Mirror{true, false},
                    KeyMode::kOpaque, 0);
        for (int32_t x = 0; x < width; ++x) {
            ASSERT_EQ(mirrored.Get(x, 0), plain.Get(width - 1 - x, 0))
                << source_width << " -> " << width;
        }
    }
}

TEST_P(Blitter, StretchClipsTheDestinationWithoutMovingThePixels) {
    Surface source = Row({1, 2});
    Surface destination = Row({9, 9, 9});
    // 1 1 2 2 placed one pixel left of the surface.
    StretchBlit(destination, PixelRect{-1, 0, 3, 1}, source, PixelRect{0, 0, 2, 1}, Mirror{},
                KeyMode::kOpaque, key);
    EXPECT_EQ(AllPixels(destination), (std::vector<uint32_t>{1, 2, 2}));
}

TEST_P(Blitter, BlitsOntoTheirOwnSurfaceReadTheSourceAsItWas) {
    // Shifting right by one: a plain left-to-right loop would read pixels it had just written and
    // smear the 1 over the whole row. Column 0 is outside the target and keeps its 1.
    Surface surface = Row({1, 2, 3, 4, 5, 6});
    CopyBlit(surface, 1, 0, surface, PixelRect{0, 0, 5, 1}, KeyMode::kOpaque, key);
    EXPECT_EQ(AllPixels(surface), (std::vector<uint32_t>{1, 1, 2, 3, 4, 5}));
    surface = Row({1, 2, 3, 4, 5, 6});
    // The shift to the left catches the opposite order, where a right-to-left loop would smear the
    // 6. Column 5 is not written and keeps its 6.
    CopyBlit(surface, 0, 0, surface, PixelRect{1, 0, 6, 1}, KeyMode::kSourceKey, key);
    EXPECT_EQ(AllPixels(surface), (std::vector<uint32_t>{2, 3, 4, 5, 6, 6}));
    surface = Row({1, 2, 3, 4, 5, 6});
    // Mirroring in place overlaps from both ends: a simple loop would give 6 5 4 4 5 6, its second
    // half read from the first half's output.
    StretchBlit(surface, PixelRect{0, 0, 6, 1}, surface, PixelRect{0, 0, 6, 1}, Mirror{true, false},
                KeyMode::kOpaque, key);
    EXPECT_EQ(AllPixels(surface), (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));
}

TEST_P(Blitter, FillIsClippedToTheSurface) {
    Surface surface = Row({9, 9, 9, 9});
    // Columns -5 to 1 are cut to 0 and 1, and rows -5 to 4 to the single row 0.
    EXPECT_TRUE(FillBlit(surface, PixelRect{-5, -5, 2, 5}, 7));
    EXPECT_EQ(AllPixels(surface), (std::vector<uint32_t>{7, 7, 9, 9}));
    EXPECT_TRUE(FillBlit(surface, PixelRect{3, 0, 100, 1}, key));
    EXPECT_EQ(AllPixels(surface), (std::vector<uint32_t>{7, 7, 9, key}));
}

TEST_P(Blitter, RotatesAboutTheCentreAnticlockwiseWithoutKey) {
    struct Case {
        int32_t angle;
        std::vector<uint32_t> expected;
    };
    // Angles are in hundredths of a degree. At 9000 the right column 3 6 9 becomes the top row,
    // which is a quarter turn anticlockwise. Negative angles turn the other way, so -9000 equals
    // 27000, and whole turns drop out, so 36000 + 18000 equals 18000.
    const Case cases[] = {
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},     {9000, {3, 6, 9, 2, 5, 8, 1, 4, 7}},
        {-9000, {7, 4, 1, 8, 5, 2, 9, 6, 3}}, {27000, {7, 4, 1, 8, 5, 2, 9, 6, 3}},
        {18000, {9, 8, 7, 6, 5, 4, 3, 2, 1}}, {36000 + 18000, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        Surface source = Square();
        source.Put(1, 1, key);  // drawn like any other pixel
        // The centre pixel stays in place under each of these turns, so the key is expected at
        // index 4 every time.
        std::vector<uint32_t> expected = c.expected;
        expected[4] = key;
        // The target is the inner 3 × 3 of a 5 × 5 surface, which leaves a border to show a pixel
        // drawn outside it; the corner (0, 0) is the one looked at.
        Surface destination = Surface::Create(5, 5, format.bytes_per_pixel);
        EXPECT_TRUE(
            RotateBlit(destination, PixelRect{1, 1, 4, 4}, source, PixelRect{0, 0, 3, 3}, c.angle));
        EXPECT_EQ(PixelsOf(destination, PixelRect{1, 1, 4, 4}), expected) << c.angle;
        EXPECT_EQ(destination.Get(0, 0), 0u);
    }
}

// Three shears turn the corners onto the edges, anticlockwise; the two corners they
// leave bare keep the screen.
TEST_P(Blitter, RotationByAnEighthTurnMovesCornersOntoTheEdges) {
    Surface source = Square();
    Surface destination = Surface::Create(3, 3, format.bytes_per_pixel);
    // The value 99 is not among the source's 1 to 9, so a pixel the rotation does not write can be
    // told from one it does. Pixels 3 and 7 do not appear in the result at all.
    FillBlit(destination, PixelRect{0, 0, 3, 3}, 99);
    RotateBlit(destination, PixelRect{0, 0, 3, 3}, source, PixelRect{0, 0, 3, 3}, 4500);
    EXPECT_EQ(PixelsOf(destination, PixelRect{0, 0, 3, 3}),
              (std::vector<uint32_t>{99, 2, 6, 1, 5, 9, 4, 8, 99}));
}

TEST_P(Blitter, UnturnedRotationScalesLikeTheStretch) {
    std::mt19937 random(3 * GetParam());
    Surface source = Surface::Create(9, 7, format.bytes_per_pixel);
    Scramble(source, key, random);
    for (int trial = 0; trial < 20; ++trial) {
        int32_t width = 1 + static_cast<int32_t>(random() % 20);
        int32_t height = 1 + static_cast<int32_t>(random() % 20);
        // The target starts two columns left of the surface and can run past its right and bottom
        // edges at 16, so the two functions must also agree on clipping. At widths 1 and 2 it lies
        // wholly outside and both surfaces stay as they were.
        PixelRect to{-2, 1, width - 2, height + 1};
        PixelRect from{1, 2, 9, 6};
        Surface stretched = Surface::Create(16, 16, format.bytes_per_pixel);
        Surface turned = stretched;
        StretchBlit(stretched, to, source, from, Mirror{}, KeyMode::kOpaque, key);
        RotateBlit(turned, to, source, from, 0);
        ASSERT_EQ(turned.pixels, stretched.pixels) << width << " x " << height;
        // A half turn equals mirroring both ways. Drawing over the earlier result is sound,
        // because the assertion above has shown both surfaces to be identical.
        StretchBlit(stretched, to, source, from, Mirror{true, true}, KeyMode::kOpaque, key);
        RotateBlit(turned, to, source, from, 18000);
        ASSERT_EQ(turned.pixels, stretched.pixels) << width << " x " << height << " half turn";
    }
}

TEST_P(Blitter, KeyedCopyGivesTheSameBytesAtEveryLevel) {
    // The comparison below asks for kAvx2 by name, so it runs only where detection reports more
    // than kPortable.
    if (DetectSimdLevel() == SimdLevel::kPortable) {
        GTEST_SKIP() << "no vector unit to compare";
    }
    std::mt19937 random(7 * GetParam());
    for (int trial = 0; trial < 40; ++trial) {
        int32_t width = 1 + static_cast<int32_t>(random() % 70);
        int32_t height = 1 + static_cast<int32_t>(random() % 4);
        // The three extra columns make the copy start 6, 9 or 12 bytes into each row, not at its
        // beginning. Widths from 1 to 70 include rows too short for a 32-byte register as well as
        // rows with pixels left over after the last full one.
        Surface source = Surface::Create(width + 3, height, format.bytes_per_pixel);
        Scramble(source, key, random);
        Surface portable = Surface::Create(width, height, format.bytes_per_pixel);
        Scramble(portable, key, random);
        // Copied after the scramble: keyed pixels keep what the destination held, so both must
        // start with the same contents.
        Surface vector = portable;
        PixelRect rect{3, 0, width + 3, height};
        CopyBlit(portable, 0, 0, source, rect, KeyMode::kSourceKey, key, SimdLevel::kPortable);
        CopyBlit(vector, 0, 0, source, rect, KeyMode::kSourceKey, key, SimdLevel::kAvx2);
        ASSERT_EQ(vector.pixels, portable.pixels) << width << " x " << height;
    }
}

// Zooming in and mirroring take the vector shuffles, zooming out the pixel-by-pixel
// path; every one must give the portable bytes.
TEST_P(Blitter, StretchGivesTheSameBytesAtEveryLevel) {
    if (DetectSimdLevel() == SimdLevel::kPortable) {
        GTEST_SKIP() << "no vector unit to compare";
    }
    std::mt19937 random(11 * GetParam());
    for (int trial = 0; trial < 200; ++trial) {
        int32_t source_width = 1 + static_cast<int32_t>(random() % 60);
        int32_t source_height = 1 + static_cast<int32_t>(random() % 5);
        Surface source = Surface::Create(source_width + 2, source_height, format.bytes_per_pixel);
        Scramble(source, key, random);
        int32_t width = 1 + static_cast<int32_t>(random() % 90);
        int32_t height = 1 + static_cast<int32_t>(random() % 7);
        // Equal widths would seldom come up by chance, so every fourth trial forces them.
        if (trial % 4 == 0) {
            width = source_width;  // mirrored copies
        }
        PixelRect from{2, 0, source_width + 2, source_height};
        // The left edge lies between -3 and 3, and widths up to 90 can pass the 80 columns of the
        // destination, so clipping is met on both sides. The right edge is set afterwards because
        // it depends on the random left one.
        PixelRect to{static_cast<int32_t>(random() % 7) - 3, 0, 0, height};
        to.right = to.left + width;
        Mirror mirror{random() % 2 == 0, random() % 2 == 0};
        KeyMode mode = random() % 2 == 0 ? KeyMode::kSourceKey : KeyMode::kOpaque;
        Surface portable = Surface::Create(80, height, format.bytes_per_pixel);
        Scramble(portable, key, random);
        Surface vector = portable;
        ASSERT_TRUE(
            StretchBlit(portable, to, source, from, mirror, mode, key, SimdLevel::kPortable));
        ASSERT_TRUE(StretchBlit(vector, to, source, from, mirror, mode, key, SimdLevel::kAvx2));
        ASSERT_EQ(vector.pixels, portable.pixels)
            << source_width << " to " << width << (mirror.left_right ? " mirrored" : "");
    }
}

// The depth becomes part of the test name, such as 24bit, so a failure tells which format broke.
// Parameter names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Depths, Blitter, testing::Values(16, 24, 32),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bit";
                         });

}  // namespace
}  // namespace vornu::test
