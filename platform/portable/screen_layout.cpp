/*
 * Works out where the scaled game screen sits in a drawing area and maps points both ways between
 * the two. FitGameScreen makes the rectangle; AreaToGameScreen and GameScreenToArea take it
 * together with the game size it was made for, and refuse sizes below 1. No state is kept between
 * calls, so a changed area needs a new rectangle.
 */
#include "platform/portable/screen_layout.h"

#include <algorithm>
#include <climits>

namespace vornu {

int32_t LargestWholeFactor(int32_t game_width, int32_t game_height, int32_t area_width,
                           int32_t area_height) {
    if (game_width < 1 || game_height < 1 || area_width < 1 || area_height < 1) {
        return 0;
    }
    return std::min(area_width / game_width, area_height / game_height);
}

LayoutRect FitGameScreen(int32_t game_width, int32_t game_height, int32_t area_width,
                         int32_t area_height, bool smooth) {
    LayoutRect placed;
    if (game_width < 1 || game_height < 1 || area_width < 1 || area_height < 1) {
        return placed;
    }
    int32_t factor = LargestWholeFactor(game_width, game_height, area_width, area_height);
    // A 640x480 game in a 1920x1080 area has factor 2: sharp gives 1280x960 at (320, 60). Smooth,
    // or a factor of 0, compares proportions by cross-multiplying: 1920 * 480 is more than 1080 *
    // 640, so the height is tighter and the width becomes 1440.
    if (!smooth && factor >= 1) {
        placed.width = game_width * factor;
        placed.height = game_height * factor;
    } else if (static_cast<int64_t>(area_width) * game_height <=
               static_cast<int64_t>(area_height) * game_width) {
        // The width is the tighter side.
        placed.width = area_width;
        placed.height =
            static_cast<int32_t>(static_cast<int64_t>(area_width) * game_height / game_width);
    } else {
        placed.height = area_height;
        placed.width =
            static_cast<int32_t>(static_cast<int64_t>(area_height) * game_width / game_height);
    }
    // Extreme proportions can divide down to 0: a 1000x10 game in a 50x50 area gets height 50 * 10
    // / 1000 = 0, raised to 1.
    placed.width = std::max(placed.width, 1);
    placed.height = std::max(placed.height, 1);
    placed.x = (area_width - placed.width) / 2;
    placed.y = (area_height - placed.height) / 2;
    return placed;
}

namespace {

int64_t FloorDivide(int64_t a, int64_t b) {
    int64_t q = a / b;
    // C++ division rounds toward zero, which would put points just left of or above the game
    // screen on pixel 0. Rounding down gives -1 for -1 / 2.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

bool AreaToGameScreen(const LayoutRect& placed, int32_t game_width, int32_t game_height,
                      int32_t area_x, int32_t area_y, int32_t& x, int32_t& y) {
    x = -1;
    y = -1;
    if (placed.width < 1 || placed.height < 1 || game_width < 1 || game_height < 1) {
        return false;
    }
    int64_t dx = static_cast<int64_t>(area_x) - placed.x;
    int64_t dy = static_cast<int64_t>(area_y) - placed.y;
    x = Saturate(FloorDivide(dx * game_width, placed.width));
    y = Saturate(FloorDivide(dy * game_height, placed.height));
    return dx >= 0 && dy >= 0 && dx < placed.width && dy < placed.height;
}

bool GameScreenToArea(const LayoutRect& placed, int32_t game_width, int32_t game_height, int32_t x,
                      int32_t y, int32_t& area_x, int32_t& area_y) {
    area_x = 0;
    area_y = 0;
    if (placed.width < 1 || placed.height < 1 || game_width < 1 || game_height < 1) {
        return false;
    }
    // Twice the pixel plus one: its middle.
    area_x = Saturate(placed.x + FloorDivide((2 * static_cast<int64_t>(x) + 1) * placed.width,
                                             2 * static_cast<int64_t>(game_width)));
    // With 480 rows drawn 960 high from y = 60, row 10 gives 60 + 21 * 960 / 960 = 81.
    area_y = Saturate(placed.y + FloorDivide((2 * static_cast<int64_t>(y) + 1) * placed.height,
                                             2 * static_cast<int64_t>(game_height)));
    return true;
}

int32_t CappedWindowFactor(int32_t requested, int32_t game_width, int32_t game_height,
                           int32_t room_width, int32_t room_height) {
    int32_t fits = LargestWholeFactor(game_width, game_height, room_width, room_height);
    // The lower bound is applied last, so a room too small for one game screen (fits is 0) still
    // gives 1.
    return std::max(1, std::min(requested, fits));
}

}  // namespace vornu
