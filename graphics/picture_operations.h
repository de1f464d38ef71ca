#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/formats/pixel_format.h"

namespace vornu {

// The scripts' picture-to-picture operations. D is the destination, S the source,
// both already resolved from picture references; they may be the same Bitmap. A
// Bitmap without a surface draws nothing and receives nothing. Colours are 0x00BBGGRR;
// every pixel formula is unsigned 32-bit, so out-of-range percentages wrap as they
// always did.

// Copies an |w| × |h| block from (sx, sy) to (x, y); w < 0 mirrors it left-right,
// h < 0 top-bottom. 1:1 clipping against D; keyed when `transparent`.
void CopyPicture(const PixelFormat& format, Bitmap& destination, int32_t x, int32_t y, int32_t w,
                 int32_t h, const Bitmap& source, int32_t sx, int32_t sy, bool transparent);

// Scales the |sw| × |sh| block at (sx, sy) onto the |w| × |h| block at (x, y);
// sw < 0 mirrors left-right, sh < 0 top-bottom. Clipping keeps the scale.
void StretchPicture(const PixelFormat& format, Bitmap& destination, int32_t x, int32_t y, int32_t w,
                    int32_t h, const Bitmap& source, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                    bool transparent);

// Pastes all of a smaller S into D at (x, y), or fills all of a smaller D with the
// window of S at (x, y); shapes that fit neither way, and negative x or y, do nothing.
void PlaceOrCutPicture(const PixelFormat& format, Bitmap& destination, const Bitmap& source,
                       int32_t x, int32_t y, bool transparent);

// Draws the w × h block of a masked S at (sx, sy) into D at (x, y) through its mask.
void DrawAlphaPicture(const PixelFormat& format, Bitmap& destination, int32_t x, int32_t y,
                      int32_t w, int32_t h, const Bitmap& source, int32_t sx, int32_t sy);

// Fills all of D, pixels and alpha mask, from the D-sized window of a masked S at
// (sx, sy).
void CutAlphaPicture(const PixelFormat& format, Bitmap& destination, const Bitmap& source,
                     int32_t sx, int32_t sy);

// Blends the block of S at (sx, sy) over D at (x, y) by `percent`, through S's mask
// when `use_alpha` and S has one. Transparent source pixels are skipped.
void BlendPicture(const PixelFormat& format, Bitmap& destination, int32_t x, int32_t y, int32_t w,
                  int32_t h, const Bitmap& source, int32_t sx, int32_t sy, int32_t percent,
                  bool use_alpha);

// Pulls the non-transparent pixels of a rectangle of D towards `colour` by `percent`.
// Only the far edges are cut back; a rectangle starting left of or above D changes
// nothing.
void TintPicture(const PixelFormat& format, Bitmap& destination, int32_t x, int32_t y, int32_t w,
                 int32_t h, uint32_t colour, int32_t percent);

// Recolours the non-transparent pixels of a rectangle of D by their brightness: black
// becomes `colour`, brightness lifts it towards white. w or h below 1 mean D's size.
void ColorizePicture(const PixelFormat& format, Bitmap& destination, int32_t x, int32_t y,
                     int32_t w, int32_t h, uint32_t colour);

}  // namespace vornu
