#pragma once

#include <cstdint>

#include "graphics/pixel_rect.h"

namespace vornu {

// A destination block and the source block drawn into it, in wide integers so that
// script values near the 32-bit limits cannot overflow while they are clipped.
struct BlitBlocks {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
    int64_t source_left = 0;
    int64_t source_top = 0;
    int64_t source_right = 0;
    int64_t source_bottom = 0;
};

// The destination (x, y, width, height) and the source block of the same size at
// (sx, sy).
BlitBlocks SameSizeBlocks(int64_t x, int64_t y, int64_t width, int64_t height, int64_t sx,
                          int64_t sy);

// 1:1 clipping against a target of `width` × `height`: a raised left or top edge
// moves the source's edge by as much, a lowered right or bottom edge cuts as much
// from the source's.
void ClipOneToOne(BlitBlocks& blocks, int32_t width, int32_t height);

// Clipping that keeps a scale: each cut of the destination moves the matching source
// edge by the cut times the ratio (source size / destination size), truncated
// towards zero.
void ClipScaled(BlitBlocks& blocks, int32_t width, int32_t height, double x_ratio, double y_ratio);

// Both blocks as rectangles; false when either is empty or leaves 32-bit range
// (nothing can be drawn from or into it then).
bool ToRects(const BlitBlocks& blocks, PixelRect& destination, PixelRect& source);

}  // namespace vornu
