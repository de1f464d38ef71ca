#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/simd_level.h"

namespace vornu {

// Copies a block of `width` × `height` pixels of `bytes_per_pixel` bytes, leaving
// the destination alone wherever the source pixel equals `key_pixel`. The caller
// has checked both blocks lie inside their buffers and do not overlap.
void KeyedCopyRows(uint8_t* destination, size_t destination_pitch, const uint8_t* source,
                   size_t source_pitch, int32_t width, int32_t height, int bytes_per_pixel,
                   uint32_t key_pixel, SimdLevel level);

namespace avx2 {

// The same for 2- and 4-byte pixels; only called when the processor runs AVX2.
void KeyedCopyRows16(uint8_t* destination, size_t destination_pitch, const uint8_t* source,
                     size_t source_pitch, int32_t width, int32_t height, uint32_t key_pixel);
void KeyedCopyRows32(uint8_t* destination, size_t destination_pitch, const uint8_t* source,
                     size_t source_pitch, int32_t width, int32_t height, uint32_t key_pixel);

}  // namespace avx2

}  // namespace vornu
