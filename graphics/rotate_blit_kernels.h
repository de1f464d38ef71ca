#pragma once

#include <cstddef>
#include <cstdint>

namespace vornu {

// One unscaled turn, reduced to rows: destination pixel i of row j takes the source
// pixel at (u >> 17, v >> 17) with u = u0 + j·u_row + i·u_step (v likewise) when
// that lies inside the source block; otherwise it keeps its value. The positions
// are 16.16 fixed point measured in half pixels, so the shifts round to the pixel
// under each destination pixel's centre.
struct TurnRows {
    uint8_t* destination = nullptr;  // the first pixel written
    size_t destination_pitch = 0;
    const uint8_t* source = nullptr;  // the source block's top-left pixel
    size_t source_pitch = 0;
    int64_t source_width = 0;
    int64_t source_height = 0;
    int32_t width = 0;  // pixels written per row
    int32_t height = 0;
    int64_t u0 = 0;
    int64_t v0 = 0;
    int64_t u_row = 0;
    int64_t v_row = 0;
    int64_t u_step = 0;
    int64_t v_step = 0;
    // The source block's last byte + 1, which a 4-byte read of a 2-byte pixel must
    // not pass.
    const uint8_t* source_end = nullptr;
};

namespace avx2 {

// 2- and 4-byte pixels when every position fits 31 bits; only called when the
// processor runs AVX2.
void TurnRows16(const TurnRows& rows);
void TurnRows32(const TurnRows& rows);

}  // namespace avx2

}  // namespace vornu
