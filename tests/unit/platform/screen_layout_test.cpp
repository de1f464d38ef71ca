#include "platform/portable/screen_layout.h"

#include <gtest/gtest.h>

#include <array>

namespace vornu::test {
namespace {

TEST(ScreenLayout, PlacesTheGameScreenCentredSharpOrSmooth) {
    struct Case {
        int32_t game_width, game_height, area_width, area_height;
        bool smooth;
        LayoutRect expected;
    };
    const Case kCases[] = {
        // Sharp: the largest whole factor, black bars all round.
        {640, 480, 1920, 1080, false, {320, 60, 1280, 960}},
        {320, 240, 1024, 768, false, {32, 24, 960, 720}},
        {640, 480, 640, 480, false, {0, 0, 640, 480}},
        // Smooth: the proportions kept, as large as the area allows.
        {640, 480, 1920, 1080, true, {240, 0, 1440, 1080}},
        {640, 480, 1280, 1024, true, {0, 32, 1280, 960}},
        // A window of exactly three game screens looks the same either way.
        {320, 240, 960, 720, true, {0, 0, 960, 720}},
        // A desktop smaller than the game screen shrinks it, whichever mode.
        {640, 480, 600, 400, false, {33, 0, 533, 400}},
    };
    for (const Case& c : kCases) {
        LayoutRect placed =
            FitGameScreen(c.game_width, c.game_height, c.area_width, c.area_height, c.smooth);
        EXPECT_EQ((std::array{placed.x, placed.y, placed.width, placed.height}),
                  (std::array{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
            << c.game_width << "x" << c.game_height << " in " << c.area_width << "x"
            << c.area_height << (c.smooth ? " smooth" : " sharp");
    }
}

// Three window pixels a game pixel, starting 32 and 24 pixels in. The bars read
// as the pixels beyond the game screen's edges.
TEST(ScreenLayout, PointsMapToGameScreenPixels) {
    const LayoutRect placed{32, 24, 960, 720};
    struct Case {
        int32_t area_x, area_y;
        bool inside;
        int32_t x, y;
    };
    const Case kCases[] = {
        {32, 24, true, 0, 0},       {34, 26, true, 0, 0},       {35, 27, true, 1, 1},
        {991, 743, true, 319, 239}, {992, 100, false, 320, 25}, {31, 100, false, -1, 25},
        {100, 23, false, 22, -1},   {100, 744, false, 22, 240}, {0, 0, false, -11, -8},
    };
    for (const Case& c : kCases) {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_EQ(AreaToGameScreen(placed, 320, 240, c.area_x, c.area_y, x, y), c.inside);
        EXPECT_EQ(x, c.x) << c.area_x << "," << c.area_y;
        EXPECT_EQ(y, c.y) << c.area_x << "," << c.area_y;
    }
}

TEST(ScreenLayout, GamePixelsMapBackToThemselves) {
    const LayoutRect placed{32, 24, 960, 720};
    for (int32_t game : {-5, 0, 1, 160, 319, 320}) {
        int32_t area_x = 0;
        int32_t area_y = 0;
        ASSERT_TRUE(GameScreenToArea(placed, 320, 240, game, game / 2, area_x, area_y));
        int32_t x = 0;
        int32_t y = 0;
        AreaToGameScreen(placed, 320, 240, area_x, area_y, x, y);
        EXPECT_EQ(x, game);
        EXPECT_EQ(y, game / 2);
    }
    int32_t area_x = 0;
    int32_t area_y = 0;
    EXPECT_EQ(GameScreenToArea(placed, 320, 240, 1, 1, area_x, area_y), true);
    EXPECT_EQ(area_x, 32 + 4);  // the middle of window pixels 35 to 37
    EXPECT_FALSE(GameScreenToArea(LayoutRect{}, 320, 240, 1, 1, area_x, area_y));
}

TEST(ScreenLayout, WindowFactorIsCappedToTheDesktop) {
    EXPECT_EQ(CappedWindowFactor(2, 320, 240, 1024, 768), 2);
    EXPECT_EQ(CappedWindowFactor(4, 320, 240, 1024, 768), 3);
    EXPECT_EQ(CappedWindowFactor(3, 640, 480, 1280, 959), 1);  // the height decides
    EXPECT_EQ(CappedWindowFactor(2, 640, 480, 600, 400), 1);   // never below one
}

}  // namespace
}  // namespace vornu::test
