/*
 * Reads and moves the pointer through the platform layer, and passes cursor visibility to the
 * window thread when the request in runtime.input.cursor_visible changes.
 */
#include "input/mouse.h"

#include "shell/runtime.h"

namespace vornu {

bool PointerOverGameScreen(Runtime& runtime) {
    InputState::Point at = runtime.platform.input.mouse();
    return at.x >= 0 && at.y >= 0 && at.x < runtime.shell.screen_width &&
           at.y < runtime.shell.screen_height;
}

InputState::Point ReadMousePosition(Runtime& runtime) {
    const InputState& input = runtime.platform.input;
    if (!input.focused() || input.moving()) {
        return InputState::Point{-1, -1};
    }
    return input.mouse();
}

void SetMousePosition(Runtime& runtime, int32_t x, int32_t y) {
    runtime.platform.main_window.WarpMouse(x, y);
}

void SetCursorVisibility(Runtime& runtime, int32_t show) {
    bool visible = show != 0;
    // Storing the new request and fetching the old one is a single atomic step. Any non-zero value
    // means visible, so a 5 after a 1 posts nothing.
    if (runtime.input.cursor_visible.exchange(visible) == visible) {
        return;
    }
    runtime.platform.window.Post(WindowMessage{MSG_SHOW_CURSOR, show});
}

}  // namespace vornu
