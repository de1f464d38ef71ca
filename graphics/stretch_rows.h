#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/simd_level.h"

namespace vornu {

// A stretched (or mirrored) blit reduced to rows: written pixel i of row j takes
// source column `source_columns[i]` of row `source_rows[j]`; keyed, source pixels
// equal to the key leave the destination. The caller has checked every index.
struct StretchRows {
    uint8_t* destination = nullptr;  // the first pixel written
    size_t destination_pitch = 0;
    int32_t width = 0;  // pixels written per row
    int32_t height = 0;
    const uint8_t* const* source_rows = nullptr;  // column 0 of each row's source row
    const int32_t* source_columns = nullptr;
    int32_t source_width = 0;  // of the source surface: no read passes its rows' ends
    bool keyed = false;
    uint32_t key_pixel = 0;
};

void DrawStretchRows(const StretchRows& rows, int bytes_per_pixel, SimdLevel level);

namespace avx2 {

// 2- and 4-byte pixels; only called when the processor runs AVX2. Runs of 16 (or 8)
// written pixels whose sources lie within 16 (or 8) neighbouring pixels (zooming in,
// mirroring) are shuffled out of one load; others are copied one by one.
void StretchRows16(const StretchRows& rows);
void StretchRows32(const StretchRows& rows);

}  // namespace avx2

}  // namespace vornu
