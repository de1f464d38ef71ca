#pragma once

#include <cstdint>

namespace vornu {

// A rectangle of the window's drawing area, in its pixels.
struct LayoutRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The largest whole factor n with n × the game screen inside the area; 0 when not
// even one game screen fits.
int32_t LargestWholeFactor(int32_t game_width, int32_t game_height, int32_t area_width,
                           int32_t area_height);

// Where the game screen goes in an area, centred with black bars around it. Sharp:
// the largest whole factor, so every game pixel is a square of equal size; smooth:
// as large as the area allows with the proportions kept. An area smaller than the
// game screen gets it shrunk proportionally either way.
LayoutRect FitGameScreen(int32_t game_width, int32_t game_height, int32_t area_width,
                         int32_t area_height, bool smooth);

// The game-screen pixel under a point of the area; false outside the game screen.
// Points outside it get the pixel they would be under if the game screen went on
// (so the black bar left of it reads negative); (-1, -1) when nothing is placed.
bool AreaToGameScreen(const LayoutRect& placed, int32_t game_width, int32_t game_height,
                      int32_t area_x, int32_t area_y, int32_t& x, int32_t& y);

// The area point over the middle of a game-screen pixel, which maps back to that
// pixel; any pixel, also one outside the game screen. False when nothing is placed.
bool GameScreenToArea(const LayoutRect& placed, int32_t game_width, int32_t game_height, int32_t x,
                      int32_t y, int32_t& area_x, int32_t& area_y);

// The window scale the player asked for, lowered until that many game screens fit
// the room (the desktop's usable area less the window frame); never below 1.
int32_t CappedWindowFactor(int32_t requested, int32_t game_width, int32_t game_height,
                           int32_t room_width, int32_t room_height);

}  // namespace vornu
