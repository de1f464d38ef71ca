#pragma once

#include <cstdint>

#include "effects/pixel_kind_kernels.h"
#include "graphics/formats/pixel_format.h"

namespace vornu {

// The blur's vector kernels draw a whole block, edges included, for the layouts of
// graphics/pixel_layouts.h with a key that fits the pixel. They are only called when
// the processor runs their instruction set, for blocks at least two rows high and
// at least their minimum wide: a vector of inner pixels and the two edge columns.

namespace avx2 {

inline constexpr int32_t kBlurMinimumWidth16 = 18;
inline constexpr int32_t kBlurMinimumWidth32 = 10;

void BlurBlock16(const PixelBlock& block);
void BlurBlock32(const PixelBlock& block);

}  // namespace avx2

namespace avx512 {

inline constexpr int32_t kBlurMinimumWidth16 = 34;
inline constexpr int32_t kBlurMinimumWidth32 = 18;

void BlurBlock16(const PixelBlock& block);
void BlurBlock32(const PixelBlock& block);

}  // namespace avx512

}  // namespace vornu
