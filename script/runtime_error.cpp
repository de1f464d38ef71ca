/*
 * Ends a script on an error: the text is composed from the current frame and instruction number,
 * published to the window thread, and the script thread then parks until it is terminated.
 */
#include "script/runtime_error.h"

#include <string>

#include "script/error_messages.h"
#include "shell/runtime.h"

namespace vornu {

void RaiseRuntimeError(Runtime& runtime, int code, std::string_view a, std::string_view b,
                       std::string_view c) {
    const ScriptFrame* frame = runtime.machine.current;
    std::string_view name = frame ? std::string_view(frame->name) : std::string_view();
    runtime.error.text =
        ComposeRuntimeErrorText(code, name, runtime.machine.instruction_number, a, b, c);
    // The release store comes after the text is written, so a thread that reads the flag with
    // acquire also sees the complete text.
    runtime.error.raised.store(true, std::memory_order_release);
    runtime.platform.window.Post(WindowMessage{MSG_RUNTIME_ERROR});
    runtime.script_thread.ParkForGood();
}

void RaiseCodeOverrun(Runtime& runtime) {
    const ScriptFrame* frame = runtime.machine.current;
    std::string name = frame ? frame->name : std::string();
    RaiseRuntimeError(runtime, 1, name + ".BIN");
}

}  // namespace vornu
