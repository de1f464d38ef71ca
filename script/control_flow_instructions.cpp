// Jumps, gosub and return inside a script, and the list assignments.
#include <cstring>

#include "script/code_stream.h"
#include "script/formats/byte_reader.h"
#include "script/frame_chain.h"
#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"
#include "script/operand_storage.h"
#include "script/runtime_error.h"

namespace vornu {

namespace {

// The length of the goto that 100 skips: its number and its offset.
constexpr uint32_t kGotoLength = 6;

// The caller has read its operands already, so the position saved here is that of the next
// instruction, where Return goes on. The offset counts from the same place. The depth is checked
// before the push, so the stack never holds more than kGosubLimit entries.
void PushGosub(Runtime& runtime, int32_t offset) {
    ScriptFrame& frame = *runtime.machine.current;
    if (frame.gosub_stack.size() >= kGosubLimit) {
        RaiseRuntimeError(runtime, 2);
    }
    frame.gosub_stack.push_back(frame.position);
    JumpRelative(frame, offset);
}

// Zero falls through to the goto that follows; any other value steps over it.
void IfZero(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    if (Num(runtime, 1) != 0) {
        ScriptFrame& frame = *runtime.machine.current;
        JumpRelative(frame, kGotoLength);
    }
}

void Branch(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    ScriptFrame& frame = *runtime.machine.current;
    size_t position = frame.position;
    // Both offsets are checked for at once, so even the one not chosen must lie inside the code.
    if (position + 8 > frame.code.size()) {
        RaiseCodeOverrun(runtime);
    }
    const uint8_t* p = frame.code.data() + position;
    // The position moves behind both offsets first, since either one counts from there: with the
    // pair at 20, an offset of 4 leads to 32.
    frame.position = static_cast<uint32_t>(position + 8);
    int32_t offset = static_cast<int32_t>(LoadU32(Num(runtime, 1) != 0 ? p : p + 4));
    JumpRelative(frame, offset);
}

void GosubIf(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    int32_t taken = FetchI32(runtime);
    int32_t not_taken = FetchI32(runtime);
    int32_t offset = Num(runtime, 1) != 0 ? taken : not_taken;
    // An offset of 0 means no gosub for this outcome, and the script simply goes on.
    if (offset != 0) {
        PushGosub(runtime, offset);
    }
}

void Goto(Runtime& runtime) {
    int32_t offset = FetchI32(runtime);
    JumpRelative(*runtime.machine.current, offset);
}

void Gosub(Runtime& runtime) {
    int32_t offset = FetchI32(runtime);
    PushGosub(runtime, offset);
}

// An open gosub in this frame is finished first; only without one does control go back to the
// calling frame, and without a caller the script ends.
void Return(Runtime& runtime) {
    ScriptMachine& machine = runtime.machine;
    ScriptFrame* frame = machine.current;
    if (!frame->gosub_stack.empty()) {
        frame->position = frame->gosub_stack.back();
        frame->gosub_stack.pop_back();
        return;
    }
    ScriptFrame* caller = frame->caller;
    if (caller == nullptr) {
        EndScript(runtime);
    }
    if (frame->loaded_file_slot) {
        // The slot stays loaded and keeps its variables for the next call.
        frame->caller = nullptr;
        machine.current = caller;
        return;
    }
    // The current frame is switched before the callee is released, so that it never points at a
    // destroyed frame. The operand bindings are reset because they could still lead into it.
    machine.current = caller;
    caller->callee.reset();
    machine.ResetOperandBindings();
}

void DropCallersInstruction(Runtime& runtime) {
    DropCallers(runtime);
}

void End(Runtime& runtime) {
    EndScript(runtime);
}

// The target sits in slot 0 because slot 1 is decoded anew for every value. Room for the whole
// list is checked before the first write. Each value is stored before the next is decoded, so a
// later operand can read a cell set earlier in the same list.
void SetCells(Runtime& runtime) {
    uint16_t count = FetchU16(runtime);
    DecodeOperand(runtime, 0);
    RequireNumericRoom(runtime, 0, count);
    int32_t* cells = runtime.machine.slots[0].number;
    for (uint16_t i = 0; i < count; ++i) {
        DecodeOperand(runtime, 1);
        cells[i] = Num(runtime, 1);
    }
}

void SetStrings(Runtime& runtime) {
    uint16_t count = FetchU16(runtime);
    DecodeOperand(runtime, 0);
    // The count is widened before it is multiplied, so the byte total cannot overflow.
    RequireStringRoom(runtime, 0, uint64_t{count} * kStringSlotSize);
    uint8_t* slots = runtime.machine.slots[0].text;
    for (uint16_t i = 0; i < count; ++i) {
        DecodeOperand(runtime, 1);
        SetSlotText(slots + i * kStringSlotSize, StrView(runtime, 1));
    }
}

constexpr HandlerEntry kHandlers[] = {
    {100, &IfZero},
    {108, &Branch},
    {109, &GosubIf},
    {110, &Goto},
    {111, &Gosub},
    {114, &Return},
    {115, &DropCallersInstruction},
    {116, &End},
    {117, &SetCells},
    {118, &SetStrings},
};

}  // namespace

std::span<const HandlerEntry> ControlFlowHandlers() {
    return kHandlers;
}

}  // namespace vornu
