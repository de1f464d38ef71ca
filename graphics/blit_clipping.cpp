/*
 * Cuts a destination block to a surface and trims the source block by the matching amount, so that
 * the remaining pixels keep their places. The edges stay in 64 bits while either clipping function
 * works on them, and ToRects then narrows them to 32. Clipping does not test for emptiness: a
 * block wholly outside comes out with its edges crossed, and ToRects is what rejects it.
 */
#include "graphics/blit_clipping.h"

#include <cmath>
#include <limits>

namespace vornu {

namespace {

bool Fits(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

// Held well inside 64 bits: such a cut empties any block that a surface can hold.
int64_t TruncatedProduct(int64_t cut, double ratio) {
    constexpr double kLimit = 4.0e18;
    double product = std::trunc(static_cast<double>(cut) * ratio);
    // NaN fails both comparisons below and would reach the integer cast, which is undefined for
    // it, so it counts as no cut.
    if (std::isnan(product)) {
        return 0;
    }
    if (product > kLimit) {
        return static_cast<int64_t>(kLimit);
    }
    if (product < -kLimit) {
        return -static_cast<int64_t>(kLimit);
    }
    return static_cast<int64_t>(product);
}

}  // namespace

BlitBlocks SameSizeBlocks(int64_t x, int64_t y, int64_t width, int64_t height, int64_t sx,
                          int64_t sy) {
    return BlitBlocks{x, y, x + width, y + height, sx, sy, sx + width, sy + height};
}

void ClipOneToOne(BlitBlocks& blocks, int32_t width, int32_t height) {
    if (blocks.left < 0) {
        // The edge is negative, so subtracting moves the source forward: left = -30 turns
        // source_left 5 into 35. It must happen before left is reset.
        blocks.source_left -= blocks.left;
        blocks.left = 0;
    }
    if (blocks.top < 0) {
        blocks.source_top -= blocks.top;
        blocks.top = 0;
    }
    if (blocks.right > width) {
        blocks.source_right -= blocks.right - width;
        blocks.right = width;
    }
    if (blocks.bottom > height) {
        blocks.source_bottom -= blocks.bottom - height;
        blocks.bottom = height;
    }
}

// The ratios are source pixels per destination pixel, and each cut is truncated toward zero: at
// 0.5, 5 columns over the right edge take 2 off the source.
void ClipScaled(BlitBlocks& blocks, int32_t width, int32_t height, double x_ratio, double y_ratio) {
    if (blocks.left < 0) {
        blocks.source_left -= TruncatedProduct(blocks.left, x_ratio);
        blocks.left = 0;
    }
    if (blocks.top < 0) {
        blocks.source_top -= TruncatedProduct(blocks.top, y_ratio);
        blocks.top = 0;
    }
    if (blocks.right > width) {
        blocks.source_right -= TruncatedProduct(blocks.right - width, x_ratio);
        blocks.right = width;
    }
    if (blocks.bottom > height) {
        blocks.source_bottom -= TruncatedProduct(blocks.bottom - height, y_ratio);
        blocks.bottom = height;
    }
}

// Both rectangles are written only on success; on false the caller's values are untouched. A
// scaled cut can use up the source while some destination remains, so both blocks are tested for
// emptiness.
bool ToRects(const BlitBlocks& blocks, PixelRect& destination, PixelRect& source) {
    if (blocks.right <= blocks.left || blocks.bottom <= blocks.top ||
        blocks.source_right <= blocks.source_left || blocks.source_bottom <= blocks.source_top) {
        return false;
    }
    if (!Fits(blocks.left) || !Fits(blocks.top) || !Fits(blocks.right) || !Fits(blocks.bottom) ||
        !Fits(blocks.source_left) || !Fits(blocks.source_top) || !Fits(blocks.source_right) ||
        !Fits(blocks.source_bottom)) {
        return false;
    }
    destination =
        PixelRect{static_cast<int32_t>(blocks.left), static_cast<int32_t>(blocks.top),
                  static_cast<int32_t>(blocks.right), static_cast<int32_t>(blocks.bottom)};
    source = PixelRect{
        static_cast<int32_t>(blocks.source_left), static_cast<int32_t>(blocks.source_top),
        static_cast<int32_t>(blocks.source_right), static_cast<int32_t>(blocks.source_bottom)};
    return true;
}

}  // namespace vornu
