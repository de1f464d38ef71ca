#include "effects/draw_piece.h"

#include <algorithm>

#include "effects/alpha_masked_blit.h"
#include "graphics/keyed_copy.h"

namespace vornu {

void DrawPiece(const EffectCanvas& canvas, PieceRect source, int64_t x, int64_t y) {
    // What lies outside the picture is never drawn, and the rest stays in its place.
    if (source.left < 0) {
        x -= source.left;
        source.left = 0;
    }
    if (source.top < 0) {
        y -= source.top;
        source.top = 0;
    }
    source.right = std::min<int64_t>(source.right, canvas.w);
    source.bottom = std::min<int64_t>(source.bottom, canvas.h);
    if (source.empty()) {
        return;
    }
    PieceRect destination{x, y, x + (source.right - source.left), y + (source.bottom - source.top)};
    CutToVisible(destination, source, canvas.visible);
    PixelRect to;
    PixelRect from;
    if (!ToPixelRect(destination, to) || !ToPixelRect(source, from)) {
        return;
    }
    if (canvas.masked) {
        AlphaMaskedBlit(canvas.format, canvas.back_buffer, to, canvas.bitmap.surface, from,
                        canvas.bitmap.surface.width, canvas.bitmap.alpha_mask, canvas.work_on_copy,
                        canvas.bitmap.in_video_memory, canvas.level);
    } else {
        // Both rectangles lie inside their surfaces by now, and a picture is never the
        // back buffer: the keyed copy itself, without the blit's checks, since the
        // wave and the wipes draw a piece per row.
        const Surface& source = canvas.bitmap.surface;
        Surface& back = canvas.back_buffer;
        KeyedCopyRows(back.At(to.left, to.top), back.pitch, source.At(from.left, from.top),
                      source.pitch, static_cast<int32_t>(to.width()),
                      static_cast<int32_t>(to.height()), source.bytes_per_pixel,
                      canvas.format.transparent_pixel, canvas.level);
    }
}

void DrawInPlace(const EffectCanvas& canvas, const PieceRect& source) {
    DrawPiece(canvas, source, int64_t{canvas.x} + source.left, int64_t{canvas.y} + source.top);
}

void DrawPiece(Runtime& runtime, const ImageRecord& image, const PieceRect& source, int64_t x,
               int64_t y) {
    if (std::optional<EffectCanvas> canvas = MakeEffectCanvas(runtime, image, DetectSimdLevel())) {
        DrawPiece(*canvas, source, x, y);
    }
}

}  // namespace vornu
