#include "graphics/message_text.h"

#include <string>

#include "graphics/bitmap_operations.h"
#include "script/runtime_error.h"
#include "shell/runtime.h"

namespace vornu {

ImageRecord* CurrentMessageWindow(Runtime& runtime) {
    int32_t number = runtime.text.current_window;
    std::vector<std::unique_ptr<ImageRecord>>& windows = runtime.scene.message_windows;
    if (number < 0 || static_cast<size_t>(number) >= windows.size()) {
        return nullptr;
    }
    return windows[static_cast<size_t>(number)].get();
}

void ClearMessagePage(Runtime& runtime) {
    ImageRecord* window = CurrentMessageWindow(runtime);
    if (window == nullptr) {
        RaiseRuntimeError(runtime, 7, std::to_string(runtime.text.current_window));
        return;
    }
    if (Bitmap* bitmap = window->current_bitmap()) {
        FillBitmap(*bitmap, runtime.display.format, 0, 0, -1, -1, 0xFFFFFFFFu);
    }
    TextState& text = runtime.text;
    text.cursor_x = 0;
    text.cursor_y = text.ruby.line_height_px;
    text.newline_pending = true;
    window->visible = 0;
    if (text.current_window == runtime.interaction.choice_window) {
        runtime.interaction.choice_count = 0;
    }
}

void WriteMessageText(Runtime& runtime) {}

void WriteChoiceLines(Runtime& runtime) {}

}  // namespace vornu
