// Blinds and tiles: pieces of the picture drawn where they lie, each showing part
// of its band or tile.
#include <algorithm>

#include "effects/draw_piece.h"
#include "effects/effect_kinds.h"

namespace vornu {

namespace {

// Rows [first, last) of the picture, or columns [first, last), in place.
void DrawSpan(const EffectCanvas& canvas, bool columns, int64_t first, int64_t last) {
    if (columns) {
        DrawInPlace(canvas, PieceRect{first, 0, last, canvas.h});
    } else {
        DrawInPlace(canvas, PieceRect{0, first, canvas.w, last});
    }
}

// The part of band [start, end) left visible once it has opened by `open` pixels
// from its leading edge (its start when it leads from the start).
void DrawOpenedBand(const EffectCanvas& canvas, bool columns, int64_t start, int64_t end,
                    int64_t open, bool leading_at_start, bool revealing) {
    if (revealing) {
        leading_at_start ? DrawSpan(canvas, columns, start, start + open)
                         : DrawSpan(canvas, columns, end - open, end);
    } else {
        leading_at_start ? DrawSpan(canvas, columns, start + open, end)
                         : DrawSpan(canvas, columns, start, end - open);
    }
}

int64_t FloorDivide(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t CeilDivideSigned(int64_t a, int64_t b) {
    return -FloorDivide(-a, b);
}

}  // namespace

void DrawStaggeredBlinds(const EffectCanvas& canvas, const ImageEffect& effect, bool columns) {
    const int32_t b = Abs32(effect.p[1]);
    const int32_t speed = Abs32(effect.p[2]);
    const int32_t s = effect.p[5];
    if (b < 1) {
        return;
    }
    const int64_t length = columns ? canvas.w : canvas.h;
    // Bands past the picture draw nothing.
    const int64_t bands = std::min<int64_t>(effect.p[0], CeilDivide(length, b));
    const bool from_start = effect.p[2] > 0;
    const bool revealing = effect.p[1] > 0;
    for (int64_t i = 0; i < bands; ++i) {
        int32_t lag = Wrap32(U32(s) - static_cast<uint32_t>(i));
        int64_t open = std::clamp<int64_t>(Wrap32(U32(speed) * U32(lag)), 0, b);
        int64_t start = from_start ? b * i : length - b * (i + 1);
        DrawOpenedBand(canvas, columns, start, start + b, open, from_start, revealing);
    }
}

void DrawBlinds(const EffectCanvas& canvas, const ImageEffect& effect, bool columns) {
    const int32_t b = Abs32(effect.p[0]);
    if (b < 1) {
        return;
    }
    const int64_t length = columns ? canvas.w : canvas.h;
    const int64_t open = std::clamp<int64_t>(effect.p[5], 0, b);
    const bool revealing = effect.p[0] > 0;
    const bool leading_at_start = effect.p[2] >= 0;
    for (int64_t start = 0; start < length; start += b) {
        DrawOpenedBand(canvas, columns, start, start + b, open, leading_at_start, revealing);
    }
}

void DrawTiles(const EffectCanvas& canvas, const ImageEffect& effect) {
    const int64_t t = effect.p[0];
    const int32_t s = effect.p[5];
    if (t < 1) {
        return;  // no setup makes tiles without a size
    }
    const int32_t margin =
        effect.p[2] > 0 ? Wrap32(U32(effect.p[0] / 2) - U32(s)) : Wrap32(0u - U32(s));
    if (t - 2 * int64_t{margin} <= 0) {
        return;  // every tile is closed
    }
    // Only the tiles that reach into the picture, and none beyond the tiles that
    // cover it: those exist only in states that no setup makes.
    auto range = [&](int64_t count, int64_t length, int64_t& first, int64_t& last) {
        first = std::max<int64_t>(0, FloorDivide(margin, t));
        last = std::min({count, CeilDivide(length, t), CeilDivideSigned(length - margin, t)});
    };
    int64_t first_column = 0;
    int64_t last_column = 0;
    int64_t first_row = 0;
    int64_t last_row = 0;
    range(effect.p[3], canvas.w, first_column, last_column);
    range(effect.p[4], canvas.h, first_row, last_row);
    for (int64_t i = first_column; i < last_column; ++i) {
        for (int64_t j = first_row; j < last_row; ++j) {
            DrawInPlace(canvas, PieceRect{t * i + margin, t * j + margin, t * (i + 1) - margin,
                                          t * (j + 1) - margin});
        }
    }
}

}  // namespace vornu
