/*
 * Checks the numbers behind an effect rather than its pixels: the kind and the block of eight
 * values a setup stores, how one value moves with each step, and whether the effect runs on,
 * freezes or is cleared. Each table row is applied to the same Image over leftover state, then
 * stepped once for every further value the row lists. Step moves an effect and leaves its
 * first-frame flag alone, while AdvanceEffect spends its first call on that flag, which a test of
 * its own covers. The shake's offsets are checked by range and sign instead of by exact value.
 */
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "tests/unit/effects/effect_fixture.h"

namespace vornu::test {
namespace {

using Block = std::array<int32_t, 8>;
// Both kFrozen and kCleared stop EffectRunning; they differ in what is left behind. A frozen
// effect keeps its kind and its last values, a cleared one goes back to kind 0 with a block of
// zeros. The staggered blinds, for instance, end cleared when revealing and frozen when hiding.
enum class End { kRunning, kFrozen, kCleared };

// The meaning of p[5] depends on the kind: in the rows below it counts steps for a zoom (1, 2, 3),
// holds the level for a fade (40, 60, 80) and the angle for a rotation (35900, 35950, 0).
int32_t Progress(const ImageEffect& e) {
    return e.p[5];
}
// Watched where p[0] itself moves, as in the wrap scroll across: 30 a step gives 30, 60 and then
// 90, which wraps at 80 to 10.
int32_t P1(const ImageEffect& e) {
    return e.p[0];
}
// Watched by the upward wrap scroll, where 0 − 25 wraps at 100 to 75.
int32_t P2(const ImageEffect& e) {
    return e.p[1];
}
// The width percentage a growing zoom draws.
int32_t ZoomWidth(const ImageEffect& e) {
    // With 30 a step from 0 the values are 30, 60, 90 and then 120, held at the end scale 100. The
    // block starts with p[5] = 1, so the first value already includes one step.
    return std::min(e.p[0] + e.p[2] * e.p[5], e.p[1]);
}
// The tint percentage drawn; -1 once the effect is gone.
int32_t TintPercent(const ImageEffect& e) {
    if (e.p[2] > 0) {
        // Multiplying before the integer division keeps the fraction: 1 × 100 / 4 is 25, while 1 /
        // 4 would be 0. The fifth step gives 125, held at 100.
        return std::min(100, e.p[5] * 100 / e.p[2]);
    }
    if (e.p[2] < 0) {
        // The divisor is negative here, so the quotient is subtracted: with p[2] = -4 the first
        // step gives 100 − 25 = 75, and the fifth gives -25, held at 0.
        return std::max(0, 100 + e.p[5] * 100 / e.p[2]);
    }
    // Clearing sets p[2] to 0, so this tells a cleared effect from a tint that has faded to 0
    // percent, and keeps 0 from being a divisor.
    return -1;
}

// Builds the long runs of the table. Both ends are included: Count(1, 16, {0}) is 1 to 16 and then
// 0, 17 values and so 16 steps.
std::vector<int32_t> Count(int32_t from, int32_t to, std::vector<int32_t> then) {
    std::vector<int32_t> values;
    for (int32_t v = from; v <= to; ++v) {
        values.push_back(v);
    }
    values.insert(values.end(), then.begin(), then.end());
    return values;
}

// A setup, the block it stores, and what one watched value shows after the setup
// and after each step; the last step ends the effect as `end` says (kRunning: it
// has not ended by then).
struct Case {
    const char* what;
    int16_t setup;
    SetupOperands a;
    int32_t kind;
    // Empty for the shake rows, whose offsets have no single expected value; the shake tests below
    // check them by range.
    std::optional<Block> stored;
    // The first entry is the value right after the setup, so n entries mean n − 1 steps. The
    // effect must still be running before each of those steps.
    std::vector<int32_t> seen;
    End end;
    // The fields from here on have defaults, so a row may stop early; a row that sets x or y must
    // name its watch too, even when it is Progress.
    int32_t (*watch)(const ImageEffect&) = &Progress;
    // Several stored step limits depend on this position: the sliding strips count (40 + 79) div
    // 20 + 1 = 6 and 199 div 20 + 1 = 10, together 16. Changing the default means working those
    // rows out again.
    int32_t x = 40;
    int32_t y = 20;
    int32_t fixed = 1;
};

// clang-format off
const Case kCases[] = {
    {"zoom to 100 %", 301, {0, 100, 30, -1, 0, 0}, 1, Block{0, 100, 30, 0, 100, 1, 30, 0},
     {30, 60, 90, 100, 100}, End::kFrozen, &ZoomWidth},
    {"zoom with its own height", 301, {0, 100, 30, 50, 100, 25}, 1,
     Block{0, 100, 30, 50, 100, 1, 25, 0}, {1, 2, 3, 4, 4}, End::kFrozen},
    {"zoom without speed short of its end", 301, {50, 100, 0, -1, 0, 0}, 1,
     Block{50, 100, 0, 50, 100, 1, 0, 0}, {1, 2, 3}, End::kRunning},
    {"staggered blinds revealing", 302, {30, 10}, 2, Block{4, 30, 10, 0, 0, 1, 7, 0},
     {1, 2, 3, 4, 5, 6, 7, 0}, End::kCleared},
    {"staggered blinds hiding", 302, {-30, 10}, 2, Block{4, -30, 10, 0, 0, 1, 7, 0},
     {1, 2, 3, 4, 5, 6, 7, 7}, End::kFrozen},
    {"staggered columns from the right", 303, {30, -10}, 3, Block{3, 30, -10, 0, 0, 1, 6, 0},
     {1, 2, 3, 4, 5, 6, 0}, End::kCleared},
    {"wave", 304, {5, 10, 4, 0, 0}, 4, Block{0, 0, 4, 5, 10, 0, 0, 0},
     {0, 4, 8, 12, 16, 20, 0}, End::kRunning},
    {"wave dying down", 304, {3, 10, 1, -1, 0}, 4, Block{-1, 0, 1, 3, 10, 0, 0, 0},
     {0, 1, 2, 0}, End::kCleared},
    {"fade in past 100", 305, {40, 100, 20}, 5, Block{40, 100, 20, 0, 0, 40, 0, 0},
     {40, 60, 80, 100, 0}, End::kCleared},
    {"fade in to 90", 305, {40, 90, 20}, 5, Block{40, 90, 20, 0, 0, 40, 0, 0},
     {40, 60, 80, 90}, End::kFrozen},
    {"fade out", 305, {60, 20, -20}, 5, Block{60, 20, -20, 0, 0, 60, 0, 0},
     {60, 40, 20, 20}, End::kFrozen},
    {"fade without speed", 305, {30, 70, 0}, 5, Block{30, 70, 0, 0, 0, 30, 0, 0},
     {30, 30}, End::kFrozen},
    {"fade standing at one level", 305, {50, 50, 0}, 5, Block{50, 50, 0, 0, 0, 50, 0, 0},
     {50, 50}, End::kFrozen},
    {"blinds revealing", 306, {8, 3}, 6, Block{8, 0, 3, 0, 0, 0, 0, 0},
     {0, 3, 6, 0}, End::kCleared},
    {"blinds hiding", 307, {-8, -3}, 7, Block{-8, 0, -3, 0, 0, 0, 0, 0},
     {0, 3, 6, 8}, End::kFrozen},
    {"wrap scroll across", 308, {30, -25}, 8, Block{0, 0, 0, 30, -25, 0, 0, 0},
     {0, 30, 60, 10, 40, 70, 20}, End::kRunning, &P1},
    {"wrap scroll up", 308, {30, -25}, 8, Block{0, 0, 0, 30, -25, 0, 0, 0},
     {0, 75, 50, 25, 0, 75}, End::kRunning, &P2},
    {"tint to the colour", 309, {4, 0x0000FF}, 9, Block{4, 0, 4, 0, 0, 0, 0, 0xFF},
     {0, 25, 50, 75, 100, 100, 100}, End::kFrozen, &TintPercent},
    {"tint back from the colour", 309, {-4, 0x0000FF}, 9, Block{4, 0, -4, 0, 0, 0, 0, 0xFF},
     {100, 75, 50, 25, 0, 0, -1}, End::kCleared, &TintPercent},
    {"iris opening", 310, {10, 40, 15}, 10, Block{10, 40, 15, 40, 50, 10, 0, 0},
     {10, 25, 40, 40}, End::kFrozen},
    {"iris closing", 310, {30, 0, -20}, 10, Block{30, 0, -20, 40, 50, 30, 0, 0},
     {30, 10, 0}, End::kFrozen},
    {"iris without speed", 310, {5, 50, 0}, 10, Block{5, 50, 0, 40, 50, 5, 0, 0},
     {5, 5, 5}, End::kRunning},
    {"iris about a point", 311, {0, 20, 10, 7, 9}, 10, Block{0, 20, 10, 7, 9, 0, 0, 0},
     {0, 10, 20, 20}, End::kFrozen},
    {"diagonal wipe from the right", 312, {-50}, 11, Block{0, 180, -50, 0, 0, 0, 0, 0},
     {0, 50, 100, 150, 0}, End::kCleared},
    {"diagonal wipe from the bottom", 313, {60}, 12, Block{0, 180, 60, 0, 0, 0, 0, 0},
     {0, 60, 120, 180, 0}, End::kCleared},
    {"mirror", 314, {}, 13, Block{}, {0, 0}, End::kFrozen},
    {"mirror left-right", 315, {}, 14, Block{}, {0, 0}, End::kFrozen},
    {"mirror top-bottom", 316, {}, 15, Block{}, {0, 0}, End::kFrozen},
    {"blur", 327, {}, 27, Block{}, {0, 0}, End::kFrozen},
    // 4 strips, E = 200 (to the right edge): (40 + 79) div 20 + 1 + 199 div 20 + 1.
    {"strips slide in", 317, {20, 25, 10}, 16, Block{0, 4, 20, 10, 25, 1, 16, 0},
     Count(1, 16, {0}), End::kCleared},
    {"strips slide out", 318, {-20, -25, 10}, 17, Block{0, 4, -20, 10, -25, 1, 16, 0},
     Count(1, 16, {16}), End::kFrozen},
    // 4 columns, E = 120 (to the bottom edge): (20 + 99) div 10 + 1 + 119 div 10 + 1.
    {"columns slide in", 319, {10, 20, 5}, 18, Block{0, 4, 10, 20, 5, 1, 24, 0},
     Count(1, 24, {0}), End::kCleared},
    {"columns slide out", 320, {-10, -20, 5}, 19, Block{0, 4, -10, -20, 5, 1, 24, 0},
     Count(1, 24, {24}), End::kFrozen},
    {"mosaic growing", 321, {2, 10, 3}, 20, Block{2, 10, 3, 0, 0, 0, 0, 0},
     {0, 3, 6, 8}, End::kFrozen},
    {"mosaic shrinking", 321, {12, 4, -4}, 20, Block{12, 4, -4, 0, 0, 0, 0, 0},
     {0, -4, -8, -8}, End::kFrozen},
    {"tiles growing", 322, {10, 2}, 21, Block{10, 0, 2, 8, 10, 2, 0, 0}, {2, 4, 0}, End::kCleared},
    {"tiles shrinking", 322, {10, -2}, 21, Block{10, 0, -2, 8, 10, -2, 0, 0},
     {-2, -4, -10}, End::kFrozen},
    // The far side is the right one: E = 200, D = 200 + 40.
    {"comb in", 323, {25, 20, 10}, 22, Block{25, 240, 20, 10, 4, 0, 16, 0},
     Count(0, 16, {0}), End::kCleared},
    // The far side is the bottom one: E = 120, D = 120 + 50.
    {"comb in, columns", 324, {-20, 10, 5}, 23,
     Block{-20, 170, 10, 4, 5, 0, 24, 0}, Count(0, 24, {0}), End::kCleared},
    // Near the right edge the far side is the left one: E = 230, D = 230 + 40.
    {"comb out", 325, {25, 20, 10}, 24, Block{25, 270, 20, 10, 4, 0, 18, 0},
     Count(0, 18, {18}), End::kFrozen, &Progress, 230},
    {"comb out, columns", 326, {-20, 10, 5}, 25,
     Block{-20, 180, 10, 4, 5, 0, 25, 0}, Count(0, 25, {25}), End::kFrozen, &Progress, 40, 130},
    {"shake for ten steps", 328, {10, 6, -1}, 28, std::nullopt, Count(0, 9, {0}), End::kCleared},
    {"shake until replaced", 328, {0, 4, 0}, 28, std::nullopt, {0, 0, 0}, End::kRunning},
    // Left of the middle: lower bound 2 × 80 − 320 − 40, upper bound the screen's edge.
    {"halves come together", 329, {60}, 29, Block{-200, 320, 60, -200, 320, 0, 40, 0},
     {-200, -140, -80, -20, 40, 0}, End::kCleared, &P1},
    // Scrolled to x′ = 200, right of the middle: lower bound −(w div 2), upper 2 × 240.
    {"halves part", 329, {-60}, 29, Block{200, 240, -60, -40, 480, 0, 0, 0},
     {200, 140, 80, 20, -40, -100}, End::kFrozen, &P1, 240, 20, 0},
    {"halves part upward", 330, {-30}, 30, Block{20, 70, -30, 240, -150, 0, 0, 0},
     {20, -10, -40, -70, -100, -130, -160}, End::kFrozen, &P1},
    {"halves come together vertically", 330, {50}, 30, Block{-50, 400, 50, 400, -50, 0, 150, 0},
     {-50, 0, 50, 100, 150, 0}, End::kCleared, &P1, 40, 150},
    {"ragged wipe revealing", 331, {10, 30, 20}, 31, Block{0, 0, 30, 10, 20, 0, 0, 0},
     {0, 1, 2, 3, 0}, End::kCleared},
    {"ragged wipe revealing from the right", 331, {10, -30, 20}, 31,
     Block{0, 0, -30, 10, 20, 0, 0, 0}, {0, 1, 2, 3, 0}, End::kCleared},
    {"ragged wipe hiding", 331, {-10, 30, 20}, 31, Block{0, 0, 30, -10, 20, 0, 0, 0},
     {0, 1, 2, 3, 4}, End::kFrozen},
    {"ragged wipe hiding from the right", 331, {-10, -30, 20}, 31,
     Block{0, 0, -30, -10, 20, 0, 0, 0}, {0, 1, 2, 3, 4}, End::kFrozen},
    {"clock wipe revealing", 332, {100}, 32, Block{0, 0, 100, 0, 0, 0, 0, 0},
     {0, 100, 200, 300, 0}, End::kCleared},
    {"clock wipe hiding", 333, {-100}, 33, Block{0, 0, -100, 0, 0, 360, 0, 0},
     {360, 260, 160, 60, -40}, End::kFrozen},
    {"zoom about a point", 334, {10, 20, 50, 100, 25}, 34, Block{50, 100, 25, 10, 20, 50, 0, 0},
     {50, 75, 100}, End::kFrozen},
    {"zoom about a point without speed", 334, {10, 20, 50, 100, 0}, 34,
     Block{50, 100, 0, 10, 20, 50, 0, 0}, {50, 50}, End::kFrozen},
    {"rotation from a negative angle", 335, {-100, 50}, 35, Block{35900, 0, 50, 0, 0, 35900, 0, 0},
     {35900, 35950, 0, 50}, End::kRunning},
    {"rotation backward", 335, {72005, -10}, 35, Block{5, 0, -10, 0, 0, 5, 0, 0},
     {5, 35995, 35985}, End::kRunning},
};
// clang-format on

class EffectSteps : public EffectFixture {};

// Runs each row in the same order: soil the old state, apply the setup, compare the stored block,
// then step and record. A failed ASSERT leaves the whole test, so later rows are not run; a failed
// EXPECT lets the loop go on.
TEST_F(EffectSteps, EachKindStoresItsFieldsAndEndsByItsRule) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        image_.x = c.x;
        image_.y = c.y;
        image_.fixed = c.fixed;
        // Whatever was there before goes: the block is rebuilt from zero.
        image_.effect.kind = 5;
        // A field the setup forgot to write would show up as 77 in the comparison with the stored
        // block.
        image_.effect.p.fill(77);
        // Starting from 0 makes the later check for 1 prove that the setup switched the effect on.
        image_.effect_active = 0;
        ASSERT_TRUE(Apply(c.setup, c.a));
        EXPECT_EQ(image_.effect.kind, c.kind);
        EXPECT_EQ(image_.effect.first_frame, 1);
        EXPECT_EQ(image_.effect_active, 1);
        if (c.stored) {
            EXPECT_EQ(image_.effect.p, *c.stored);
        }
        // Braces make a list of one value; with parentheses a watched 40 would become forty zeros.
        std::vector<int32_t> seen{c.watch(image_.effect)};
        for (size_t i = 1; i < c.seen.size(); ++i) {
            // Catches an effect that ends too soon, which the values alone could miss when the
            // last one repeats, as in {50, 50}. Step 0 in the message means the setup itself.
            ASSERT_TRUE(EffectRunning(image_)) << "ended early, after step " << i - 1;
            Step();
            seen.push_back(c.watch(image_.effect));
        }
        EXPECT_EQ(seen, c.seen);
        switch (c.end) {
            case End::kRunning:
                EXPECT_TRUE(EffectRunning(image_));
                EXPECT_EQ(image_.effect.first_frame, 1);  // only an advancing frame takes it
                break;
            case End::kFrozen:
                EXPECT_FALSE(EffectRunning(image_));
                EXPECT_EQ(image_.effect.kind, c.kind);
                // Steps do not take the flag, so it is still 1 although the effect has stopped.
                EXPECT_EQ(image_.effect.first_frame, 1);
                break;
            case End::kCleared:
                EXPECT_FALSE(EffectRunning(image_));
                EXPECT_EQ(image_.effect.kind, 0);
                EXPECT_EQ(image_.effect.p, Block{});
                // Here the flag is 0 because clearing resets it, not because a frame took it.
                EXPECT_EQ(image_.effect.first_frame, 0);
                break;
        }
    }
}

TEST_F(EffectSteps, TheFirstAdvancingFrameOnlyTakesTheFirstFrameFlag) {
    ASSERT_TRUE(Apply(305, {40, 100, 20}));
    AdvanceEffect(runtime_, image_);
    // The level must still be 40 after this call; only the second call adds the speed of 20.
    EXPECT_EQ(image_.effect.first_frame, 0);
    EXPECT_EQ(image_.effect.p[5], 40);
    AdvanceEffect(runtime_, image_);
    EXPECT_EQ(image_.effect.p[5], 60);
    // A frozen effect is not stepped by frames.
    ASSERT_TRUE(Apply(305, {40, 40, 0}));
    // The first call takes the flag and the second freezes the effect, since its start and end
    // level are both 40. The third call, after the check, must then change nothing.
    AdvanceEffect(runtime_, image_);
    AdvanceEffect(runtime_, image_);
    ASSERT_FALSE(EffectRunning(image_));
    AdvanceEffect(runtime_, image_);
    EXPECT_EQ(image_.effect.kind, 5);
    EXPECT_EQ(image_.effect.p[5], 40);
}

// Offsets flip sides at every change, with magnitudes from 1 to the amplitude − 1.
void ExpectShakeStep(int32_t before, int32_t after, int32_t amplitude, bool& changed) {
    // One axis may keep its offset for a step, so this is no failure; the caller demands that at
    // least one of the two axes moved.
    if (after == before) {
        return;
    }
    changed = true;
    if (before > 0) {
        EXPECT_LE(after, -1);
        // With amplitude 6 an offset of 3 may turn into anything from -5 to -1, never the full -6.
        EXPECT_GE(after, 1 - amplitude);
    } else {
        EXPECT_GE(after, 1);
        EXPECT_LE(after, amplitude - 1);
    }
}

TEST_F(EffectSteps, ShakeShowsTenFramesFlippingSidesAndLeavesTheImageInPlace) {
    ASSERT_TRUE(Apply(328, {10, 6, -1}));
    EXPECT_EQ(image_.effect.p[4], 6);  // a negative vertical amplitude takes the horizontal one
    // The set-up offsets put the Image up and to the left.
    EXPECT_LE(image_.effect.p[0], -1);
    // The setup may reach the full amplitude, -6, which later steps may not.
    EXPECT_GE(image_.effect.p[0], -6);
    EXPECT_LE(image_.effect.p[1], -1);
    EXPECT_GE(image_.effect.p[1], -6);
    // The setup already shows the first frame, so nine steps make ten frames and the tenth step
    // clears the effect.
    int frames = 1;
    while (true) {
        // Both offsets are kept before the step, which overwrites them in place.
        int32_t x = image_.effect.p[0];
        int32_t y = image_.effect.p[1];
        Step();
        // Tested before counting: a cleared block shows no frame, and its zeros would fail the
        // check for flipped sides.
        if (image_.effect.kind == 0) {
            break;
        }
        ++frames;
        bool changed = false;
        ExpectShakeStep(x, image_.effect.p[0], 6, changed);
        ExpectShakeStep(y, image_.effect.p[1], 6, changed);
        EXPECT_TRUE(changed) << "step " << frames - 1;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_FALSE(EffectRunning(image_));
}

TEST_F(EffectSteps, ShakeMovesOnlyTheAxesThatHaveAnAmplitude) {
    // Amplitudes 0 and 5: only the vertical offset moves, up and down in turn.
    ASSERT_TRUE(Apply(328, {0, 0, 5}));
    EXPECT_EQ(image_.effect.p[0], 0);
    for (int i = 0; i < 12; ++i) {
        int32_t y = image_.effect.p[1];
        Step();
        EXPECT_EQ(image_.effect.p[0], 0);
        // With the other axis still, this one has to change sign on every step; it may not stay
        // put as in the test above.
        EXPECT_EQ(image_.effect.p[1] > 0, y < 0);
        EXPECT_LE(std::abs(image_.effect.p[1]), 4);
    }
    // An amplitude of 1 leaves no magnitude to flip to: that axis comes to rest at 0.
    ASSERT_TRUE(Apply(328, {0, 1, 4}));
    EXPECT_EQ(image_.effect.p[0], -1);
    // The step at which the axis comes to rest is left open: each step accepts -1 or 0, and only
    // after thirty must it be 0. The vertical axis, with amplitude 4, may never show 0.
    for (int i = 0; i < 30; ++i) {
        Step();
        EXPECT_TRUE(image_.effect.p[0] == -1 || image_.effect.p[0] == 0);
        EXPECT_NE(image_.effect.p[1], 0);
    }
    EXPECT_EQ(image_.effect.p[0], 0);
}

}  // namespace
}  // namespace vornu::test
