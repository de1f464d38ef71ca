#include <cmath>

#include "effects/draw_piece.h"
#include "tests/unit/effects/effect_test_support.h"

namespace vornu::test {
namespace {

const std::vector<std::string> k4x4 = {"abcd", "efgh", "ijkl", "mnop"};

class ClockWipe : public EffectDrawing {};

// On 4 × 4 the centre is (2, 2). tan 60° = 1.73, so a quadrant's rows (or columns)
// at distance 1 and 2 from the centre reach 1 and 3 pixels.
TEST_P(ClockWipe, SweepsQuadrantByQuadrant) {
    const DrawCase cases[] = {
        {"0 degrees", 32, {0, 0, 1, 0, 0, 0, 0, 0}, {"....", "....", "....", "...."}},
        {"60", 32, {0, 0, 1, 0, 0, 60, 0, 0}, {"..cd", "..g.", "....", "...."}},
        {"150", 32, {0, 0, 1, 0, 0, 150, 0, 0}, {"..cd", "..gh", "...l", "...."}},
        {"240", 32, {0, 0, 1, 0, 0, 240, 0, 0}, {"..cd", "..gh", "..kl", ".nop"}},
        {"330", 32, {0, 0, 1, 0, 0, 330, 0, 0}, {"a.cd", "efgh", "ijkl", "mnop"}},
        // A hiding wipe is set up at 360 and drawn there first: nothing is missing.
        {"360", 32, {0, 0, -1, 0, 0, 360, 0, 0}, k4x4},
        {"anticlockwise 60", 33, {0, 0, 1, 0, 0, 60, 0, 0}, {"ab..", ".f..", "....", "...."}},
        {"anticlockwise 150", 33, {0, 0, 1, 0, 0, 150, 0, 0}, {"ab..", "ef..", "i...", "...."}},
        {"anticlockwise 240", 33, {0, 0, 1, 0, 0, 240, 0, 0}, {"ab..", "ef..", "ij..", "mno."}},
        {"anticlockwise 330", 33, {0, 0, 1, 0, 0, 330, 0, 0}, {"ab.d", "efgh", "ijkl", "mnop"}},
        {"anticlockwise 360", 33, {0, 0, -1, 0, 0, 360, 0, 0}, k4x4},
    };
    Screen(4, 4);
    Picture(k4x4);
    for (const DrawCase& c : cases) {
        EXPECT_EQ(Draw(c.kind, c.p), c.shown) << c.what;
    }
}

// The quadrants that the rule gives as one piece per column (kind 32's lower right
// and upper left, their mirror images for kind 33) are drawn as the rows those
// columns make up. With a half-transparent mask a pixel drawn twice, or one
// missed, shows.
TEST_P(ClockWipe, ColumnQuadrantsDrawExactlyTheirColumns) {
    const int32_t w = 37;
    const int32_t h = 23;
    Screen(w + 4, h + 4);
    Picture({"x"}, 2, 2);
    Bitmap& picture = *image.own_bitmap;
    picture = PatternBitmap(format, w, h);
    picture.alpha_mask.assign(static_cast<size_t>(w * h), 128);
    picture.has_alpha = true;
    const int64_t cx = w / 2;
    const int64_t cy = h / 2;
    auto piece = [&](int64_t l, int64_t t, int64_t r, int64_t b) {
        DrawPiece(runtime, image, PieceRect{l, t, r, b}, 2 + l, 2 + t);
    };
    auto tan_of = [](int32_t degrees) { return std::tan(degrees * 0.017453292519444445); };
    for (int32_t kind : {32, 33}) {
        bool mirrored = kind == 33;
        // Column c of the clockwise wipe, and the quadrants left and right of the centre.
        auto column = [&](int64_t c) { return mirrored ? 2 * cx - 1 - c : c; };
        auto leading = [&](int64_t t, int64_t b) {
            mirrored ? piece(0, t, cx, b) : piece(cx, t, w, b);
        };
        auto trailing = [&](int64_t t, int64_t b) {
            mirrored ? piece(cx, t, w, b) : piece(0, t, cx, b);
        };
        for (int32_t theta : {91, 100, 135, 170, 179, 271, 300, 315, 359}) {
            SetEffect(kind, {0, 0, 1, 0, 0, theta, 0, 0});
            Fill(0);
            DrawEffect(runtime, image);
            std::vector<uint32_t> drawn = AllPixels(runtime.display.back_buffer);

            Fill(0);
            leading(0, cy);
            if (theta < 180) {
                double t = tan_of(theta - 90);
                for (int64_t k = 0; k < cx; ++k) {
                    int64_t c = column(cx + k);
                    piece(c, cy, c + 1, cy + static_cast<int64_t>(std::trunc(k * t)));
                }
            } else {
                leading(cy, h);
                trailing(cy, h);
                double t = tan_of(theta - 270);
                for (int64_t k = 0; k < cx; ++k) {
                    int64_t c = column(k);
                    piece(c, cy - static_cast<int64_t>(std::trunc((cx - k) * t)), c + 1, cy);
                }
            }
            EXPECT_EQ(drawn, AllPixels(runtime.display.back_buffer))
                << "kind " << kind << " at " << theta << " degrees";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, ClockWipe, testing::Values(16, 32), DepthName);

}  // namespace
}  // namespace vornu::test
