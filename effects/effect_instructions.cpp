// Group 3: the effect setups, 398 and 399.
#include "effects/effect_run.h"
#include "effects/effect_setups.h"
#include "effects/effect_stepping.h"
#include "graphics/images.h"
#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"

namespace vornu {

namespace {

// Numbers outside the Image table are reported as missing Images, as every
// other Image access reports them.
ImageRecord& OperandImage(Runtime& runtime) {
    return ImageFor(runtime, Num(runtime, 1));
}

// The operand has to be decoded before OperandImage can read it as a number.
void Clear(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    ClearEffect(OperandImage(runtime));
}

// A setup with `count` numeric operands after the Image.
template <int16_t number, int count>
void SetUp(Runtime& runtime) {
    DecodeOperands(runtime, 1, 1 + count);
    ImageRecord& image = OperandImage(runtime);
    // Starts at zero, so entries beyond count reach SetUpEffect as 0. The array holds six, which
    // is the upper limit for count.
    SetupOperands a{};
    for (int i = 0; i < count; ++i) {
        a[static_cast<size_t>(i)] = Num(runtime, 2 + i);
    }
    // The result is dropped: when the checks fail, the Image keeps the effect it had.
    SetUpEffect(runtime, image, number, a);
}

// Calls StepEffect directly, not AdvanceEffect, so the step is taken even while the first-frame
// flag is set or the effect is frozen.
void Step(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    StepEffect(runtime, OperandImage(runtime));
}

void Run(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    RunEffects(runtime, Num(runtime, 1), Num(runtime, 2));
}

// Each setup number stands twice, as the key and as the template argument passed on to
// SetUpEffect, and the two must agree. The second argument counts the operands after the Image:
// 310 takes three, 311 five, the extra two being the point.
constexpr HandlerEntry kHandlers[] = {
    {300, &Clear},         {301, &SetUp<301, 6>}, {302, &SetUp<302, 2>}, {303, &SetUp<303, 2>},
    {304, &SetUp<304, 5>}, {305, &SetUp<305, 3>}, {306, &SetUp<306, 2>}, {307, &SetUp<307, 2>},
    {308, &SetUp<308, 2>}, {309, &SetUp<309, 2>}, {310, &SetUp<310, 3>}, {311, &SetUp<311, 5>},
    {312, &SetUp<312, 1>}, {313, &SetUp<313, 1>}, {314, &SetUp<314, 0>}, {315, &SetUp<315, 0>},
    {316, &SetUp<316, 0>}, {317, &SetUp<317, 3>}, {318, &SetUp<318, 3>}, {319, &SetUp<319, 3>},
    {320, &SetUp<320, 3>}, {321, &SetUp<321, 3>}, {322, &SetUp<322, 2>}, {323, &SetUp<323, 3>},
    {324, &SetUp<324, 3>}, {325, &SetUp<325, 3>}, {326, &SetUp<326, 3>}, {327, &SetUp<327, 0>},
    {328, &SetUp<328, 3>}, {329, &SetUp<329, 1>}, {330, &SetUp<330, 1>}, {331, &SetUp<331, 3>},
    {332, &SetUp<332, 1>}, {333, &SetUp<333, 1>}, {334, &SetUp<334, 5>}, {335, &SetUp<335, 2>},
    {398, &Step},          {399, &Run},
};

}  // namespace

std::span<const HandlerEntry> EffectHandlers() {
    return kHandlers;
}

}  // namespace vornu
