#pragma once

#include "graphics/simd_level.h"

namespace vornu {

struct Runtime;
struct ImageRecord;

// Draws an Image whose effect kind is not 0 onto the back buffer through the
// drawing rule of its kind, at the state its effect has reached; the state is not
// changed (kind 31 draws from the shared random counter). Kinds that do not exist
// draw nothing. `level` picks the pixel loops; every level gives the same bytes.
void DrawEffect(Runtime& runtime, ImageRecord& image, SimdLevel level = DetectSimdLevel());

}  // namespace vornu
