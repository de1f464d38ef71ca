/*
 * Keeps numbered lists of rectangles and finds which rectangle holds a point. AllocateRectLists
 * fixes the size of the table in runtime.input.rect_lists; after that, creating and deleting lists
 * fills and empties its entries. Edits and hit tests work on the reference RectListFor gives,
 * which points into the table and must not be kept once the list is deleted or the table cleared.
 */
#include "input/rect_lists.h"

#include <string>

#include "script/runtime_error.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

bool InTable(const RectListTable& table, int32_t list) {
    return list >= 0 && static_cast<size_t>(list) < table.size();
}

}  // namespace

bool RectContains(int32_t x, int32_t y, int32_t width, int32_t height, int32_t px, int32_t py) {
    // Added as unsigned because signed overflow is undefined. An x of 2147483000 with width 1000
    // wraps to a negative right edge, so no point is inside; a width of 0 holds no point either.
    int32_t right = static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(width));
    int32_t bottom = static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(height));
    return x <= px && px < right && y <= py && py < bottom;
}

void AllocateRectLists(Runtime& runtime) {
    RectListTable& table = runtime.input.rect_lists;
    table.clear();
    // R itself is a valid number, so R = 5 makes six entries. A negative R leaves the table empty,
    // and every list number is then out of range.
    if (runtime.install.max_rect_list >= 0) {
        table.resize(static_cast<size_t>(runtime.install.max_rect_list) + 1);
    }
}

void ReleaseRectLists(Runtime& runtime) {
    runtime.input.rect_lists.clear();
}

void CreateRectList(Runtime& runtime, int32_t list) {
    RectListTable& table = runtime.input.rect_lists;
    if (!InTable(table, list)) {
        RaiseRuntimeError(runtime, 11, std::to_string(list));
    }
    table[static_cast<size_t>(list)].emplace();
}

void DeleteRectList(Runtime& runtime, int32_t list) {
    RectListTable& table = runtime.input.rect_lists;
    if (InTable(table, list)) {
        table[static_cast<size_t>(list)].reset();
    }
}

RectList& RectListFor(Runtime& runtime, int32_t list) {
    RectListTable& table = runtime.input.rect_lists;
    if (!InTable(table, list) || !table[static_cast<size_t>(list)]) {
        // The dereference below relies on this call not returning.
        RaiseRuntimeError(runtime, 6, std::to_string(list));
    }
    return *table[static_cast<size_t>(list)];
}

void RemoveRect(RectList& list, int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) {
        // Later rectangles move down one position, so indexes a script has stored for them no
        // longer fit.
        list.erase(list.begin() + index);
    }
}

void InsertRect(RectList& list, int32_t index, const ListedRect& rect) {
    // Appending is 522's: an index at the end does nothing here.
    if (index >= 0 && static_cast<size_t>(index) < list.size()) {
        list.insert(list.begin() + index, rect);
    }
}

void ChangeRect(RectList& list, int32_t index, const ListedRect& rect) {
    if (index < 0) {
        index = 0;
    }
    // Index 0 on an empty list ends here too.
    if (static_cast<size_t>(index) >= list.size()) {
        return;
    }
    ListedRect& target = list[static_cast<size_t>(index)];
    target.x = rect.x;
    target.y = rect.y;
    // Passing 0 for width and height moves a rectangle without resizing it, while x and y are
    // taken as given, negative ones included.
    if (rect.width >= 1) {
        target.width = rect.width;
    }
    if (rect.height >= 1) {
        target.height = rect.height;
    }
}

int32_t FirstRectContaining(const RectList& list, int32_t px, int32_t py) {
    for (size_t i = 0; i < list.size(); ++i) {
        const ListedRect& r = list[i];
        if (RectContains(r.x, r.y, r.width, r.height, px, py)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

}  // namespace vornu
