#pragma once

namespace vornu {

// The instruction sets the pixel loops come in, each one including the ones before
// it. Every level gives the same bytes; the portable one is the reference the others
// are tested against.
enum class SimdLevel { kPortable, kAvx2, kAvx512 };

// The best level this processor runs, found once. AVX-512 counts only with its byte,
// word and 256-bit forms (BW and VL), which the kernels use.
SimdLevel DetectSimdLevel();

// `wanted`, lowered to what the processor runs.
SimdLevel UsableSimdLevel(SimdLevel wanted);

// Whether a loop asked for `wanted` may take its AVX2 or AVX-512 kernel here.
bool RunsAvx2(SimdLevel wanted);
bool RunsAvx512(SimdLevel wanted);

}  // namespace vornu
