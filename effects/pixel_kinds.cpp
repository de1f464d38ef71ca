// The pixel effects: fade (5), tint (9), mosaic (20) and blur (27), each on the
// Image's rectangle cut to the visible part of the screen, reading the picture's
// block under it.
#include <algorithm>
#include <climits>

#include "effects/effect_kinds.h"
#include "effects/pixel_kind_kernels.h"

namespace vornu {

namespace {

bool VisiblePixels(const EffectCanvas& canvas, PixelBlock& block, bool with_mask) {
    PixelRect to;
    PixelRect from;
    if (!VisibleBlock(canvas, to, from)) {
        return false;
    }
    const Surface& source = canvas.bitmap.surface;
    block.destination = canvas.back_buffer.At(to.left, to.top);
    block.destination_pitch = canvas.back_buffer.pitch;
    block.source = source.At(from.left, from.top);
    block.source_pitch = source.pitch;
    if (with_mask) {
        block.mask = canvas.bitmap.alpha_mask.data() +
                     static_cast<size_t>(from.top) * static_cast<size_t>(source.width) +
                     static_cast<size_t>(from.left);
        block.mask_pitch = static_cast<size_t>(source.width);
    }
    block.width = static_cast<int32_t>(to.width());
    block.height = static_cast<int32_t>(to.height());
    block.key_pixel = canvas.format.transparent_pixel;
    return true;
}

// p × 256 div 100, in 32 bits.
int32_t WeightOfPercent(int32_t percent) {
    return Wrap32(U32(percent) * 256u) / 100;
}

int32_t Quotient(int32_t a, int32_t b) {
    return a == INT_MIN && b == -1 ? INT_MIN : a / b;
}

}  // namespace

void DrawFade(const EffectCanvas& canvas, const ImageEffect& effect) {
    PixelBlock block;
    if (!VisiblePixels(canvas, block, canvas.masked)) {
        return;
    }
    const int32_t a = WeightOfPercent(effect.p[5]);
    if (canvas.masked) {
        MaskedFadeBlock(block, canvas.format, a, canvas.level);
    } else {
        FadeBlock(block, canvas.format, a, canvas.level);
    }
}

void DrawTint(const EffectCanvas& canvas, const ImageEffect& effect) {
    PixelBlock block;
    if (!VisiblePixels(canvas, block, false)) {
        return;
    }
    const int32_t steps = effect.p[2];
    const int32_t progress = Wrap32(U32(effect.p[5]) * 100u);
    // No steps: no setup makes them, and there is no share of the colour to take.
    int32_t t = 0;
    if (steps > 0) {
        t = std::min(Quotient(progress, steps), 100);
    } else if (steps < 0) {
        t = std::max(Wrap32(100u + U32(Quotient(progress, steps))), 0);
    }
    TintBlock(block, canvas.format, ColorToPixel(canvas.format, U32(effect.p[7])),
              WeightOfPercent(t), canvas.level);
}

void DrawMosaic(const EffectCanvas& canvas, const ImageEffect& effect) {
    PixelBlock block;
    if (!VisiblePixels(canvas, block, false)) {
        return;
    }
    // Blocks below one pixel have no corner to copy: they are drawn one pixel wide.
    const int32_t size = std::max(Wrap32(U32(effect.p[0]) + U32(effect.p[5])), 1);
    MosaicBlock(block, canvas.format.bytes_per_pixel, size, canvas.level);
}

void DrawBlur(const EffectCanvas& canvas) {
    PixelBlock block;
    if (!VisiblePixels(canvas, block, false)) {
        return;
    }
    BlurBlock(block, canvas.format, canvas.level);
}

}  // namespace vornu
