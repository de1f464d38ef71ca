#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/pixel_access.h"

namespace vornu {

// A turn of a block by any angle that is not a quarter turn, made of three shears:
// rows moved sideways by whole pixels, then columns moved up or down, then rows
// again. Each shear moves a pixel to the nearest pixel of its exact shear, so every
// picture pixel lands on at most one pixel of the turned block and none is repeated;
// each lies within about a pixel of where the exact turn would put it. Turns past a
// quarter are the rest of the turn seen through a half turn of the destination.
//
// Positions are pixel indexes inside the block (destination and source blocks have
// the same size). Destination pixel (x, y) is, after a half turn, at
// (width - 1 - x, height - 1 - y) of the sheared frame, and pixel (x, y) of that
// frame takes the source pixel found by
//   x1 = x + RowShift(y),  y2 = y + ColumnShift(x1),  x3 = x1 + RowShift(y2),
// at (x3, y2).
struct ShearTurn {
    int32_t width = 0;
    int32_t height = 0;
    int64_t row_slope = 0;     // −tan(θ/2), 16.16 fixed point, at most 1 in size
    int64_t column_slope = 0;  // sin θ, likewise
    bool half_turn = false;

    // The plan for `angle_centidegrees`, which must not be a multiple of 9000.
    static ShearTurn For(int32_t width, int32_t height, int32_t angle_centidegrees);

    // The shifts round the exact shear of the pixel's centre, measured from the
    // block's centre, half up.
    int32_t RowShift(int64_t y) const {
        return static_cast<int32_t>((row_slope * (2 * y + 1 - height) + 65536) >> 17);
    }
    int32_t ColumnShift(int64_t x1) const {
        return static_cast<int32_t>((column_slope * (2 * x1 + 1 - width) + 65536) >> 17);
    }

    // The source pixel of pixel (x, y) of the sheared frame; false when it lies
    // outside.
    bool SourceOf(int32_t x, int32_t y, int32_t& source_x, int32_t& source_y) const;
};

// One shear turn to draw: the destination block's pixel (0, 0) lies at byte
// `destination_origin` from `destination` (it may lie outside the surface; only the
// clip rectangle, in block positions and inside the surface, is written).
struct ShearTurnRows {
    ShearTurn turn;
    uint8_t* destination = nullptr;
    size_t destination_pitch = 0;
    int64_t destination_origin = 0;
    const uint8_t* source = nullptr;  // the source block's top-left pixel
    size_t source_pitch = 0;
    int32_t clip_left = 0;
    int32_t clip_top = 0;
    int32_t clip_right = 0;
    int32_t clip_bottom = 0;
};

void DrawShearTurnPortable(const ShearTurnRows& rows, int bytes_per_pixel);

// Destination pixel x of row y, whose row starts at `row`: the portable rule, also
// for the pixels the vector kernels leave at a row's end.
template <int kBytes>
inline void TurnPixel(const ShearTurnRows& rows, uint8_t* row, int32_t x, int32_t y) {
    const ShearTurn& turn = rows.turn;
    int32_t source_x = 0;
    int32_t source_y = 0;
    bool inside = turn.half_turn
                      ? turn.SourceOf(turn.width - 1 - x, turn.height - 1 - y, source_x, source_y)
                      : turn.SourceOf(x, y, source_x, source_y);
    if (inside) {
        StorePixel<kBytes>(
            row + int64_t{x} * kBytes,
            LoadPixel<kBytes>(rows.source + static_cast<size_t>(source_y) * rows.source_pitch +
                              static_cast<size_t>(source_x) * kBytes));
    }
}

namespace avx2 {

// 2- and 4-byte pixels of blocks that FitsLanes; only called when the processor
// runs AVX2.
bool FitsLanes(const ShearTurn& turn, size_t source_pitch);
void DrawShearTurn16(const ShearTurnRows& rows);
void DrawShearTurn32(const ShearTurnRows& rows);

}  // namespace avx2

namespace avx512 {

// 2- and 4-byte pixels; only called when the processor runs AVX-512 (F, BW, VL).
void DrawShearTurn16(const ShearTurnRows& rows);
void DrawShearTurn32(const ShearTurnRows& rows);

}  // namespace avx512

}  // namespace vornu
