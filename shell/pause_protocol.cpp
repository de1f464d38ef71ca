#include "shell/pause_protocol.h"

#include "shell/runtime.h"

namespace vornu {

void PauseScriptThread(Runtime& runtime) {
    ScriptThreadControl& thread = runtime.script_thread;
    if (!thread.running() || thread.state() == kScriptParked) {
        return;
    }
    // The CD audio pause joins here once CD audio exists.
    thread.RequestPause();
    thread.WaitUntilParked();
}

void ResumeScriptThread(Runtime& runtime) {
    if (runtime.error.raised.load(std::memory_order_acquire)) {
        return;  // after a runtime error the script thread stays parked for good
    }
    runtime.script_thread.Release();
}

}  // namespace vornu
