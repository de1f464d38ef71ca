// Zooms and the rotation, whose resampling is ours: a zoom's destination pixel takes
// the source pixel under its centre, a turn is three shears by whole pixels (exact
// for quarter turns). Checked by whole small screens where that is plain, and by
// corner, edge and centre pixels where it is not.
#include <random>

#include "graphics/blitter.h"
#include "graphics/frame_composition.h"
#include "tests/unit/effects/effect_test_support.h"

namespace vornu::test {
namespace {

const std::vector<std::string> k4x4 = {"abcd", "efgh", "ijkl", "mnop"};
const std::vector<std::string> k5x5 = {"abcde", "fghij", "klmno", "pqrst", "uvwxy"};

class GeometryKinds : public EffectDrawing {};

TEST_P(GeometryKinds, ZoomsStretchAboutTheirCentre) {
    Screen(8, 8);
    const std::vector<std::string> doubled = {"aabbccdd", "aabbccdd", "eeffgghh", "eeffgghh",
                                              "iijjkkll", "iijjkkll", "mmnnoopp", "mmnnoopp"};
    Picture(k4x4, 2, 2);
    // X = p1 + p3 s, Y = p4 + p7 s: 200 % about (2, 2) covers (0, 0)-(8, 8).
    EXPECT_EQ(Draw(1, {200, 200, 0, 200, 200, 1, 0, 0}), doubled);
    // 50 %: (3, 3)-(5, 5), from the source pixels under the centres, 1 and 3.
    EXPECT_EQ(Draw(1, {50, 50, 0, 50, 50, 1, 0, 0}),
              (std::vector<std::string>{"........", "........", "........", "...fh...", "...np...",
                                        "........", "........", "........"}));
    // 34 scales about a point of its own: 200 % about the corner grows right and down.
    Picture(k4x4, 0, 0);
    EXPECT_EQ(Draw(34, {0, 0, 0, 0, 0, 200, 0, 0}), doubled);
}

TEST_P(GeometryKinds, ZoomsStopAtTheirEndScaleAndAScaleOf0DrawsNothing) {
    Screen(6, 4);
    Picture({"ab~d", "efgh"}, 1, 1);
    // 50 + 100 × 1 = 150, held at the end scale 100: the keyed copy.
    EXPECT_EQ(Draw(1, {50, 100, 100, 100, 100, 1, 0, 0}),
              (std::vector<std::string>{"......", ".ab.d.", ".efgh.", "......"}));
    EXPECT_EQ(Draw(1, {0, 100, 0, 100, 100, 1, 0, 0}),
              (std::vector<std::string>{"......", "......", "......", "......"}));
    EXPECT_EQ(Draw(34, {0, 0, 0, 1, 1, 0, 0, 0}),
              (std::vector<std::string>{"......", "......", "......", "......"}));
}

TEST_P(GeometryKinds, ZoomsCutTheSourceOnceForTheScreenAndOnceForTheClipRectangle) {
    Screen(10, 1);
    Picture({"abcd"}, 0, 0);
    image.clip_left = 2;
    // 300 % about column 2: (-4, 8). The screen cuts 4 (4 × 100 / 300 = 1 source
    // column), the clip rectangle 2 more (0 columns): b, c, d over columns 2 to 7.
    EXPECT_EQ(Draw(1, {300, 300, 0, 100, 100, 1, 0, 0}), (std::vector<std::string>{"..bbccdd.."}));
    image.clip_left = 0;
    Picture(k4x4, 0, 0);
    Screen(8, 8);
    // Half off the top left: 200 % over (-2, -2)-(6, 6) shows source rows and
    // columns 1 to 3.
    EXPECT_EQ(Draw(1, {200, 200, 0, 200, 200, 1, 0, 0}),
              (std::vector<std::string>{"ffgghh..", "ffgghh..", "jjkkll..", "jjkkll..", "nnoopp..",
                                        "nnoopp..", "........", "........"}));
}

TEST_P(GeometryKinds, ZoomsAndRotationIgnoreTheMask) {
    Screen(2, 1);
    Picture({"ab"});
    Mask({"00"});
    EXPECT_EQ(Draw(1, {100, 100, 0, 100, 100, 0, 0, 0}), (std::vector<std::string>{"ab"}));
    EXPECT_EQ(Draw(35, {0, 0, 0, 0, 0, 18000, 0, 0}), (std::vector<std::string>{"ba"}));
}

TEST_P(GeometryKinds, RotationTurnsAnticlockwiseAndDrawsTransparentPixels) {
    Screen(5, 5);
    Picture({"abc", "d~f", "ghi"}, 1, 1);
    const DrawCase cases[] = {
        {"0", 35, {0, 0, 0, 0, 0, 0, 0, 0}, {".....", ".abc.", ".d~f.", ".ghi.", "....."}},
        {"90", 35, {0, 0, 0, 0, 0, 9000, 0, 0}, {".....", ".cfi.", ".b~h.", ".adg.", "....."}},
        {"180", 35, {0, 0, 0, 0, 0, 18000, 0, 0}, {".....", ".ihg.", ".f~d.", ".cba.", "....."}},
        {"270", 35, {0, 0, 0, 0, 0, 27000, 0, 0}, {".....", ".gda.", ".h~b.", ".ifc.", "....."}},
    };
    for (const DrawCase& c : cases) {
        EXPECT_EQ(Draw(c.kind, c.p), c.shown) << c.what;
    }
}

TEST_P(GeometryKinds, RotationByAnEighthTurn) {
    Screen(5, 5);
    Picture(k5x5);
    std::vector<std::string> shown = Draw(35, {0, 0, 0, 0, 0, 4500, 0, 0});
    EXPECT_EQ(shown[2][2], 'm');  // the centre stays
    EXPECT_EQ(shown[0][2], 'i');  // the top edge shows what lay up and right
    EXPECT_EQ(shown[2][0], 'f');  // up and left, within a pixel of the exact turn
    EXPECT_EQ(shown[2][4], 't');
    EXPECT_EQ(shown[4][2], 'q');
    for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {0, 4}, {4, 4}}) {
        EXPECT_EQ(shown[y][x], '.') << "corner " << x << ", " << y << " has no source";
    }
}

TEST_P(GeometryKinds, RotationCutByTheScreenOrTheClipTurnsAboutTheWholePicture) {
    Screen(5, 5);
    Picture({"abc", "def", "ghi"}, -1, 1);
    EXPECT_EQ(Draw(35, {0, 0, 0, 0, 0, 9000, 0, 0}),
              (std::vector<std::string>{".....", "fi...", "eh...", "dg...", "....."}));
    image.x = 1;
    image.clip_top = 2;
    image.clip_right = 3;
    EXPECT_EQ(Draw(35, {0, 0, 0, 0, 0, 9000, 0, 0}),
              (std::vector<std::string>{".....", ".....", ".be..", ".ad..", "....."}));
}

TEST_P(GeometryKinds, OnlyTheLeftRightMirrorDrawsThroughTheMask) {
    Screen(4, 2);
    Picture({"abcd", "efgh"});
    Mask({"9090", "0099"});
    EXPECT_EQ(Draw(14, {}), (std::vector<std::string>{".c.a", "hg.."}));
    EXPECT_EQ(Draw(13, {}), (std::vector<std::string>{"hgfe", "dcba"}));
    EXPECT_EQ(Draw(15, {}), (std::vector<std::string>{"efgh", "abcd"}));
}

// Kind 14 on a masked picture is the masked blit of the mirror image, half-clear
// mask values and all, also where the screen cuts it.
TEST_P(GeometryKinds, TheMaskedMirrorIsTheMaskedBlitOfTheMirrorImage) {
    std::mt19937 random(static_cast<uint32_t>(5 * GetParam()));
    Screen(30, 6);
    Picture({"x"});
    Bitmap& picture = *image.own_bitmap;
    picture = PatternBitmap(format, 23, 5);
    picture.has_alpha = true;
    picture.alpha_mask.resize(23 * 5);
    for (uint8_t& m : picture.alpha_mask) {
        m = static_cast<uint8_t>(random() % 3 == 0 ? 255 : random());
    }
    Bitmap mirrored = picture;
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 23; ++x) {
            mirrored.surface.Put(x, y, picture.surface.Get(22 - x, y));
            mirrored.alpha_mask[static_cast<size_t>(y * 23 + x)] =
                picture.alpha_mask[static_cast<size_t>(y * 23 + 22 - x)];
        }
    }
    ImageRecord plain = image;
    plain.SetOwnBitmap(std::make_shared<Bitmap>(mirrored));
    for (int32_t x : {3, -7, 15}) {
        image.x = plain.x = x;
        image.y = plain.y = x > 10 ? 2 : 0;
        Surface background = PatternBitmap(format, 30, 6).surface;
        runtime.display.back_buffer = background;
        DrawRecordPlain(runtime, plain);
        Surface expected = runtime.display.back_buffer;
        runtime.display.back_buffer = background;
        image.effect.kind = 14;
        DrawEffect(runtime, image);
        EXPECT_EQ(runtime.display.back_buffer.pixels, expected.pixels) << "at " << x;
    }
}

// The vector turns against the portable one, on random pictures, angles and clips:
// pictures wider and taller than the vector strips and row bands, angles near the
// quarter turns where the column shear reaches furthest, and angles 0 and 180
// degrees, which read the source's very last pixel.
TEST_P(GeometryKinds, RotationGivesTheSameBytesAtEveryLevel) {
    if (DetectSimdLevel() == SimdLevel::kPortable) {
        GTEST_SKIP() << "no vector unit to compare";
    }
    const int32_t near_quarters[] = {1, 8999, 9001, 17999, 18001, 26999, -1, -8999, -17999};
    std::mt19937 random(static_cast<uint32_t>(GetParam()));
    for (int trial = 0; trial < 120; ++trial) {
        bool large = trial % 3 == 0;
        int32_t w = 1 + static_cast<int32_t>(random() % (large ? 150 : 40));
        int32_t h = 1 + static_cast<int32_t>(random() % (large ? 140 : 30));
        Surface source = Surface::Create(w, h, format.bytes_per_pixel);
        Scramble(source, format.transparent_pixel, random);
        int32_t angle = trial < 4    ? (trial % 2) * 18000
                        : trial < 13 ? near_quarters[trial - 4]
                                     : static_cast<int32_t>(random() % 72000) - 36000;
        PixelRect to{static_cast<int32_t>(random() % 9) - 4, static_cast<int32_t>(random() % 9) - 4,
                     0, 0};
        to.right = to.left + w;
        to.bottom = to.top + h;
        PixelRect clip{static_cast<int32_t>(random() % 5), static_cast<int32_t>(random() % 5),
                       static_cast<int32_t>(w - 8 + random() % 12),
                       static_cast<int32_t>(h - 8 + random() % 12)};
        Surface portable = Surface::Create(w + 4, h + 4, format.bytes_per_pixel);
        Scramble(portable, format.transparent_pixel, random);
        PixelRect all{0, 0, w, h};
        Surface expected = portable;
        ASSERT_TRUE(RotateBlit(expected, to, source, all, angle, clip, SimdLevel::kPortable));
        for (SimdLevel level : {SimdLevel::kAvx2, SimdLevel::kAvx512}) {
            Surface vector = portable;
            ASSERT_TRUE(RotateBlit(vector, to, source, all, angle, clip, level));
            ASSERT_EQ(vector.pixels, expected.pixels)
                << w << " x " << h << " at " << angle << ", level " << static_cast<int>(level);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, GeometryKinds, testing::Values(16, 24, 32), DepthName);

}  // namespace
}  // namespace vornu::test
