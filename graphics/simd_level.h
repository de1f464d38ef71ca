#pragma once

namespace vornu {

// The instruction sets the pixel loops come in. Every level gives the same bytes;
// the portable one is the reference the others are tested against.
enum class SimdLevel { kPortable, kAvx2 };

// The best level this processor runs, found once.
SimdLevel DetectSimdLevel();

// `wanted`, lowered to what the processor runs.
SimdLevel UsableSimdLevel(SimdLevel wanted);

}  // namespace vornu
