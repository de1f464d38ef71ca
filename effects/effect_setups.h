#pragma once

#include <array>
#include <cstdint>

namespace vornu {

struct Runtime;
struct ImageRecord;

// The numeric operands of a setup after the Image: a1 … a6 are a[0] … a[5].
using SetupOperands = std::array<int32_t, 6>;

// The effect kind a setup instruction (301 to 335) selects.
int32_t EffectKindOf(int16_t number);

// Gives the Image the effect of setup instruction `number` (301 to 335) when the
// operands pass that setup's checks: the block is rebuilt from zero with the
// setup's fields, and the effect is running from its first-frame state. Operands
// that fail the checks change nothing and report nothing (false).
bool SetUpEffect(Runtime& runtime, ImageRecord& image, int16_t number, const SetupOperands& a);

}  // namespace vornu
