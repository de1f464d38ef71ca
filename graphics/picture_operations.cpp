/*
 * Works out the source and destination rectangles for copying, stretching, placing, cutting and
 * masked drawing, and hands them to the blitters. Copy, stretch and masked draw share one path:
 * build a pair of blocks, clip them against the destination, turn them into pixel rectangles and
 * blit. Placing and cutting derive their rectangles from the two surface sizes instead. A refused
 * operation returns silently, and only the alpha cut also replaces the destination's mask and
 * recorded size.
 */
#include "graphics/picture_operations.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "effects/alpha_masked_blit.h"
#include "graphics/bitmap_operations.h"
#include "graphics/blit_clipping.h"
#include "graphics/blitter.h"

namespace vornu {

namespace {

KeyMode KeyFor(bool transparent) {
    return transparent ? KeyMode::kSourceKey : KeyMode::kOpaque;
}

int64_t Magnitude(int32_t value) {
    // Widened first because -2147483648 has no positive int32_t counterpart.
    return std::abs(int64_t{value});
}

}  // namespace

void CopyPicture(const PixelFormat& format, Bitmap& destination, int32_t x, int32_t y, int32_t w,
                 int32_t h, const Bitmap& source, int32_t sx, int32_t sy, bool transparent) {
    if (!destination.drawable() || !source.drawable()) {
        return;
    }
    // The sign of a size never moves the block: x = 50 with w = -100 still covers columns 50 to
    // 149, and only the Mirror below sees the sign.
    BlitBlocks blocks = SameSizeBlocks(x, y, Magnitude(w), Magnitude(h), sx, sy);
    ClipOneToOne(blocks, destination.surface.width, destination.surface.height);
    PixelRect to;
    PixelRect from;
    if (!ToRects(blocks, to, from)) {
        return;
    }
    StretchBlit(destination.surface, to, source.surface, from, Mirror{w < 0, h < 0},
                KeyFor(transparent), format.transparent_pixel);
}

void StretchPicture(const PixelFormat& format, Bitmap& destination, int32_t x, int32_t y, int32_t w,
                    int32_t h, const Bitmap& source, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                    bool transparent) {
    if (!destination.drawable() || !source.drawable()) {
        return;
    }
    int64_t width = Magnitude(w);
    int64_t height = Magnitude(h);
    int64_t source_width = Magnitude(sw);
    int64_t source_height = Magnitude(sh);
    // An empty block on either side draws nothing; the ratios below need both sizes.
    if (width == 0 || height == 0 || source_width == 0 || source_height == 0) {
        return;
    }
    BlitBlocks blocks{x, y, x + width, y + height, sx, sy, sx + source_width, sy + source_height};
    // Equal sizes take the whole-number clipping, which needs no ratio and so no rounding.
    if (width == source_width && height == source_height) {
        ClipOneToOne(blocks, destination.surface.width, destination.surface.height);
    } else {
        // The ratios are source pixels per destination pixel: 200 columns drawn onto 100 give 2.0,
        // so 10 destination columns stand for 20 source columns.
        ClipScaled(blocks, destination.surface.width, destination.surface.height,
                   static_cast<double>(source_width) / static_cast<double>(width),
                   static_cast<double>(source_height) / static_cast<double>(height));
    }
    PixelRect to;
    PixelRect from;
    if (!ToRects(blocks, to, from)) {
        return;
    }
    // Only the source signs mirror; those of w and h were dropped by Magnitude.
    StretchBlit(destination.surface, to, source.surface, from, Mirror{sw < 0, sh < 0},
                KeyFor(transparent), format.transparent_pixel);
}

void PlaceOrCutPicture(const PixelFormat& format, Bitmap& destination, const Bitmap& source,
                       int32_t x, int32_t y, bool transparent) {
    if (x < 0 || y < 0 || !destination.drawable() || !source.drawable()) {
        return;
    }
    int64_t dw = destination.surface.width;
    int64_t dh = destination.surface.height;
    int64_t sw = source.surface.width;
    int64_t sh = source.surface.height;
    // Here the destination is the larger one; equal sizes go to the branch below. When one picture
    // is wider and the other taller, such as 200 × 50 against 100 × 100, neither branch applies.
    if ((dw > sw && dh >= sh) || (dw == sw && dh > sh)) {
        // A paste running over the far edge is cut back: a source 100 wide at x = 600 in a
        // destination 640 wide keeps 40 columns. An x at or past the edge leaves no width.
        int64_t width = std::min<int64_t>(x + sw, dw) - x;
        int64_t height = std::min<int64_t>(y + sh, dh) - y;
        if (width <= 0 || height <= 0) {
            return;
        }
        CopyBlit(destination.surface, x, y, source.surface,
                 PixelRect{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)},
                 KeyFor(transparent), format.transparent_pixel);
    } else if ((dw < sw && dh <= sh) || (dw == sw && dh <= sh)) {
        // The window is never cut back, as it has to fill the whole destination. With equal sizes
        // only x = 0, y = 0 passes.
        if (x + dw > sw || y + dh > sh) {
            return;  // the window extends past S: refused
        }
        CopyBlit(destination.surface, 0, 0, source.surface,
                 PixelRect{x, y, static_cast<int32_t>(x + dw), static_cast<int32_t>(y + dh)},
                 KeyFor(transparent), format.transparent_pixel);
    }
}

void DrawAlphaPicture(const PixelFormat& format, Bitmap& destination, int32_t x, int32_t y,
                      int32_t w, int32_t h, const Bitmap& source, int32_t sx, int32_t sy) {
    // Negative sizes do not mirror here; they draw nothing.
    if (w <= 0 || h <= 0 || !destination.drawable() || !HasAlphaMask(source)) {
        return;
    }
    BlitBlocks blocks = SameSizeBlocks(x, y, w, h, sx, sy);
    ClipOneToOne(blocks, destination.surface.width, destination.surface.height);
    PixelRect to;
    PixelRect from;
    if (!ToRects(blocks, to, from)) {
        return;
    }
    AlphaMaskedBlit(format, destination.surface, to, source.surface, from, source.surface.width,
                    source.alpha_mask, destination.in_video_memory, source.in_video_memory);
}

void CutAlphaPicture(const PixelFormat& format, Bitmap& destination, const Bitmap& source,
                     int32_t sx, int32_t sy) {
    if (sx < 0 || sy < 0 || !destination.drawable() || !HasAlphaMask(source)) {
        return;
    }
    int32_t dw = destination.surface.width;
    int32_t dh = destination.surface.height;
    int32_t sw = source.surface.width;
    int32_t sh = source.surface.height;
    if (sw < dw || sh < dh) {
        return;
    }
    // A window that extends past S would be refused for the pixels and would read the
    // mask beyond its end: the whole operation is refused instead.
    if (int64_t{sx} + dw > sw || int64_t{sy} + dh > sh) {
        return;
    }
    // The pixels go first, so a refused blit leaves the old mask and size untouched. The sums
    // cannot overflow, as the test above bounds them by the source size.
    if (!CopyBlit(destination.surface, 0, 0, source.surface, PixelRect{sx, sy, sx + dw, sy + dh},
                  KeyMode::kOpaque, format.transparent_pixel)) {
        return;
    }
    // Built apart from the destination's mask, since both references may name the same Bitmap.
    std::vector<uint8_t> mask(static_cast<size_t>(dw) * static_cast<size_t>(dh));
    for (int32_t row = 0; row < dh; ++row) {
        // Rows are sw bytes apart in the source but dw in the new mask, so they are copied singly.
        // With sw = 100, dw = 40, sx = 10 and sy = 5, row 2 copies 40 bytes from offset 710 to
        // offset 80.
        std::memcpy(mask.data() + static_cast<size_t>(row) * static_cast<size_t>(dw),
                    source.alpha_mask.data() +
                        static_cast<size_t>(sy + row) * static_cast<size_t>(sw) +
                        static_cast<size_t>(sx),
                    static_cast<size_t>(dw));
    }
    destination.alpha_mask = std::move(mask);
    destination.width = dw;
    destination.height = dh;
    destination.has_alpha = true;
}

}  // namespace vornu
