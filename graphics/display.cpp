/*
 * Sets up the drawing surface and the platform screen from the shell settings, and hands finished
 * frames to that screen. SetUpDisplay must succeed before PresentFrame has any effect, because
 * `ready` is set only at its end.
 */
#include "graphics/display.h"

#include "platform/portable/cp932.h"
#include "shell/message_boxes.h"
#include "shell/runtime.h"

namespace vornu {

bool SetUpDisplay(Runtime& runtime) {
    Display& display = runtime.display;
    int depth = runtime.shell.colour_depth;
    if (depth != 16 && depth != 24 && depth != 32) {
        // Without channel masks (a palettised mode, say) nothing could be drawn.
        ShowErrorMessage(runtime, Cp932Literal("画面モードが設定できませんでした"));
        return false;
    }
    display.width = runtime.shell.screen_width;
    display.height = runtime.shell.screen_height;
    // The format comes before the buffer, which takes its pixel size from it; the screen is given
    // the same size and masks.
    display.format = PixelFormat::ForDepth(depth, runtime.install.transparent_colour);
    display.back_buffer =
        Surface::Create(display.width, display.height, display.format.bytes_per_pixel);
    ScreenSpec spec;
    spec.width = display.width;
    spec.height = display.height;
    spec.bytes_per_pixel = display.format.bytes_per_pixel;
    spec.red_mask = display.format.red_mask;
    spec.green_mask = display.format.green_mask;
    spec.blue_mask = display.format.blue_mask;
    spec.fullscreen = runtime.shell.fullscreen;
    if (!runtime.platform.screen.SetUp(spec)) {
        ShowErrorMessage(runtime, Cp932Literal("ＤｉｒｅｃｔＸの初期化ができませんでした"));
        return false;
    }
    display.ready = true;
    return true;
}

void PresentFrame(Runtime& runtime) {
    // Before a successful setup this does nothing, so callers need no check of their own.
    if (runtime.display.ready) {
        runtime.platform.screen.Submit(runtime.display.back_buffer);
    }
}

}  // namespace vornu
