// Zooms: the whole picture stretched (nearest pixel) onto a rectangle scaled about
// a point of the picture, keyed by the transparent colour. The alpha mask is not
// used: a masked picture is drawn opaque apart from its transparent pixels.
#include <algorithm>
#include <cmath>

#include "effects/effect_kinds.h"
#include "graphics/blitter.h"

namespace vornu {

namespace {

// A destination and the source drawn into it, cut together.
struct ScaledBlocks {
    PieceRect destination;
    PieceRect source;
};

// n destination pixels of a picture scaled by `scale` % are n × 100 / scale source
// pixels, truncated toward zero.
int64_t SourceCut(int64_t n, int32_t scale) {
    return static_cast<int64_t>(std::trunc(static_cast<double>(n) * 100.0 / scale));
}

void CutTo(ScaledBlocks& blocks, const PieceRect& bounds, int32_t scale_x, int32_t scale_y) {
    PieceRect& to = blocks.destination;
    PieceRect& from = blocks.source;
    if (to.left < bounds.left) {
        from.left += SourceCut(bounds.left - to.left, scale_x);
        to.left = bounds.left;
    }
    if (to.top < bounds.top) {
        from.top += SourceCut(bounds.top - to.top, scale_y);
        to.top = bounds.top;
    }
    if (to.right > bounds.right) {
        from.right -= SourceCut(to.right - bounds.right, scale_x);
        to.right = bounds.right;
    }
    if (to.bottom > bounds.bottom) {
        from.bottom -= SourceCut(to.bottom - bounds.bottom, scale_y);
        to.bottom = bounds.bottom;
    }
}

// One side of the destination: centre ± (part × scale) div 100, in 32 bits.
int32_t ScaledEdge(int32_t position, int32_t centre, int32_t part, int32_t scale, bool before) {
    int32_t scaled = Wrap32(U32(part) * U32(scale)) / 100;
    uint32_t at_centre = U32(position) + U32(centre);
    return Wrap32(before ? at_centre - U32(scaled) : at_centre + U32(scaled));
}

void DrawScaled(const EffectCanvas& canvas, int32_t scale_x, int32_t scale_y, int32_t cx,
                int32_t cy) {
    if (scale_x <= 0 || scale_y <= 0) {
        return;
    }
    const int32_t right_part = Wrap32(U32(canvas.w) - U32(cx));
    const int32_t lower_part = Wrap32(U32(canvas.h) - U32(cy));
    ScaledBlocks blocks;
    blocks.destination = PieceRect{ScaledEdge(canvas.x, cx, cx, scale_x, true),
                                   ScaledEdge(canvas.y, cy, cy, scale_y, true),
                                   ScaledEdge(canvas.x, cx, right_part, scale_x, false),
                                   ScaledEdge(canvas.y, cy, lower_part, scale_y, false)};
    blocks.source = PieceRect{0, 0, canvas.w, canvas.h};
    if (blocks.destination.empty()) {
        return;
    }
    CutTo(blocks, PieceRect{0, 0, canvas.screen_width, canvas.screen_height}, scale_x, scale_y);
    CutTo(blocks, canvas.clip, scale_x, scale_y);
    PixelRect to;
    PixelRect from;
    if (!ToPixelRect(blocks.destination, to) || !ToPixelRect(blocks.source, from)) {
        return;
    }
    StretchBlit(canvas.back_buffer, to, canvas.bitmap.surface, from, Mirror{}, KeyMode::kSourceKey,
                canvas.format.transparent_pixel, canvas.level);
}

// start + speed × s, not beyond `end` in the direction of the speed.
int32_t Limited(int32_t start, int32_t speed, int32_t s, int32_t end) {
    int32_t value = Wrap32(U32(start) + U32(speed) * U32(s));
    if (speed > 0) {
        return std::min(value, end);
    }
    return speed < 0 ? std::max(value, end) : value;
}

}  // namespace

void DrawZoom(const EffectCanvas& canvas, const ImageEffect& effect) {
    const int32_t s = effect.p[5];
    DrawScaled(canvas, Limited(effect.p[0], effect.p[2], s, effect.p[1]),
               Limited(effect.p[3], effect.p[6], s, effect.p[4]), canvas.w / 2, canvas.h / 2);
}

void DrawZoomAboutPoint(const EffectCanvas& canvas, const ImageEffect& effect) {
    DrawScaled(canvas, effect.p[5], effect.p[5], effect.p[3], effect.p[4]);
}

}  // namespace vornu
