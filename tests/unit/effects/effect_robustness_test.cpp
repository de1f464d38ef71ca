// Effect states that no setup makes (they can come from a save file): each must
// draw in bounded time, without overflow, and only inside the Image's clip rectangle.
#include <climits>
#include <random>

#include "tests/unit/effects/effect_test_support.h"

namespace vornu::test {
namespace {

class EffectRobustness : public EffectDrawing {};

TEST_P(EffectRobustness, ExtremeStatesDrawOnlyInsideTheClipRectangle) {
    const int32_t values[] = {INT_MIN, INT_MIN + 1, -100000, -37,    -1,          0,      1,
                              2,       3,           99,      100000, INT_MAX - 1, INT_MAX};
    std::mt19937 random(static_cast<uint32_t>(GetParam()));
    Screen(12, 10);
    Picture({"abcdefg", "hijklmn", "opqrstu", "vwxyzAB", "CDEFGHI"}, 2, 3);
    Mask({"0123456", "7890123", "4567890", "1234567", "8901234"});
    image.clip_left = 1;
    image.clip_top = 2;
    image.clip_right = 10;
    image.clip_bottom = 9;
    for (int32_t kind = 0; kind <= 36; ++kind) {
        for (int trial = 0; trial < 150; ++trial) {
            std::array<int32_t, 8> p{};
            for (int32_t& value : p) {
                value = values[random() % std::size(values)];
            }
            image.x = trial % 3 == 0 ? values[random() % std::size(values)] : 2;
            image.y = trial % 5 == 0 ? values[random() % std::size(values)] : 3;
            std::vector<std::string> shown = Draw(kind, p);
            for (int32_t y = 0; y < 10; ++y) {
                for (int32_t x = 0; x < 12; ++x) {
                    bool inside = x >= 1 && x < 10 && y >= 2 && y < 9;
                    if (!inside) {
                        ASSERT_EQ(shown[y][x], '.')
                            << "kind " << kind << " drew at " << x << ", " << y;
                    }
                }
            }
        }
    }
}

// Kind 31 takes one fresh random number per strip, from the top, from the
// generator the scripts share.
TEST_P(EffectRobustness, RaggedWipeDrawsOneRandomNumberPerStrip) {
    Screen(6, 4);
    Picture({"abcd", "efgh", "ijkl", "mnop"});
    for (int32_t strip : {1, 3}) {
        RandomCounter expected = runtime.input.random;
        uint32_t tick = runtime.clock().Ticks();
        std::vector<std::string> shown(4, std::string(6, '.'));
        for (int32_t r = 0; r < 4; r += strip) {
            // Revealing 3 with 1 pixel per step at s = 3: columns [0, J).
            int32_t j = DrawReseededRandom(expected, tick) % 3;
            for (int32_t row = r; row < std::min(r + strip, 4); ++row) {
                for (int32_t x = 0; x < j; ++x) {
                    shown[row][x] = "abcdefghijklmnop"[row * 4 + x];
                }
            }
        }
        EXPECT_EQ(Draw(31, {0, 0, 1, 3, strip, 3, 0, 0}), shown);
        EXPECT_EQ(runtime.input.random.counter, expected.counter);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, EffectRobustness, testing::Values(16, 32), DepthName);

}  // namespace
}  // namespace vornu::test
