#pragma once

#include <cstdint>

#include "graphics/simd_level.h"

namespace vornu {

// Copies `count` items of `item_bytes` bytes (1 to 4) turned round: destination item i
// is source item count - 1 - i. The two ranges must not overlap.
void ReversedCopy(uint8_t* destination, const uint8_t* source, int32_t count, int item_bytes,
                  SimdLevel level);

namespace avx2 {

// Whole blocks only (32 bytes, 16 or 8 items); returns how many items it copied, the
// first ones of the destination. Only called when the processor runs AVX2.
int32_t ReversedCopy8(uint8_t* destination, const uint8_t* source, int32_t count);
int32_t ReversedCopy16(uint8_t* destination, const uint8_t* source, int32_t count);
int32_t ReversedCopy32(uint8_t* destination, const uint8_t* source, int32_t count);

}  // namespace avx2

}  // namespace vornu
