#include "graphics/shear_turn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace vornu::test {
namespace {

// Where the exact turn takes destination pixel (x, y) from, in source pixels.
void ExactSource(const ShearTurn& turn, int32_t angle, int32_t x, int32_t y, double& sx,
                 double& sy) {
    double radians = angle * std::numbers::pi / 18000.0;
    double c = std::cos(radians);
    double s = std::sin(radians);
    double ex = x - (turn.width - 1) / 2.0;
    double ey = y - (turn.height - 1) / 2.0;
    sx = ex * c - ey * s + (turn.width - 1) / 2.0;
    sy = ex * s + ey * c + (turn.height - 1) / 2.0;
}

// Any angle off the quarter turns: each picture pixel is used at most once, lands
// within a pixel and a half of the exact turn, and no pixel well inside the turned
// picture is left bare.
TEST(ShearTurn, IsATurnThatUsesEachPixelOnce) {
    std::mt19937 random(17);
    for (int trial = 0; trial < 300; ++trial) {
        int32_t w = 1 + static_cast<int32_t>(random() % 60);
        int32_t h = 1 + static_cast<int32_t>(random() % 60);
        int32_t angle = static_cast<int32_t>(random() % 72000) - 36000;
        if (angle % 9000 == 0) {
            continue;
        }
        ShearTurn turn = ShearTurn::For(w, h, angle);
        std::vector<int> used(static_cast<size_t>(w * h));
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                int32_t fx = turn.half_turn ? w - 1 - x : x;
                int32_t fy = turn.half_turn ? h - 1 - y : y;
                int32_t sx = 0;
                int32_t sy = 0;
                double ex = 0;
                double ey = 0;
                ExactSource(turn, angle, x, y, ex, ey);
                bool deep = ex >= 2 && ex <= w - 3 && ey >= 2 && ey <= h - 3;
                if (!turn.SourceOf(fx, fy, sx, sy)) {
                    ASSERT_FALSE(deep) << w << " x " << h << " at " << angle << ": " << x << ", "
                                       << y << " left bare";
                    continue;
                }
                ASSERT_LE(std::abs(sx - ex), 1.5) << w << " x " << h << " at " << angle;
                ASSERT_LE(std::abs(sy - ey), 1.5) << w << " x " << h << " at " << angle;
                ASSERT_EQ(++used[static_cast<size_t>(sy * w + sx)], 1)
                    << w << " x " << h << " at " << angle << ": " << sx << ", " << sy;
            }
        }
    }
}

}  // namespace
}  // namespace vornu::test
