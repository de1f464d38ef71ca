/*
 * Checks creating, releasing and filling a Bitmap, with the fills repeated at 16, 24 and 32 bits
 * per pixel. The creation tests look at the result code together with the state left in the
 * Bitmap, because a refused or failed call must not leave a drawable one. The fill tests start
 * from a solid surface and read the pixels back, so clipping and colour conversion both show up as
 * plain pixel values.
 */
#include "graphics/bitmap_operations.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/unit/graphics/pixel_test_support.h"

namespace vornu::test {
namespace {

TEST(CreateBitmap, GivesZeroedSurfaceOfTheDisplaySize) {
    for (int depth : {16, 24, 32}) {
        PixelFormat format = FormatFor(depth);
        Bitmap bitmap;
        ASSERT_EQ(CreateBitmap(bitmap, format, 3, 2, true), BitmapCreateResult::kCreated);
        EXPECT_TRUE(bitmap.drawable());
        EXPECT_EQ(bitmap.width, 3);
        EXPECT_EQ(bitmap.height, 2);
        EXPECT_TRUE(bitmap.in_video_memory);
        EXPECT_EQ(bitmap.surface.bytes_per_pixel, depth / 8);
        EXPECT_EQ(AllPixels(bitmap.surface), std::vector<uint32_t>(6, 0));
    }
}

TEST(CreateBitmap, RecreatingDropsTheMaskButKeepsTheFlag) {
    PixelFormat format = FormatFor(32);
    Bitmap bitmap = SolidBitmap(format, 2, 2, 0x123456);
    // The old size and the new one both hold four pixels, 2 × 2 and 4 × 1, so a leftover mask
    // would still have a fitting length; only the check for emptiness reveals it.
    bitmap.alpha_mask.assign(4, 200);
    bitmap.has_alpha = true;
    ASSERT_EQ(CreateBitmap(bitmap, format, 4, 1, false), BitmapCreateResult::kCreated);
    EXPECT_TRUE(bitmap.alpha_mask.empty());
    EXPECT_TRUE(bitmap.has_alpha);
    EXPECT_FALSE(HasAlphaMask(bitmap));
    EXPECT_EQ(AllPixels(bitmap.surface), std::vector<uint32_t>(4, 0));
}

TEST(CreateBitmap, RefusesSizesBelowOneAndReleasesWhatItHeld) {
    PixelFormat format = FormatFor(16);
    for (auto [width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 4}}) {
        // Each round starts with a surface, so a false has_surface afterwards shows that the
        // refusal released it.
        Bitmap bitmap = SolidBitmap(format, 2, 2, 0x1234);
        EXPECT_EQ(CreateBitmap(bitmap, format, width, height, false), BitmapCreateResult::kRefused);
        EXPECT_FALSE(bitmap.has_surface);
        EXPECT_FALSE(bitmap.drawable());
    }
}

TEST(CreateBitmap, ReportsASizeNoMemoryCanHoldAsExhaustion) {
    Bitmap bitmap;
    // Both sides are positive, so this is no refusal. The pixel count needs 64 bits: in 32 bits,
    // most * most would wrap round to 1 and look easy to allocate.
    int32_t most = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(CreateBitmap(bitmap, FormatFor(32), most, most, false),
              BitmapCreateResult::kOutOfMemory);
    EXPECT_FALSE(bitmap.drawable());
}

TEST(ReleaseBitmap, FreesSurfaceAndMask) {
    PixelFormat format = FormatFor(24);
    Bitmap bitmap = SolidBitmap(format, 2, 2, 1);
    bitmap.alpha_mask.assign(4, 9);
    ReleaseBitmap(bitmap);
    EXPECT_FALSE(bitmap.has_surface);
    EXPECT_TRUE(bitmap.surface.pixels.empty());
    EXPECT_TRUE(bitmap.alpha_mask.empty());
}

struct FillCase {
    int32_t x, y, w, h;
    PixelRect covered;  // on a 30 × 4 Bitmap
};

TEST(FillBitmap, RaisesNegativeCornersAndLowersFarEdges) {
    // The far edge is taken from the corner as given, before it is raised to 0: x = -10 with width
    // 30 ends at column 20, not 30. In the fourth case 28 + 10 and 3 + 10 are lowered to 30 and 4.
    const FillCase cases[] = {
        {-10, 0, 30, 4, {0, 0, 20, 4}},    // columns 0 to 19
        {5, 1, -1, 2, {5, 1, 30, 3}},      // -1: the whole width, from x
        {25, -2, 10, -1, {25, 0, 30, 2}},  // -1 height from y = -2 leaves rows 0 and 1
        {28, 3, 10, 10, {28, 3, 30, 4}},  {30, 0, 5, 4, {0, 0, 0, 0}},  // wholly outside: nothing
        {2, 2, -5, 1, {0, 0, 0, 0}},  // other negative sizes: nothing
    };
    for (int depth : {16, 24, 32}) {
        PixelFormat format = FormatFor(depth);
        for (const FillCase& c : cases) {
            Bitmap bitmap = SolidBitmap(format, 30, 4, 0);
            FillBitmap(bitmap, format, c.x, c.y, c.w, c.h, 0x00FFFFFF);
            uint32_t white = depth == 16 ? 0xFFFF : 0xFFFFFF;
            for (int32_t y = 0; y < 4; ++y) {
                for (int32_t x = 0; x < 30; ++x) {
                    bool inside = x >= c.covered.left && x < c.covered.right &&
                                  y >= c.covered.top && y < c.covered.bottom;
                    ASSERT_EQ(bitmap.surface.Get(x, y), inside ? white : 0u)
                        << depth << " bits, fill " << c.x << "," << c.y << " " << c.w << "x" << c.h
                        << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(FillBitmap, ConvertsTheColourAndTakesMinusOneForTransparent) {
    struct {
        int depth;
        uint32_t red;
        uint32_t transparent;
    } const cases[] = {{16, 0xF800, 0xF81F}, {24, 0xFF0000, 0xFF00FF}, {32, 0xFF0000, 0xFF00FF}};
    for (const auto& c : cases) {
        PixelFormat format = FormatFor(c.depth);
        Bitmap bitmap = SolidBitmap(format, 3, 3, 0);
        FillBitmap(bitmap, format, 0, 0, 1, 1, 0x000000FF);
        EXPECT_EQ(bitmap.surface.Get(0, 0), c.red) << c.depth;
        // All 32 bits set means the transparent pixel, unlike 0x00FFFFFF, which is white. The two
        // -1 sizes cover the whole surface, including the red pixel just drawn.
        FillBitmap(bitmap, format, 0, 0, -1, -1, 0xFFFFFFFF);
        EXPECT_EQ(AllPixels(bitmap.surface), std::vector<uint32_t>(9, c.transparent)) << c.depth;
    }
}

}  // namespace
}  // namespace vornu::test
