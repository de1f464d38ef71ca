/*
 * Turns a block of pixels by tracing each destination pixel back to its source through three
 * whole-pixel shears. ShearTurn::For reduces the angle to slopes and a half-turn flag, and the
 * drawing loops then call TurnPixel across the clip rectangle, which asks SourceOf where to read.
 * Pixels without a source keep what the destination held.
 */
#include "graphics/shear_turn.h"

#include <cmath>
#include <numbers>

#include "graphics/pixel_access.h"

namespace vornu {

namespace {

template <int kBytes>
void DrawPortable(const ShearTurnRows& rows) {
    for (int32_t y = rows.clip_top; y < rows.clip_bottom; ++y) {
        uint8_t* d = rows.destination + rows.destination_origin +
                     static_cast<int64_t>(y) * static_cast<int64_t>(rows.destination_pitch);
        for (int32_t x = rows.clip_left; x < rows.clip_right; ++x) {
            TurnPixel<kBytes>(rows, d, x, y);
        }
    }
}

}  // namespace

ShearTurn ShearTurn::For(int32_t width, int32_t height, int32_t angle_centidegrees) {
    int32_t angle = angle_centidegrees % 36000;  // into (-180°, 180°]
    if (angle > 18000) {
        angle -= 36000;
    } else if (angle <= -18000) {
        angle += 36000;
    }
    ShearTurn turn;
    turn.width = width;
    turn.height = height;
    // Keeps the angle within a quarter turn, where both slopes stay at most 1 in size. 12000
    // becomes a half turn plus -6000, giving a row_slope of 37837 and a column_slope of -56756.
    if (angle > 9000) {
        turn.half_turn = true;
        angle -= 18000;
    } else if (angle < -9000) {
        turn.half_turn = true;
        angle += 18000;
    }
    double radians = static_cast<double>(angle) * (std::numbers::pi / 18000.0);
    turn.row_slope = std::llround(-std::tan(radians / 2) * 65536.0);
    turn.column_slope = std::llround(std::sin(radians) * 65536.0);
    return turn;
}

bool ShearTurn::SourceOf(int32_t x, int32_t y, int32_t& source_x, int32_t& source_y) const {
    int64_t x1 = int64_t{x} + RowShift(y);
    int64_t y2 = int64_t{y} + ColumnShift(x1);
    int64_t x3 = x1 + RowShift(y2);
    // Only the final position is tested, since x1 may lie outside the block and still be brought
    // back by the last shear. On false the outputs are left untouched.
    if (x3 < 0 || x3 >= width || y2 < 0 || y2 >= height) {
        return false;
    }
    source_x = static_cast<int32_t>(x3);
    source_y = static_cast<int32_t>(y2);
    return true;
}

void DrawShearTurnPortable(const ShearTurnRows& rows, int bytes_per_pixel) {
    switch (bytes_per_pixel) {
        case 2:
            DrawPortable<2>(rows);
            return;
        case 3:
            DrawPortable<3>(rows);
            return;
        default:
            DrawPortable<4>(rows);
            return;
    }
}

}  // namespace vornu
