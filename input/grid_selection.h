#pragma once

#include <cstdint>

namespace vornu {

struct Runtime;

struct GridCell {
    int32_t column = -1;
    int32_t row = -1;
};

// 515: the player picks a cell of a grid of columns × rows cells over width ×
// height pixels from (x, y), with the mouse or with KeyLists 3 to 6 (which move
// the pointer by one cell), and decides with KeyList 1; KeyList 2 cancels when
// cancel_allowed is non-zero, giving (-1, -1). Image `image` marks the cell under
// the pointer. A grid without cells (no columns or rows, or cells 0 pixels wide or
// high) gives (-1, -1) at once.
GridCell SelectGridCell(Runtime& runtime, int32_t x, int32_t y, int32_t width, int32_t height,
                        int32_t columns, int32_t rows, int32_t image, int32_t cancel_allowed);

}  // namespace vornu
