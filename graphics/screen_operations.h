#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/formats/pixel_format.h"
#include "graphics/formats/surface.h"

namespace vornu {

// The scripts' operations that draw straight onto the back buffer, a surface of
// screen size. S is a Bitmap already resolved from a picture reference; one without
// a surface draws nothing. Colours are 0x00BBGGRR; pixel formulas are unsigned 32-bit.

// Draws the w × h block of S at (sx, sy) at (x, y), 1:1 clipped to the screen: through
// S's mask when it has one, otherwise as a keyed copy.
void ScreenDraw(const PixelFormat& format, Surface& back_buffer, int32_t x, int32_t y, int32_t w,
                int32_t h, const Bitmap& source, int32_t sx, int32_t sy,
                bool hardware_acceleration);

// Scales the |sw| × |sh| block of S at (sx, sy) onto the |w| × |h| block at (x, y),
// keyed, never mirrored; clipping keeps the scale. The mask is not used.
void ScreenStretch(const PixelFormat& format, Surface& back_buffer, int32_t x, int32_t y, int32_t w,
                   int32_t h, const Bitmap& source, int32_t sx, int32_t sy, int32_t sw, int32_t sh);

// A screen-sized window of S at (sx, sy) to the screen's origin; for an S lower than
// the screen and not wider, all of S at (sx, sy) instead. A wider but lower S, and
// negative sx or sy, draw nothing. Keyed; a window extending past S draws nothing.
void ScreenWindow(const PixelFormat& format, Surface& back_buffer, const Bitmap& source, int32_t sx,
                  int32_t sy);

// Fills the rectangle clipped to the screen; colour -1 is plain white here.
void ScreenFill(const PixelFormat& format, Surface& back_buffer, int32_t x, int32_t y, int32_t w,
                int32_t h, uint32_t colour);

// Pulls the non-transparent pixels of (x, y)-(x + w, y + h) towards `colour` by
// `percent`. Not clipped: a rectangle that is not wholly on the screen changes nothing.
void ScreenTint(const PixelFormat& format, Surface& back_buffer, int32_t x, int32_t y, int32_t w,
                int32_t h, uint32_t colour, int32_t percent);

// Blends the w × h block of S at (sx, sy) over the screen at (x, y) by `percent`,
// skipping transparent source pixels; the mask is not used. Not clipped: either
// rectangle not wholly inside its surface changes nothing.
void ScreenBlend(const PixelFormat& format, Surface& back_buffer, int32_t x, int32_t y, int32_t w,
                 int32_t h, const Bitmap& source, int32_t sx, int32_t sy, int32_t percent);

}  // namespace vornu
