// Mirror images (13 both ways, 14 left-right, 15 top-bottom): the whole picture at
// the Image's position, turned over. Whatever the screen or the clip rectangle cuts
// from a side of the mirrored picture comes off the opposite side of the source.
#include <cstring>
#include <vector>

#include "effects/alpha_masked_blit.h"
#include "effects/effect_kinds.h"
#include "graphics/blitter.h"
#include "graphics/reversed_copy.h"

namespace vornu {

namespace {

// The alpha-masked blit's rule with the source read mirrored: each row of the source
// block and of its mask is turned over into a row of its own, then blitted.
void DrawMaskedMirror(const EffectCanvas& canvas, const PixelRect& to, const PixelRect& from,
                      bool left_right, bool top_bottom) {
    const Surface& source = canvas.bitmap.surface;
    const int32_t width = static_cast<int32_t>(to.width());
    const int32_t height = static_cast<int32_t>(to.height());
    Surface row = Surface::Create(width, 1, source.bytes_per_pixel);
    std::vector<uint8_t> mask(static_cast<size_t>(width));
    const PixelRect whole_row{0, 0, width, 1};
    for (int32_t j = 0; j < height; ++j) {
        int32_t source_row = top_bottom ? from.bottom - 1 - j : from.top + j;
        const uint8_t* pixels = source.At(from.left, source_row);
        const uint8_t* mask_row =
            canvas.bitmap.alpha_mask.data() +
            static_cast<size_t>(source_row) * static_cast<size_t>(source.width) +
            static_cast<size_t>(from.left);
        if (left_right) {
            ReversedCopy(row.pixels.data(), pixels, width, source.bytes_per_pixel, canvas.level);
            ReversedCopy(mask.data(), mask_row, width, 1, canvas.level);
        } else {
            std::memcpy(row.pixels.data(), pixels, row.pitch);
            std::memcpy(mask.data(), mask_row, mask.size());
        }
        AlphaMaskedBlit(canvas.format, canvas.back_buffer,
                        PixelRect{to.left, to.top + j, to.right, to.top + j + 1}, row, whole_row,
                        width, mask, canvas.work_on_copy, canvas.bitmap.in_video_memory,
                        canvas.level);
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
        DrawMaskedMirror(canvas, to, from, left_right, top_bottom);
        return;
    }
    StretchBlit(canvas.back_buffer, to, canvas.bitmap.surface, from, Mirror{left_right, top_bottom},
                KeyMode::kSourceKey, canvas.format.transparent_pixel, canvas.level);
}

}  // namespace vornu
