/*
 * Keeps the scene's table of graphic lists and the pictures in them. A slot owns its list and a
 * list shares ownership of its Bitmaps, so emptying a slot releases both, while Images that show
 * an entry hold only weak pointers to it. Each new entry is first built as a complete Bitmap,
 * blank or loaded, and only then put in the list. Splitting a picture combines these steps: load,
 * replace the list, then append and fill one cell at a time.
 */
#include "graphics/graphic_lists.h"

#include <memory>
#include <string>

#include "graphics/bitmap_operations.h"
#include "graphics/graphic_list.h"
#include "graphics/picture_loader.h"
#include "graphics/picture_operations.h"
#include "script/runtime_error.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

// Only kOutOfMemory raises error 99; after any other result the Bitmap is handed back, so an entry
// can exist whether or not its surface does.
std::shared_ptr<Bitmap> BlankBitmap(Runtime& runtime, int32_t w, int32_t h, bool prefer_video) {
    auto bitmap = std::make_shared<Bitmap>();
    if (CreateBitmap(*bitmap, runtime.display.format, std::max(w, 1), std::max(h, 1),
                     prefer_video) == BitmapCreateResult::kOutOfMemory) {
        RaiseRuntimeError(runtime, 99);
    }
    return bitmap;
}

std::shared_ptr<Bitmap> LoadedBitmap(Runtime& runtime, std::string_view name) {
    auto bitmap = std::make_shared<Bitmap>();
    LoadFreshPicture(runtime, *bitmap, name);
    return bitmap;
}

// A position past the end appends: with 3 entries, position 7 becomes 3. Callers turn negative
// positions away first, since the cast would make them huge and they would append too.
void Insert(GraphicList& list, int32_t position, std::shared_ptr<Bitmap> bitmap) {
    size_t at = std::min(static_cast<size_t>(position), list.entries.size());
    list.entries.insert(list.entries.begin() + static_cast<long>(at), std::move(bitmap));
}

}  // namespace

void CreateGraphicList(Runtime& runtime, int32_t n) {
    std::vector<std::unique_ptr<GraphicList>>& lists = runtime.scene.graphic_lists;
    if (n < 0 || static_cast<size_t>(n) >= lists.size()) {
        RaiseRuntimeError(runtime, 10, std::to_string(n));
    }
    lists[static_cast<size_t>(n)] = std::make_unique<GraphicList>();
}

// A number outside the table is ignored here, whereas CreateGraphicList raises error 10 for it.
void DeleteGraphicList(Runtime& runtime, int32_t n) {
    std::vector<std::unique_ptr<GraphicList>>& lists = runtime.scene.graphic_lists;
    if (n < 0 || static_cast<size_t>(n) >= lists.size()) {
        return;
    }
    lists[static_cast<size_t>(n)].reset();
}

void AppendBlank(Runtime& runtime, GraphicList& list, int32_t w, int32_t h, bool prefer_video) {
    list.entries.push_back(BlankBitmap(runtime, w, h, prefer_video));
}

void InsertBlank(Runtime& runtime, GraphicList& list, int32_t position, int32_t w, int32_t h,
                 bool prefer_video) {
    if (position < 0) {
        return;
    }
    Insert(list, position, BlankBitmap(runtime, w, h, prefer_video));
}

void AppendPicture(Runtime& runtime, GraphicList& list, std::string_view name) {
    list.entries.push_back(LoadedBitmap(runtime, name));
}

// The position is tested before the load, so a rejected insert costs no archive access.
void InsertPicture(Runtime& runtime, GraphicList& list, int32_t position, std::string_view name) {
    if (position < 0) {
        return;  // no picture is loaded then
    }
    Insert(list, position, LoadedBitmap(runtime, name));
}

// With 3 entries, index 3 removes entry 2, while index 4 or -1 removes nothing.
void DeleteEntry(GraphicList& list, int32_t index) {
    int64_t count = static_cast<int64_t>(list.entries.size());
    if (count == 0 || index < 0 || index > count) {
        return;
    }
    // One past the end removes the last entry.
    int64_t removed = index == count ? count - 1 : index;
    list.entries.erase(list.entries.begin() + static_cast<long>(removed));
}

void SplitPicture(Runtime& runtime, int32_t n, std::string_view name, int32_t cw, int32_t ch,
                  bool prefer_video) {
    if (cw < 1 || ch < 1) {
        return;
    }
    Bitmap picture;
    LoadFreshPicture(runtime, picture, name);
    // Only whole cells count: a picture 100 wide cut at 32 gives 3 columns and leaves out the last
    // 4 pixels. Without a surface both counts are 0 and list n ends up empty.
    int32_t columns = picture.has_surface ? picture.width / cw : 0;
    int32_t rows = picture.has_surface ? picture.height / ch : 0;
    CreateGraphicList(runtime, n);
    GraphicList& list = *runtime.scene.graphic_lists[static_cast<size_t>(n)];
    const PixelFormat& format = runtime.display.format;
    bool masked = HasAlphaMask(picture);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            AppendBlank(runtime, list, cw, ch, prefer_video);
            // Fetched anew for each cell, because the append has just made it the last entry.
            Bitmap& cell = *list.entries.back();
            if (masked) {
                CutAlphaPicture(format, cell, picture, c * cw, r * ch);
            } else {
                PlaceOrCutPicture(format, cell, picture, c * cw, r * ch, false);
            }
        }
    }
}

}  // namespace vornu
