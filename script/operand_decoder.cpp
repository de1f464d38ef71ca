#include "script/operand_decoder.h"

#include "script/code_stream.h"
#include "script/runtime_error.h"

namespace vornu {

namespace {

// An element index may itself be an element; each level costs a few bytes of
// stream, so the depth is bounded to keep a damaged stream from exhausting the stack.
constexpr int kMaxIndexNesting = 8;

void DecodeInto(Runtime& runtime, OperandSlot& slot, int nesting);

int32_t DecodeIndex(Runtime& runtime, int nesting) {
    if (nesting >= kMaxIndexNesting) {
        RaiseRuntimeError(runtime, 20, std::to_string(runtime.machine.instruction_number));
    }
    OperandSlot& index_slot = runtime.machine.slots[kIndexSlot];
    DecodeInto(runtime, index_slot, nesting + 1);
    return *index_slot.number;
}

void BindNumber(Runtime& runtime, OperandSlot& slot, int16_t number) {
    ScriptMachine& machine = runtime.machine;
    int32_t count = machine.counts.numbers;
    if (number >= 0 && number < count) {
        slot.number = &machine.globals.numbers[static_cast<size_t>(number)];
        slot.number_room = static_cast<uint32_t>(count - number);
        slot.number_origin = {StorageKind::kGlobalNumber, number, number, count};
        return;
    }
    std::vector<int32_t>& locals = machine.current->locals.numbers;
    int32_t local = number - count;
    if (number < 0 || local >= static_cast<int32_t>(locals.size())) {
        BindingOrigin origin = number < 0
                                   ? BindingOrigin{StorageKind::kGlobalNumber, -1, number, count}
                                   : BindingOrigin{StorageKind::kLocalNumber, -1, local,
                                                   static_cast<int32_t>(locals.size())};
        RaiseBeyondStorage(runtime, origin, origin.index);
    }
    slot.number = &locals[static_cast<size_t>(local)];
    slot.number_room = static_cast<uint32_t>(static_cast<int32_t>(locals.size()) - local);
    slot.number_origin = {StorageKind::kLocalNumber, local, local,
                          static_cast<int32_t>(locals.size())};
}

void BindString(Runtime& runtime, OperandSlot& slot, int16_t number) {
    ScriptMachine& machine = runtime.machine;
    int32_t count = machine.counts.strings;
    if (number >= 0 && number < count) {
        slot.text = machine.globals.strings[static_cast<size_t>(number)].data();
        slot.text_room = static_cast<uint32_t>(count - number);
        slot.text_origin = {StorageKind::kGlobalString, number, number, count};
        return;
    }
    std::vector<StringSlot>& locals = machine.current->locals.strings;
    int32_t local = number - count;
    if (number < 0 || local >= static_cast<int32_t>(locals.size())) {
        BindingOrigin origin = number < 0
                                   ? BindingOrigin{StorageKind::kGlobalString, -1, number, count}
                                   : BindingOrigin{StorageKind::kLocalString, -1, local,
                                                   static_cast<int32_t>(locals.size())};
        RaiseBeyondStorage(runtime, origin, origin.index);
    }
    slot.text = locals[static_cast<size_t>(local)].data();
    slot.text_room = static_cast<uint32_t>(static_cast<int32_t>(locals.size()) - local);
    slot.text_origin = {StorageKind::kLocalString, local, local,
                        static_cast<int32_t>(locals.size())};
}

// Finds array `number` of a kind: global below the global count, local above.
template <typename Element>
std::vector<Element>* FindArray(std::vector<std::vector<Element>>& globals,
                                std::vector<std::vector<Element>>& locals, int32_t global_count,
                                int16_t number, bool& is_local, int32_t& shown_number) {
    if (number >= 0 && number < global_count) {
        is_local = false;
        shown_number = number;
        return &globals[static_cast<size_t>(number)];
    }
    is_local = number >= 0;
    shown_number = is_local ? number - global_count : number;
    if (is_local && shown_number < static_cast<int32_t>(locals.size())) {
        return &locals[static_cast<size_t>(shown_number)];
    }
    return nullptr;
}

void BindNumericElement(Runtime& runtime, OperandSlot& slot, int16_t array, int32_t index) {
    ScriptMachine& machine = runtime.machine;
    bool is_local = false;
    int32_t shown = 0;
    std::vector<int32_t>* cells =
        FindArray(machine.globals.numeric_arrays, machine.current->locals.numeric_arrays,
                  machine.counts.numeric_arrays, array, is_local, shown);
    StorageKind kind = is_local ? StorageKind::kLocalNumericArray
                                : StorageKind::kGlobalNumericArray;
    int32_t size = cells ? static_cast<int32_t>(cells->size()) : 0;
    if (index < 0 || index >= size) {
        RaiseBeyondStorage(runtime, BindingOrigin{kind, shown, index, size}, index);
    }
    slot.number = &(*cells)[static_cast<size_t>(index)];
    slot.number_room = static_cast<uint32_t>(size - index);
    slot.number_origin = {kind, shown, index, size};
}

void BindStringElement(Runtime& runtime, OperandSlot& slot, int16_t array, int32_t index) {
    ScriptMachine& machine = runtime.machine;
    bool is_local = false;
    int32_t shown = 0;
    std::vector<StringSlot>* strings =
        FindArray(machine.globals.string_arrays, machine.current->locals.string_arrays,
                  machine.counts.string_arrays, array, is_local, shown);
    StorageKind kind = is_local ? StorageKind::kLocalStringArray
                                : StorageKind::kGlobalStringArray;
    int32_t size = strings ? static_cast<int32_t>(strings->size()) : 0;
    if (index < 0 || index >= size) {
        RaiseBeyondStorage(runtime, BindingOrigin{kind, shown, index, size}, index);
    }
    slot.text = (*strings)[static_cast<size_t>(index)].data();
    slot.text_room = static_cast<uint32_t>(size - index);
    slot.text_origin = {kind, shown, index, size};
}

void DecodeInlineString(Runtime& runtime, OperandSlot& slot) {
    ScriptFrame& frame = *runtime.machine.current;
    const uint8_t* code = frame.code.data();
    size_t size = frame.code.size();
    size_t position = frame.position;
    size_t stored = 0;
    for (;;) {
        if (position >= size) {
            frame.position = static_cast<uint32_t>(position);
            RaiseCodeOverrun(runtime);
        }
        uint8_t byte = static_cast<uint8_t>(~code[position++]);
        if (byte == 0) {
            break;
        }
        // An over-long literal keeps its first 100 bytes; the stream stays in step.
        if (stored < kStringMax) {
            slot.buffer[stored++] = byte;
        }
    }
    slot.buffer[stored] = 0;
    frame.position = static_cast<uint32_t>(position);
    slot.BindOwnBuffer();
}

void DecodeInto(Runtime& runtime, OperandSlot& slot, int nesting) {
    uint8_t type = FetchU8(runtime);
    switch (type) {
        case 1:
            slot.cell = static_cast<int8_t>(FetchU8(runtime));
            slot.BindOwnCell();
            return;
        case 3:
            DecodeInlineString(runtime, slot);
            return;
        case 4:
            slot.cell = FetchI16(runtime);
            slot.BindOwnCell();
            return;
        case 5:
            BindNumber(runtime, slot, FetchI16(runtime));
            return;
        case 6:
            BindString(runtime, slot, FetchI16(runtime));
            return;
        case 7:
            slot.cell = FetchI32(runtime);
            slot.BindOwnCell();
            return;
        case 8: {
            int16_t array = FetchI16(runtime);
            int32_t index = DecodeIndex(runtime, nesting);
            BindNumericElement(runtime, slot, array, index);
            return;
        }
        case 9: {
            int16_t array = FetchI16(runtime);
            int32_t index = DecodeIndex(runtime, nesting);
            BindStringElement(runtime, slot, array, index);
            return;
        }
        default:
            // Types 0, 2 and 10 to 255 are just the type byte; the binding stays.
            return;
    }
}

}  // namespace

void DecodeOperand(Runtime& runtime, int slot) {
    DecodeInto(runtime, runtime.machine.slots[static_cast<size_t>(slot)], 0);
}

void DecodeOperands(Runtime& runtime, int first, int count) {
    for (int i = 0; i < count; ++i) {
        DecodeOperand(runtime, first + i);
    }
}

}  // namespace vornu
