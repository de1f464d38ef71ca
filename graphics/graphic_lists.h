#pragma once

#include <cstdint>
#include <string_view>

namespace vornu {

struct Runtime;
struct GraphicList;

// List n (0 to the highest number, otherwise runtime error 10) becomes a new
// empty list; an existing one goes first, and with it every picture it held.
void CreateGraphicList(Runtime& runtime, int32_t n);
void DeleteGraphicList(Runtime& runtime, int32_t n);

// Blank entries of w × h (below 1 raised to 1) with undefined content.
void AppendBlank(Runtime& runtime, GraphicList& list, int32_t w, int32_t h, bool prefer_video);
void InsertBlank(Runtime& runtime, GraphicList& list, int32_t position, int32_t w, int32_t h,
                 bool prefer_video);

// Entries loaded from the graphic archive.
void AppendPicture(Runtime& runtime, GraphicList& list, std::string_view name);
void InsertPicture(Runtime& runtime, GraphicList& list, int32_t position, std::string_view name);

void DeleteEntry(GraphicList& list, int32_t index);

// Cuts a stored picture into cw × ch cells, row by row, into a new list n.
void SplitPicture(Runtime& runtime, int32_t n, std::string_view name, int32_t cw, int32_t ch,
                  bool prefer_video);

}  // namespace vornu
