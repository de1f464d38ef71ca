/*
 * Calls the effect setups and steps directly, without a script, and checks which operands are
 * accepted and what a step does to the effect's parameters. Refusals are tested against a fade
 * already under way: GiveRunningFade puts it in place, the setup is tried, and
 * ExpectRunningFadeKept shows that no part of it changed. The table of accepted operands separates
 * setups that need a picture from those that do not. The last tests load parameter blocks by hand
 * or at random to reach states that the setups would refuse.
 */
#include <climits>
#include <random>

#include "tests/unit/effects/effect_fixture.h"

namespace vornu::test {
namespace {

class EffectSetups : public EffectFixture {
protected:
    // A fade part-way through, to see that a refused setup leaves it alone.
    void GiveRunningFade() {
        // Setup 305 needs no picture but at least 16 bits of colour, so call this before lowering
        // the depth.
        ASSERT_TRUE(Apply(305, {10, 90, 5}));
        Step();
        // Step leaves the first-frame flag set, so it is cleared by hand; a refused setup that set
        // it again would then show.
        image_.effect.first_frame = 0;
    }

    void ExpectRunningFadeKept() {
        EXPECT_EQ(image_.effect.kind, 5);
        // The operands sit in p[0] to p[2] and the current level in p[5]: 10 plus one step of 5 is
        // 15.
        EXPECT_EQ(image_.effect.p, (std::array<int32_t, 8>{10, 90, 5, 0, 0, 15, 0, 0}));
        EXPECT_EQ(image_.effect.first_frame, 0);
        EXPECT_EQ(image_.effect_active, 1);
    }
};

struct Refused {
    int16_t setup;
    SetupOperands a;
};

TEST_F(EffectSetups, OperandsThatFailTheChecksChangeNothing) {
    // Not only negative and zero operands are refused: 305 also rejects 101 and a fade from 50 to
    // 50, which has nowhere to go, and 328 rejects two zeros after its first operand.
    const Refused cases[] = {
        {301, {-1, 100, 10}},
        {301, {0, -1, 10}},
        {302, {0, 10}},
        {302, {10, 0}},
        {303, {0, 10}},
        {304, {0, 10}},
        {304, {5, 0}},
        {304, {-1, 5}},
        {305, {-1, 50, 10}},
        {305, {101, 50, 10}},
        {305, {50, -1, 10}},
        {305, {50, 101, 10}},
        {305, {50, 50, 10}},
        {306, {0, 5}},
        {306, {5, 0}},
        {307, {0, 5}},
        {309, {0, 0xFF}},
        {310, {-1, 10, 1}},
        {310, {10, -1, 1}},
        {311, {-1, 10, 1, 5, 5}},
        {312, {0}},
        {313, {0}},
        {317, {0, 10, 5}},
        {317, {10, 0, 5}},
        {317, {10, 10, 0}},
        {318, {10, 10, -1}},
        {319, {10, 10, 0}},
        {320, {0, 10, 5}},
        {321, {0, 1, 1}},
        {321, {1, 0, 1}},
        {321, {1, 1, 0}},
        {322, {0, 5}},
        {322, {-1, 5}},
        {322, {10, 0}},
        {323, {0, 5, 0}},
        {323, {10, 0, 0}},
        {324, {10, -1, 0}},
        {325, {10, 5, -1}},
        {326, {0, 5, 5}},
        {328, {-1, 5, 5}},
        {328, {5, -1, 5}},
        {328, {5, -1, -1}},
        {328, {5, 0, 0}},
        {328, {5, 0, -1}},
        {329, {0}},
        {330, {0}},
        {331, {5, 5, 0}},
        {331, {0, 5, 5}},
        {331, {5, 0, 5}},
        {332, {0}},
        {333, {0}},
        {334, {0, 0, -1, 10, 1}},
        {334, {0, 0, 10, -1, 1}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.setup << " " << c.a[0] << ", " << c.a[1] << ", " << c.a[2]);
        // Set up afresh for each case, so a setup that is wrongly accepted cannot spoil the cases
        // after it.
        GiveRunningFade();
        EXPECT_FALSE(Apply(c.setup, c.a));
        ExpectRunningFadeKept();
    }
}

TEST_F(EffectSetups, PixelKindsNeedSixteenBitsOrMore) {
    for (const Refused& c :
         {Refused{305, {10, 20, 5}}, Refused{309, {4, 0xFF}}, Refused{327, {}}}) {
        SCOPED_TRACE(c.setup);
        GiveRunningFade();
        // Lowered only after the fade is running, because 305 is itself one of the setups refused
        // at 8 bits. The depth is restored below for the next round.
        runtime_.shell.colour_depth = 8;
        EXPECT_FALSE(Apply(c.setup, c.a));
        ExpectRunningFadeKept();
        runtime_.shell.colour_depth = 32;
    }
    // Sixteen bits is the lowest depth that must be accepted.
    runtime_.shell.colour_depth = 16;
    EXPECT_TRUE(Apply(327, {}));
}

// Every setup with operands it accepts, and whether it measures the picture.
struct Accepted {
    int16_t setup;
    SetupOperands a;
    bool needs_picture;
};

// One row for each setup from 301 to 335. Setups 308 and 331 are marked as needing no picture
// because only their steps measure it.
const Accepted kAccepted[] = {
    {301, {0, 100, 10, -1, 0, 0}, false},
    {302, {10, 5}, true},
    {303, {10, 5}, true},
    {304, {5, 10, 1}, false},
    {305, {0, 100, 10}, false},
    {306, {5, 2}, false},
    {307, {5, 2}, false},
    {308, {1, 1}, false},
    {309, {4, 0}, false},
    {310, {0, 50, 5}, false},
    {311, {0, 50, 5, 1, 1}, false},
    {312, {5}, true},
    {313, {5}, true},
    {314, {}, false},
    {315, {}, false},
    {316, {}, false},
    {317, {5, 5, 5}, true},
    {318, {5, 5, 5}, true},
    {319, {5, 5, 5}, true},
    {320, {5, 5, 5}, true},
    {321, {1, 5, 1}, false},
    {322, {5, 5}, true},
    {323, {5, 5, 5}, true},
    {324, {5, 5, 5}, true},
    {325, {5, 5, 5}, true},
    {326, {5, 5, 5}, true},
    {327, {}, false},
    {328, {5, 3, 3}, false},
    {329, {5}, true},
    {330, {5}, true},
    {331, {5, 5, 5}, false},
    {332, {10}, false},
    {333, {10}, false},
    {334, {0, 0, 0, 100, 10}, false},
    {335, {0, 100}, false},
};

TEST_F(EffectSetups, SetupsThatMeasureThePictureNeedOne) {
    for (const Accepted& c : kAccepted) {
        SCOPED_TRACE(c.setup);
        image_.SetOwnBitmap(bitmap_);
        // Succeeding with a picture first proves the operands good, so a refusal below can only
        // come from the missing picture.
        EXPECT_TRUE(Apply(c.setup, c.a));
        image_.SetOwnBitmap(nullptr);
        GiveRunningFade();
        EXPECT_EQ(Apply(c.setup, c.a), !c.needs_picture);
        if (c.needs_picture) {
            ExpectRunningFadeKept();
        }
    }
    // The iris centres on (0, 0) when there is nothing to measure.
    ASSERT_TRUE(Apply(310, {0, 50, 5}));
    EXPECT_EQ(image_.effect.p[3], 0);
    EXPECT_EQ(image_.effect.p[4], 0);
}

TEST_F(EffectSetups, StepsThatMeasureThePictureWaitForOne) {
    for (const Accepted& c : {Accepted{308, {30, 40}, false}, Accepted{331, {10, 30, 20}, false}}) {
        SCOPED_TRACE(c.setup);
        image_.SetOwnBitmap(bitmap_);
        ASSERT_TRUE(Apply(c.setup, c.a));
        Step();
        // A copy, because the two steps below work on image_.effect itself.
        ImageEffect reached = image_.effect;
        image_.SetOwnBitmap(nullptr);
        Step();
        Step();
        EXPECT_EQ(image_.effect.p, reached.p);
        // Still running, so the effect is waiting for a picture and has not ended.
        EXPECT_TRUE(EffectRunning(image_));
    }
}

TEST_F(EffectSetups, LoadedBlocksWithoutMeaningDoNotTrap) {
    // A tint with no step count (only a save file can hold one) stands still.
    image_.effect = ImageEffect{};
    image_.effect.kind = 9;
    image_.effect.p[5] = 3;
    image_.effect_active = 1;
    Step();
    EXPECT_EQ(image_.effect.p[5], 3);
    EXPECT_TRUE(EffectRunning(image_));
    // Numbers that name no kind are left as they are.
    for (int32_t kind : {26, 36, 99, -3}) {
        image_.effect.kind = kind;
        // Eight different values, so a step that changed or swapped any of them would be seen.
        image_.effect.p = {1, 2, 3, 4, 5, 6, 7, 8};
        Step();
        EXPECT_EQ(image_.effect.kind, kind);
        EXPECT_EQ(image_.effect.p, (std::array<int32_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

// Operands and blocks at the ends of the number range: the arithmetic wraps and
// never divides by zero (the sanitizer build checks the overflow), the angle of
// a rotation stays in range and a step never makes up a kind.
TEST_F(EffectSetups, ExtremeValuesNeitherTrapNorOverflow) {
    const int32_t values[] = {INT_MIN, INT_MIN + 1, -36001, -2,          -1,     0,
                              1,       2,           36001,  INT_MAX - 1, INT_MAX};
    // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    auto pick = [&] {
        // About one pick in four is an arbitrary 32-bit number; the rest come from the table of
        // edge values.
        return random() % 4 == 0 ? static_cast<int32_t>(random())
                                 : values[random() % std::size(values)];
    };
    for (int round = 0; round < 4000; ++round) {
        image_.SetOwnBitmap(round % 5 == 0 ? nullptr : bitmap_);
        image_.x = pick();
        image_.y = pick();
        if (round % 2 == 0) {
            SetupOperands a;
            for (int32_t& value : a) {
                value = pick();
            }
            // The result is ignored because a refusal is fine here; the steps then run on whatever
            // effect was there before. Since 35 is odd, the even rounds still reach all setups
            // from 301 to 335.
            Apply(static_cast<int16_t>(301 + round % 35), a);
        } else {
            // Covers 0 to 36, and so also 26 and 36, which name no kind.
            image_.effect.kind = static_cast<int32_t>(random() % 37);
            for (int32_t& value : image_.effect.p) {
                value = pick();
            }
            image_.effect_active = 1;
        }
        int32_t kind = image_.effect.kind;
        for (int i = 0; i < 3; ++i) {
            Step();
            // A step may keep the kind or end the effect with 0, but nothing else.
            ASSERT_TRUE(image_.effect.kind == kind || image_.effect.kind == 0);
            if (kind == 35) {
                // Holds from the first step on, even when the loaded angle was far outside the
                // range, such as INT_MIN.
                ASSERT_GE(image_.effect.p[5], 0);
                ASSERT_LT(image_.effect.p[5], 36000);
            }
        }
    }
}

}  // namespace
}  // namespace vornu::test
