/*
 * Creates, replaces and empties the numbered slots of the scene's message window table. The table
 * owns the records through unique_ptr, so emptying a slot destroys its window. Its length is only
 * tested here, so a valid number must already have a slot.
 */
#include "graphics/message_windows.h"

#include <algorithm>
#include <memory>
#include <string>

#include "graphics/bitmap_operations.h"
#include "graphics/images.h"
#include "graphics/message_text.h"
#include "script/runtime_error.h"
#include "shell/runtime.h"

namespace vornu {

void CreateMessageWindow(Runtime& runtime, int32_t n, int32_t x, int32_t y, int32_t w, int32_t h) {
    std::vector<std::unique_ptr<ImageRecord>>& windows = runtime.scene.message_windows;
    if (n < 1 || static_cast<size_t>(n) >= windows.size()) {
        RaiseRuntimeError(runtime, 12, std::to_string(n));
    }
    if (w < 0 || h < 0) {
        return;
    }
    auto window = std::make_unique<ImageRecord>();
    window->x = x;
    window->y = y;
    window->layer = 1;
    window->fixed = 1;
    window->clip_right = runtime.display.width;
    window->clip_bottom = runtime.display.height;
    // The old window goes before the new Bitmap is made, so the two are not held together. A
    // negative size has already returned above, which leaves the old window standing.
    windows[static_cast<size_t>(n)].reset();
    Bitmap& bitmap = GiveOwnBitmap(runtime, *window, std::max(w, 1), std::max(h, 1), true);
    FillBitmap(bitmap, runtime.display.format, 0, 0, -1, -1, 0xFFFFFFFFu);
    windows[static_cast<size_t>(n)] = std::move(window);
}

void DeleteMessageWindow(Runtime& runtime, int32_t n) {
    std::vector<std::unique_ptr<ImageRecord>>& windows = runtime.scene.message_windows;
    if (n < 1 || static_cast<size_t>(n) >= windows.size()) {
        return;
    }
    windows[static_cast<size_t>(n)].reset();
}

ImageRecord& CurrentMessageWindowOrRaise(Runtime& runtime) {
    ImageRecord* window = CurrentMessageWindow(runtime);
    // The dereference below relies on RaiseRuntimeError not coming back.
    if (window == nullptr) {
        RaiseRuntimeError(runtime, 7, std::to_string(runtime.text.current_window));
    }
    return *window;
}

}  // namespace vornu
