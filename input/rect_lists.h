#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vornu {

struct Runtime;

struct ListedRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// A RectList: rectangles in list order, positions counted from 0.
using RectList = std::vector<ListedRect>;

// Lists 0 to R (the configured count); an absent list is nullopt.
using RectListTable = std::vector<std::optional<RectList>>;

// x ≤ px < x + width and y ≤ py < y + height, the far edges wrapping in 32 bits
// as the scripts' arithmetic does.
bool RectContains(int32_t x, int32_t y, int32_t width, int32_t height, int32_t px, int32_t py);

// Start-up: lists 0 to R, all absent. Shutdown releases them.
void AllocateRectLists(Runtime& runtime);
void ReleaseRectLists(Runtime& runtime);

// 520: a new empty list, replacing one of that number; runtime error 11 outside 0..R.
void CreateRectList(Runtime& runtime, int32_t list);
// 521: numbers outside 0..R, and absent lists, are left alone.
void DeleteRectList(Runtime& runtime, int32_t list);
// The list of a number that must exist; runtime error 6 otherwise (also for
// numbers outside 0..R, which never exist).
RectList& RectListFor(Runtime& runtime, int32_t list);

// The edits of 522 to 525 and the hit test of 526. An index past the end, and a
// negative index for removing or inserting, leave the list as it is.
void RemoveRect(RectList& list, int32_t index);
void InsertRect(RectList& list, int32_t index, const ListedRect& rect);
// Index 0 or below changes the first; a width or height below 1 keeps the old one.
void ChangeRect(RectList& list, int32_t index, const ListedRect& rect);
// The position of the first rectangle holding the point, or -1.
int32_t FirstRectContaining(const RectList& list, int32_t px, int32_t py);

}  // namespace vornu
