// Strips that travel: the slides (16 to 19) move every strip the same way, each
// one lagging behind the one before; the combs (22 to 25) move the even strips one
// way and the odd ones the other. Every strip stops at the Image's own position.
#include <algorithm>

#include "effects/draw_piece.h"
#include "effects/effect_kinds.h"

namespace vornu {

namespace {

// The strips of one effect: bands of `size` rows (or columns when vertical, that is
// when the strips move up and down), counted from the start when `size` > 0 and
// from the end otherwise.
struct Strips {
    const EffectCanvas& canvas;
    bool vertical = false;
    int32_t size = 0;
    int64_t count = 0;

    int64_t width() const { return Abs32(size); }
    int64_t length() const { return vertical ? canvas.w : canvas.h; }
    // Strips past the picture draw nothing.
    int64_t drawn() const {
        return width() < 1 ? 0 : std::min<int64_t>(count, CeilDivide(length(), width()));
    }
    int64_t start(int64_t j) const { return size > 0 ? width() * j : length() - width() * (j + 1); }
    // The Image's own position, its extent and the screen's along the direction of travel.
    int32_t own() const { return vertical ? canvas.y : canvas.x; }
    int32_t extent() const { return vertical ? canvas.h : canvas.w; }
    int32_t screen() const { return vertical ? canvas.screen_height : canvas.screen_width; }

    void Draw(int64_t j, int32_t position) const {
        int64_t first = start(j);
        int64_t last = first + width();
        if (vertical) {
            DrawPiece(canvas, PieceRect{first, 0, last, canvas.h}, int64_t{canvas.x} + first,
                      position);
        } else {
            DrawPiece(canvas, PieceRect{0, first, canvas.w, last}, position,
                      int64_t{canvas.y} + first);
        }
    }
};

int32_t AtMost(int32_t value, int32_t limit) {
    return std::min(value, limit);
}
int32_t AtLeast(int32_t value, int32_t limit) {
    return std::max(value, limit);
}

}  // namespace

void DrawSlide(const EffectCanvas& canvas, const ImageEffect& effect, bool vertical,
               bool sliding_in) {
    const Strips strips{canvas, vertical, vertical ? effect.p[3] : effect.p[4], effect.p[1]};
    const int32_t lag = vertical ? effect.p[4] : effect.p[3];
    const int32_t speed = effect.p[2];
    const uint32_t travelled = U32(speed) * U32(effect.p[5]);
    const int32_t own = strips.own();
    for (int64_t j = 0; j < strips.drawn(); ++j) {
        uint32_t lagged = U32(lag) * static_cast<uint32_t>(j);
        int32_t position = 0;
        if (sliding_in) {
            position = speed > 0 ? AtMost(Wrap32(travelled - lagged - U32(strips.extent())), own)
                                 : AtLeast(Wrap32(U32(strips.screen()) + travelled + lagged), own);
        } else {
            position = speed > 0 ? AtLeast(Wrap32(U32(own) + travelled - lagged), own)
                                 : AtMost(Wrap32(U32(own) + travelled + lagged), own);
        }
        strips.Draw(j, position);
    }
}

void DrawComb(const EffectCanvas& canvas, const ImageEffect& effect, bool vertical,
              bool combing_in) {
    const Strips strips{canvas, vertical, effect.p[0], vertical ? effect.p[3] : effect.p[4]};
    const int32_t lag = vertical ? effect.p[4] : effect.p[3];
    const uint32_t travelled = U32(effect.p[2]) * U32(effect.p[5]);
    const uint32_t distance = U32(effect.p[1]);
    const int32_t own = strips.own();
    const uint32_t extent = U32(strips.extent());
    const uint32_t half = U32(strips.extent() / 2);
    for (int64_t j = 0; j < strips.drawn(); ++j) {
        uint32_t lagged = U32(lag) * static_cast<uint32_t>(j);
        bool even = j % 2 == 0;
        int32_t position = 0;
        if (combing_in) {
            position =
                even ? AtMost(Wrap32(U32(own) + travelled - lagged - distance + half - extent), own)
                     : AtLeast(Wrap32(U32(own) + lagged - travelled + half + distance), own);
        } else {
            position = even ? AtLeast(Wrap32(U32(own) + travelled - lagged), own)
                            : AtMost(Wrap32(U32(own) + lagged - travelled), own);
        }
        strips.Draw(j, position);
    }
}

}  // namespace vornu
