#include "input/grid_selection.h"

#include "graphics/frame_composition.h"
#include "graphics/images.h"
#include "input/key_lists.h"
#include "script/arithmetic.h"
#include "script/step.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

struct Move {
    int32_t list;
    int32_t columns;  // cells the pointer moves across and down
    int32_t rows;
};

constexpr Move kMoves[] = {
    {kListPrevious, 0, -1}, {kListNext, 0, 1}, {kListLeft, -1, 0}, {kListRight, 1, 0}};

struct Grid {
    int32_t x = 0;
    int32_t y = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t cell_width = 0;
    int32_t cell_height = 0;

    bool Holds(const GridCell& cell) const {
        return cell.column >= 0 && cell.column < columns && cell.row >= 0 && cell.row < rows;
    }

    // Truncating division: a pointer less than a cell left of or above the grid
    // still counts as column or row 0.
    GridCell CellAt(int32_t px, int32_t py) const {
        return GridCell{arithmetic::Quotient(arithmetic::Subtract(px, x), cell_width),
                        arithmetic::Quotient(arithmetic::Subtract(py, y), cell_height)};
    }
};

// Waits until no input of the list is pressed, so that a key held for long still
// moves the pointer only once. A poll that finds the key still down does not
// sleep by itself; the wait does, rather than spin for as long as it is held.
void WaitForRelease(Runtime& runtime, int32_t list) {
    while (KeyListDown(runtime, list)) {
        runtime.clock().Sleep(1);
        PollPause(runtime);
    }
}

}  // namespace

GridCell SelectGridCell(Runtime& runtime, int32_t x, int32_t y, int32_t width, int32_t height,
                        int32_t columns, int32_t rows, int32_t image, int32_t cancel_allowed) {
    Grid grid{x, y, columns, rows, 0, 0};
    if (columns < 1 || rows < 1) {
        return GridCell{};
    }
    grid.cell_width = arithmetic::Quotient(width, columns);
    grid.cell_height = arithmetic::Quotient(height, rows);
    if (grid.cell_width == 0 || grid.cell_height == 0) {
        return GridCell{};
    }

    ImageRecord& highlight = ImageFor(runtime, image);
    int32_t fixed_before = highlight.fixed;
    highlight.fixed = 1;
    highlight.visible = 1;

    InputState& input = runtime.platform.input;
    GridCell last;
    GridCell result;
    for (;;) {
        InputState::Point pointer = input.mouse();
        GridCell cell = grid.CellAt(pointer.x, pointer.y);
        if (cell.column != last.column || cell.row != last.row) {
            last = cell;
            if (grid.Holds(cell)) {
                highlight.x =
                    arithmetic::Add(arithmetic::Multiply(cell.column, grid.cell_width), x);
                highlight.y = arithmetic::Add(arithmetic::Multiply(cell.row, grid.cell_height), y);
                ComposeFrame(runtime, false, true);
            }
        }
        if (KeyListDown(runtime, kListDecide) && grid.Holds(last)) {
            result = last;
            break;
        }
        if (cancel_allowed != 0 && KeyListDown(runtime, kListCancel)) {
            result = GridCell{};
            break;
        }
        // Moves of several lists in one round add up, from where the pointer was read.
        int32_t moved_x = 0;
        int32_t moved_y = 0;
        for (const Move& move : kMoves) {
            if (!KeyListDown(runtime, move.list)) {
                continue;
            }
            WaitForRelease(runtime, move.list);
            moved_x = arithmetic::Add(moved_x, arithmetic::Multiply(move.columns, grid.cell_width));
            moved_y = arithmetic::Add(moved_y, arithmetic::Multiply(move.rows, grid.cell_height));
            runtime.platform.main_window.WarpMouse(arithmetic::Add(pointer.x, moved_x),
                                                   arithmetic::Add(pointer.y, moved_y));
        }
        PollPause(runtime);
    }

    highlight.fixed = fixed_before;
    highlight.visible = 0;
    return result;
}

}  // namespace vornu
