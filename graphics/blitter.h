#pragma once

#include <cstdint>

#include "graphics/formats/surface.h"
#include "graphics/pixel_rect.h"
#include "graphics/simd_level.h"

namespace vornu {

// The platform blits, in software over ordinary memory. All of them refuse (draw
// nothing, return false) a source rectangle that is empty or not wholly inside the
// source, surfaces of different pixel sizes, and broken surfaces. The destination is
// clipped as a clipper would: pixels that fall outside it are dropped, the rest land
// exactly where they would have landed on a larger surface. A blit from a surface
// onto itself reads the source as it was before the blit.

enum class KeyMode { kOpaque, kSourceKey };

struct Mirror {
    bool left_right = false;
    bool top_bottom = false;
};

// Unscaled copy of `source_rect` to (x, y); with kSourceKey, source pixels equal to
// `key_pixel` leave the destination unchanged.
bool CopyBlit(Surface& destination, int32_t x, int32_t y, const Surface& source,
              const PixelRect& source_rect, KeyMode key_mode, uint32_t key_pixel,
              SimdLevel level = DetectSimdLevel());

// Nearest-pixel scaling of `source_rect` onto `destination_rect` (each destination
// pixel takes the source pixel under its centre), optionally mirrored; a mirrored
// result is the exact mirror image of the unmirrored one. Equal sizes copy 1:1.
bool StretchBlit(Surface& destination, const PixelRect& destination_rect, const Surface& source,
                 const PixelRect& source_rect, Mirror mirror, KeyMode key_mode, uint32_t key_pixel,
                 SimdLevel level = DetectSimdLevel());

// Sets every pixel of `rect` (clipped to the surface) to `pixel`.
bool FillBlit(Surface& destination, const PixelRect& rect, uint32_t pixel);

// Draws `source_rect` scaled onto `destination_rect` and turned about the centre of
// `destination_rect` by `angle_centidegrees` (positive turns anticlockwise on screen).
// Quarter turns and scaled turns take the source pixel under each destination
// pixel's centre; other unscaled turns are three shears by whole pixels
// (graphics/shear_turn.h). Not keyed: transparent pixels are drawn in the
// transparent colour. Destination pixels without a source pixel keep their value;
// what turns out of the destination rectangle is lost. Sides beyond 2^20 are refused.
bool RotateBlit(Surface& destination, const PixelRect& destination_rect, const Surface& source,
                const PixelRect& source_rect, int32_t angle_centidegrees);

// The same, writing only the destination pixels that also lie inside `clip`: the
// turn stays about the centre of `destination_rect` however much of it is cut.
bool RotateBlit(Surface& destination, const PixelRect& destination_rect, const Surface& source,
                const PixelRect& source_rect, int32_t angle_centidegrees, const PixelRect& clip,
                SimdLevel level = DetectSimdLevel());

}  // namespace vornu
