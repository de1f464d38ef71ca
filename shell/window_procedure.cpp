#include "shell/window_procedure.h"

#include "input/key_lists.h"
#include "script/frame_chain.h"
#include "shell/message_boxes.h"
#include "shell/pause_protocol.h"
#include "shell/runtime.h"
#include "shell/screenshot_key.h"

namespace vornu {

namespace {

int64_t OnRuntimeError(Runtime& runtime) {
    ShowRuntimeErrorDialog(runtime);
    // The dialog holds the window thread; keys pressed in the game window meanwhile
    // are taken in before the quit message, so a screenshot asked for during the
    // dialog is still written.
    runtime.platform.window.PumpInput();
    EndScriptFromWindow(runtime);
    return 0;
}

// The close box: the game pauses while the player is asked.
int64_t OnCloseRequested(Runtime& runtime) {
    if (!runtime.shell.started) {
        return 0;
    }
    PauseScriptThread(runtime);
    if (ConfirmExit(runtime)) {
        EndScriptFromWindow(runtime);
    } else {
        ResumeScriptThread(runtime);
    }
    return 0;
}

}  // namespace

int64_t WindowProcedure(Runtime& runtime, const WindowMessage& message) {
    ReleaseHeldInputs(runtime);
    CheckScreenshotKey(runtime);
    switch (message.id) {
        case MSG_RUNTIME_ERROR:
            return OnRuntimeError(runtime);
        case MSG_CLOSE_REQUESTED:
            return OnCloseRequested(runtime);
        case MSG_FRAME_READY:
            runtime.platform.screen.ShowLatest();
            return 0;
        case MSG_PAINT:
            runtime.platform.screen.Redraw();
            return 0;
        case MSG_SHOW_CURSOR:
            runtime.platform.main_window.ShowCursor(message.wparam != 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace vornu
