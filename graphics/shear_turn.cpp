#include "graphics/shear_turn.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/pixel_access.h"

namespace vornu {

namespace {

// The first x in [from, to) for which `holds` is true, `to` if none; `holds` is
// false and then true along the range.
template <typename Predicate>
int32_t FirstWhere(int32_t from, int32_t to, Predicate holds) {
    while (from < to) {
        int32_t middle = from + (to - from) / 2;
        if (holds(middle)) {
            to = middle;
        } else {
            from = middle + 1;
        }
    }
    return from;
}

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
    if (x3 < 0 || x3 >= width || y2 < 0 || y2 >= height) {
        return false;
    }
    source_x = static_cast<int32_t>(x3);
    source_y = static_cast<int32_t>(y2);
    return true;
}

void ShearTurn::InsideColumns(int32_t y, int32_t from, int32_t to, int32_t& first,
                              int32_t& last) const {
    const int32_t shift = RowShift(y);
    auto y2 = [&](int32_t x) { return int64_t{y} + ColumnShift(int64_t{x} + shift); };
    auto x3 = [&](int32_t x) {
        int64_t x1 = int64_t{x} + shift;
        return x1 + RowShift(int64_t{y} + ColumnShift(x1));
    };
    int32_t row_first = 0;
    int32_t row_last = 0;
    if (column_slope >= 0) {
        row_first = FirstWhere(from, to, [&](int32_t x) { return y2(x) >= 0; });
        row_last = FirstWhere(from, to, [&](int32_t x) { return y2(x) >= height; });
    } else {
        row_first = FirstWhere(from, to, [&](int32_t x) { return y2(x) < height; });
        row_last = FirstWhere(from, to, [&](int32_t x) { return y2(x) < 0; });
    }
    int32_t column_first = FirstWhere(from, to, [&](int32_t x) { return x3(x) >= 0; });
    int32_t column_last = FirstWhere(from, to, [&](int32_t x) { return x3(x) >= width; });
    first = std::max(row_first, column_first);
    last = std::max(first, std::min(row_last, column_last));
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
