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
    runtime.error.raised.store(true, std::memory_order_release);
    runtime.platform.window.Post(WindowMessage{MSG_RUNTIME_ERROR});
    runtime.script_thread.ParkForGood();
}

void RaiseCodeOverrun(Runtime& runtime) {
    const ScriptFrame* frame = runtime.machine.current;
    std::string name = frame ? frame->name : std::string();
    RaiseRuntimeError(runtime, 1, name + ".BIN");
}

void RaiseBeyondStorage(Runtime& runtime, const BindingOrigin& origin, int64_t index) {
    int code = 21;
    switch (origin.kind) {
        case StorageKind::kOwnCell:
        case StorageKind::kGlobalNumber:
        case StorageKind::kGlobalNumericArray:
            code = 21;
            break;
        case StorageKind::kLocalNumber:
        case StorageKind::kLocalNumericArray:
            code = 22;
            break;
        case StorageKind::kOwnBuffer:
        case StorageKind::kGlobalString:
        case StorageKind::kGlobalStringArray:
            code = 23;
            break;
        case StorageKind::kLocalString:
        case StorageKind::kLocalStringArray:
            code = 24;
            break;
    }
    bool is_array = origin.kind == StorageKind::kGlobalNumericArray ||
                    origin.kind == StorageKind::kLocalNumericArray ||
                    origin.kind == StorageKind::kGlobalStringArray ||
                    origin.kind == StorageKind::kLocalStringArray;
    RaiseRuntimeError(runtime, code, std::to_string(origin.size),
                      std::to_string(is_array ? origin.number : -1), std::to_string(index));
}

}  // namespace vornu
