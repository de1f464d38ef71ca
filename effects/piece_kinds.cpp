// Effects that place pieces of the picture: the wave, the wrap scroll, the iris,
// the diagonal and ragged wipes, the shake and the splits.
#include <algorithm>
#include <cmath>

#include "effects/draw_piece.h"
#include "effects/effect_kinds.h"
#include "input/random_below.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

// cos((phase + r) × 3.141592 / half period) × amplitude, truncated. A half period of
// 0 has no wave to follow: the rows stay in place instead of taking an undefined
// offset.
int32_t WaveOffset(int32_t phase_plus_row, int32_t half_period, int32_t amplitude) {
    if (half_period == 0) {
        return 0;
    }
    double angle = static_cast<double>(phase_plus_row) * 3.141592 / half_period;
    double offset = std::trunc(std::cos(angle) * amplitude);
    return std::isfinite(offset) ? static_cast<int32_t>(offset) : 0;
}

}  // namespace

void DrawWave(const EffectCanvas& canvas, const ImageEffect& effect) {
    const int32_t amplitude = effect.p[3];
    const int32_t half_period = effect.p[4];
    const int32_t s = effect.p[5];
    for (int32_t r = 0; r < canvas.h; ++r) {
        int32_t offset = WaveOffset(Wrap32(U32(s) + U32(r)), half_period, amplitude);
        DrawPiece(canvas, PieceRect{0, r, canvas.w, r + 1}, Wrap32(U32(canvas.x) + U32(offset)),
                  int64_t{canvas.y} + r);
    }
}

void DrawWrapScroll(const EffectCanvas& canvas, const ImageEffect& effect) {
    const int32_t dx = effect.p[0];
    const int32_t dy = effect.p[1];
    const int32_t split_x = Wrap32(U32(canvas.w) - U32(dx));
    const int32_t split_y = Wrap32(U32(canvas.h) - U32(dy));
    const int32_t moved_x = Wrap32(U32(canvas.x) + U32(dx));
    const int32_t moved_y = Wrap32(U32(canvas.y) + U32(dy));
    DrawPiece(canvas, PieceRect{0, 0, split_x, split_y}, moved_x, moved_y);
    DrawPiece(canvas, PieceRect{split_x, 0, canvas.w, split_y}, canvas.x, moved_y);
    DrawPiece(canvas, PieceRect{0, split_y, split_x, canvas.h}, moved_x, canvas.y);
    DrawPiece(canvas, PieceRect{split_x, split_y, canvas.w, canvas.h}, canvas.x, canvas.y);
}

void DrawIris(const EffectCanvas& canvas, const ImageEffect& effect) {
    const int64_t radius = effect.p[5];
    const int64_t cx = effect.p[3];
    const int64_t cy = effect.p[4];
    if (radius <= 0) {
        return;
    }
    // Rows j of the disc, 0 to 2R - 1, are picture rows cy - R + j; only those inside
    // the picture can show. The half width comes from j (2R - j) = R² - (R - j)²,
    // computed wide so that a large radius cannot overflow it.
    const int64_t first = std::max<int64_t>(0, radius - cy);
    const int64_t last = std::min<int64_t>(2 * radius, canvas.h - cy + radius);
    for (int64_t j = first; j < last; ++j) {
        int64_t row = cy - radius + j;
        int64_t q = static_cast<int64_t>(std::sqrt(static_cast<double>(j * (2 * radius - j))));
        int64_t left = std::max<int64_t>(cx - q, 0);
        int64_t right = std::min<int64_t>(cx + q, canvas.w);
        DrawInPlace(canvas, PieceRect{left, row, right, row + 1});
    }
}

void DrawDiagonalWipe(const EffectCanvas& canvas, const ImageEffect& effect, bool from_bottom) {
    const int64_t s = effect.p[5];
    const bool from_left = effect.p[2] >= 0;
    const int64_t rows = std::min<int64_t>(s, canvas.h);
    for (int64_t j = 0; j < rows; ++j) {
        int64_t row = from_bottom ? canvas.h - 1 - j : j;
        int64_t width = s - j;
        PieceRect piece = from_left ? PieceRect{0, row, width, row + 1}
                                    : PieceRect{canvas.w - width, row, canvas.w, row + 1};
        DrawInPlace(canvas, piece);
    }
}

void DrawShake(const EffectCanvas& canvas, const ImageEffect& effect) {
    DrawPiece(canvas, PieceRect{0, 0, canvas.w, canvas.h}, Wrap32(U32(canvas.x) + U32(effect.p[0])),
              Wrap32(U32(canvas.y) + U32(effect.p[1])));
}

void DrawSplit(const EffectCanvas& canvas, const ImageEffect& effect, bool top_bottom) {
    if (top_bottom) {
        const int32_t half = canvas.h / 2;
        DrawPiece(canvas, PieceRect{0, 0, canvas.w, half}, canvas.x, effect.p[0]);
        DrawPiece(canvas, PieceRect{0, half, canvas.w, canvas.h}, canvas.x, effect.p[1]);
    } else {
        const int32_t half = canvas.w / 2;
        DrawPiece(canvas, PieceRect{0, 0, half, canvas.h}, effect.p[0], canvas.y);
        DrawPiece(canvas, PieceRect{half, 0, canvas.w, canvas.h}, effect.p[1], canvas.y);
    }
}

void DrawRaggedWipe(const EffectCanvas& canvas, const ImageEffect& effect) {
    const int32_t speed = effect.p[2];
    const int32_t ragged = effect.p[3];
    const int32_t strip = effect.p[4];
    // Strips without height would never reach the bottom, and no raggedness has no
    // remainder to take: no setup makes either.
    if (strip < 1 || ragged == 0) {
        return;
    }
    const uint32_t travelled = U32(speed) * U32(effect.p[5]);
    const uint32_t w = U32(canvas.w);
    const int64_t modulus = ragged < 0 ? -int64_t{ragged} : int64_t{ragged};
    Runtime& runtime = canvas.runtime;
    for (int64_t r = 0; r < canvas.h; r += strip) {
        uint32_t jitter = static_cast<uint32_t>(
            DrawReseededRandom(runtime.input.random, runtime.clock().Ticks()) % modulus);
        int64_t left = 0;
        int64_t right = 0;
        if (ragged > 0 && speed > 0) {
            right = Wrap32(travelled - U32(ragged) + jitter);
        } else if (ragged > 0 && speed < 0) {
            left = Wrap32(w + travelled + jitter);
            right = canvas.w;
        } else if (ragged < 0 && speed > 0) {
            left = Wrap32(travelled + U32(ragged) + jitter);
            right = canvas.w;
        } else if (ragged < 0 && speed < 0) {
            right = Wrap32(w + travelled + jitter);
        }
        DrawInPlace(canvas, PieceRect{left, r, right, r + strip});
    }
}

}  // namespace vornu
