#include "shell/screenshot_key.h"

#include "persist/screenshot.h"
#include "shell/pause_protocol.h"
#include "shell/runtime.h"

namespace vornu {

void CheckScreenshotKey(Runtime& runtime) {
    InputState& input = runtime.platform.input;
    if (!input.KeyDown(VK_F1)) {
        return;
    }
    PauseScriptThread(runtime);
    // One picture per press: wait for the release, reading the keyboard directly
    // since no message is taken meanwhile.
    while (input.KeyDown(VK_F1)) {
        runtime.platform.window.PumpInput();
        runtime.clock().Sleep(1);
    }
    if (runtime.display.ready) {
        WriteScreenshot(runtime.files, runtime.display.back_buffer, runtime.display.format);
    }
    ResumeScriptThread(runtime);  // stays parked after a runtime error
}

}  // namespace vornu
