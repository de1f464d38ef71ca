// Mirror images (13 both ways, 14 left-right, 15 top-bottom): the whole picture at
// the Image's position, turned over. Whatever the screen or the clip rectangle cuts
// from a side of the mirrored picture comes off the opposite side of the source.
#include "effects/alpha_blit_kernels.h"
#include "effects/effect_kinds.h"
#include "graphics/blitter.h"

namespace vornu {

namespace {

// The alpha-masked blit's per-pixel rule, reading the source mirrored.
template <int kBytes>
void MaskedMirrorRows(const EffectCanvas& canvas, const PixelRect& to, const PixelRect& from,
                      bool left_right, bool top_bottom) {
    const Surface& source = canvas.bitmap.surface;
    const uint8_t* mask = canvas.bitmap.alpha_mask.data();
    const size_t mask_pitch = static_cast<size_t>(source.width);
    const uint32_t key = canvas.format.transparent_pixel;
    const int32_t width = static_cast<int32_t>(to.width());
    const int32_t height = static_cast<int32_t>(to.height());
    for (int32_t row = 0; row < height; ++row) {
        int32_t source_row = top_bottom ? from.bottom - 1 - row : from.top + row;
        int32_t first = left_right ? from.right - 1 : from.left;
        int32_t step = left_right ? -1 : 1;
        uint8_t* d = canvas.back_buffer.At(to.left, to.top + row);
        const uint8_t* s = source.At(first, source_row);
        const uint8_t* m =
            mask + static_cast<size_t>(source_row) * mask_pitch + static_cast<size_t>(first);
        for (int32_t column = 0; column < width; ++column) {
            AlphaPixel<kBytes>(d + column * kBytes, s + column * step * kBytes, m[column * step],
                               key, canvas.format);
        }
    }
}

}  // namespace

void DrawMirror(const EffectCanvas& canvas, bool left_right, bool top_bottom, bool use_mask) {
    PixelRect to;
    PixelRect from;
    if (!VisibleBlock(canvas, to, from)) {
        return;
    }
    // VisibleBlock cut the source on the sides the destination lost; mirrored, the
    // same amounts come off the other sides.
    if (left_right) {
        int32_t cut_left = from.left;
        from.left = canvas.w - from.right;
        from.right = canvas.w - cut_left;
    }
    if (top_bottom) {
        int32_t cut_top = from.top;
        from.top = canvas.h - from.bottom;
        from.bottom = canvas.h - cut_top;
    }
    if (use_mask && canvas.masked) {
        switch (canvas.format.bytes_per_pixel) {
            case 2:
                MaskedMirrorRows<2>(canvas, to, from, left_right, top_bottom);
                return;
            case 3:
                MaskedMirrorRows<3>(canvas, to, from, left_right, top_bottom);
                return;
            default:
                MaskedMirrorRows<4>(canvas, to, from, left_right, top_bottom);
                return;
        }
    }
    StretchBlit(canvas.back_buffer, to, canvas.bitmap.surface, from, Mirror{left_right, top_bottom},
                KeyMode::kSourceKey, canvas.format.transparent_pixel, canvas.level);
}

}  // namespace vornu
