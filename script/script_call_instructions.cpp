// Calling and replacing scripts, and the ten LoadedFileSlots.
#include <array>
#include <memory>

#include "platform/portable/cp932.h"
#include "script/code_stream.h"
#include "script/frame_chain.h"
#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"
#include "script/runtime_error.h"
#include "script/script_loader.h"

namespace vornu {

namespace {

constexpr uint16_t kMaxArguments = 10;

struct CallRequest {
    std::string name;
    std::array<int32_t, kMaxArguments> values{};
    uint16_t count = 0;
};

// Reads the count, the name into slot 1 and the values into slots 2 onwards,
// keeping copies: the values may name storage that the call frees.
CallRequest ReadCall(Runtime& runtime) {
    CallRequest call;
    call.count = FetchU16(runtime);
    if (call.count > kMaxArguments) {
        // The callee's argument array has ten elements.
        RaiseRuntimeError(runtime, 22, std::to_string(kMaxArguments), "0",
                          std::to_string(kMaxArguments));
    }
    DecodeOperand(runtime, 1);
    call.name = std::string(StrView(runtime, 1));
    for (uint16_t i = 0; i < call.count; ++i) {
        DecodeOperand(runtime, 2 + i);
        call.values[i] = Num(runtime, 2 + i);
    }
    return call;
}

void GotoFile(Runtime& runtime) {
    CallRequest call = ReadCall(runtime);
    ScriptLoadResult result = ReadScript(runtime, call.name);
    if (result.failure != ScriptLoadFailure::kNone) {
        RaiseScriptLoadFailure(runtime, call.name, result);
    }
    ScriptFrame& frame = *runtime.machine.current;
    frame.ReleaseStorage();
    runtime.machine.ResetOperandBindings();
    frame.name = LowerAsciiCp932(call.name);
    InstallScript(frame, std::move(result.entry));
    PassArguments(frame, std::span<const int32_t>(call.values.data(), call.count));
}

void GosubFile(Runtime& runtime) {
    CallRequest call = ReadCall(runtime);
    ScriptLoadResult result = ReadScript(runtime, call.name);
    if (result.failure != ScriptLoadFailure::kNone) {
        RaiseScriptLoadFailure(runtime, call.name, result);
    }
    // Computed in 8 bits: the callee of a LoadedFileSlot frame starts again at 0.
    uint8_t depth = static_cast<uint8_t>(runtime.machine.current->depth + 1);
    if (depth > kGosubFileLimit) {
        RaiseRuntimeError(runtime, 3, call.name);
    }
    PushCalleeFrame(runtime, call.name, depth, std::move(result.entry),
                    std::span<const int32_t>(call.values.data(), call.count));
}

// Slot numbers outside 0 to 9 are reported like an empty slot.
ScriptFrame& SlotFor(Runtime& runtime, int32_t number) {
    if (number < 0 || number >= kLoadedFileSlotCount) {
        RaiseRuntimeError(runtime, 8, std::to_string(number));
    }
    return runtime.machine.loaded_file_slots[static_cast<size_t>(number)];
}

void EmptySlot(Runtime& runtime, ScriptFrame& slot) {
    slot.name.clear();
    slot.depth = 0;
    slot.position = 0;
    slot.ReleaseStorage();
    runtime.machine.ResetOperandBindings();
}

// A slot that is running (on the frame chain) is neither reloaded, unloaded nor
// entered again: its code and storage are in use.

void SlotLoad(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    int32_t number = Num(runtime, 1);
    std::string name(StrView(runtime, 2));
    ScriptFrame& slot = SlotFor(runtime, number);
    ScriptLoadResult result = ReadScript(runtime, name);
    if (result.failure != ScriptLoadFailure::kNone) {
        RaiseScriptLoadFailure(runtime, name, result);
    }
    if (IsOnFrameChain(runtime, &slot)) {
        return;
    }
    if (!slot.empty_slot()) {
        EmptySlot(runtime, slot);
    }
    InstallScript(slot, std::move(result.entry));
    slot.name = LowerAsciiCp932(name);
}

void SlotCall(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    int32_t number = Num(runtime, 1);
    ScriptFrame& slot = SlotFor(runtime, number);
    if (slot.empty_slot()) {
        RaiseRuntimeError(runtime, 8, std::to_string(number));
    }
    if (IsOnFrameChain(runtime, &slot)) {
        return;
    }
    ScriptMachine& machine = runtime.machine;
    slot.caller = machine.current;
    slot.callee.reset();
    slot.gosub_stack.clear();
    slot.depth = kLoadedFileSlotDepth;
    slot.position = 0;
    machine.current = &slot;
}

void SlotUnload(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    ScriptFrame& slot = SlotFor(runtime, Num(runtime, 1));
    if (slot.empty_slot() || IsOnFrameChain(runtime, &slot)) {
        return;
    }
    EmptySlot(runtime, slot);
}

constexpr HandlerEntry kHandlers[] = {
    {112, &GotoFile}, {113, &GosubFile}, {141, &SlotLoad}, {142, &SlotCall}, {143, &SlotUnload},
};

}  // namespace

std::span<const HandlerEntry> ScriptCallHandlers() {
    return kHandlers;
}

}  // namespace vornu
