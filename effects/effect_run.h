#pragma once

#include <cstdint>

namespace vornu {

struct Runtime;

// 399: composes advancing frames, one every `frame_interval_ms`, until no effect
// on the screen is running. When a frame takes longer than `catch_up_ms`, every
// effect on the screen takes one extra step per catch-up interval passed, so that
// effects keep their pace on a slow machine; 0 (or less) means no catching up.
void RunEffects(Runtime& runtime, int32_t catch_up_ms, int32_t frame_interval_ms);

}  // namespace vornu
