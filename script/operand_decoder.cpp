/*
 * Decodes one operand from the current frame's stream and points a slot at its value. A type byte
 * picks the form: immediates and inline strings are kept in the slot itself, while variables and
 * array elements are bound to their own storage, so a write through the slot reaches them. An
 * element's index is itself an operand, which makes the decoder recursive.
 */
#include "script/operand_decoder.h"

#include "script/code_stream.h"
#include "script/operand_storage.h"
#include "script/runtime_error.h"

namespace vornu {

namespace {

// An element index may itself be an element; each level costs a few bytes of
// stream, so the depth is bounded to keep a damaged stream from exhausting the stack.
constexpr int kMaxIndexNesting = 8;

void DecodeInto(Runtime& runtime, OperandSlot& slot, int nesting);

// All nesting levels share one index slot. That works because the value is returned as a copy, and
// an outer level binds the slot only after the inner index has been used. Nesting 0 to 7 is
// accepted, so a ninth index in a chain raises the error before its bytes are read.
int32_t DecodeIndex(Runtime& runtime, int nesting) {
    if (nesting >= kMaxIndexNesting) {
        RaiseRuntimeError(runtime, 20, std::to_string(runtime.machine.instruction_number));
    }
    OperandSlot& index_slot = runtime.machine.slots[kIndexSlot];
    DecodeInto(runtime, index_slot, nesting + 1);
    return *index_slot.number;
}

// Variable numbers below the global count name globals, the others the current
// frame's locals; numbers beyond both are reported as the variable table's bounds.
template <typename Element>
Element* BindVariable(Runtime& runtime, std::vector<Element>& globals, std::vector<Element>& locals,
                      int16_t number, StorageKind global_kind, StorageKind local_kind) {
    // With 100 globals, number 99 is the last global and 103 is local 3. A negative number is
    // reported against the globals.
    int32_t count = static_cast<int32_t>(globals.size());
    if (number >= 0 && number < count) {
        return &globals[static_cast<size_t>(number)];
    }
    int32_t local = number - count;
    if (number < 0 || local >= static_cast<int32_t>(locals.size())) {
        BindingOrigin origin =
            number < 0 ? BindingOrigin{global_kind, -1, number, count}
                       : BindingOrigin{local_kind, -1, local, static_cast<int32_t>(locals.size())};
        // Nothing below checks the range again, so this call must not return.
        RaiseBeyondStorage(runtime, origin, origin.index);
    }
    return &locals[static_cast<size_t>(local)];
}

// Arrays below the global count are global, the others the frame's locals. The
// message names a local array by its local index.
template <typename Element>
Element* BindElement(Runtime& runtime, std::vector<std::vector<Element>>& globals,
                     std::vector<std::vector<Element>>& locals, int16_t array, int32_t index,
                     StorageKind global_kind, StorageKind local_kind) {
    int32_t global_count = static_cast<int32_t>(globals.size());
    std::vector<Element>* cells = nullptr;
    bool local = array >= global_count;
    int32_t shown = local ? array - global_count : array;
    if (array >= 0 && array < global_count) {
        cells = &globals[static_cast<size_t>(array)];
    } else if (local && shown < static_cast<int32_t>(locals.size())) {
        cells = &locals[static_cast<size_t>(shown)];
    }
    // An unknown array leaves cells null and counts as size 0, so the one check below catches both
    // a bad array and a bad index. With 10 global arrays, array 12 is shown as local array 2.
    int32_t size = cells ? static_cast<int32_t>(cells->size()) : 0;
    if (index < 0 || index >= size) {
        RaiseBeyondStorage(
            runtime, BindingOrigin{local ? local_kind : global_kind, shown, index, size}, index);
    }
    return &(*cells)[static_cast<size_t>(index)];
}

// Bytes are stored complemented, so 0xBE reads as 'A' and 0xFF ends the literal. The buffer needs
// kStringMax + 1 bytes to leave room for the terminator.
void DecodeInlineString(Runtime& runtime, OperandSlot& slot) {
    ScriptFrame& frame = *runtime.machine.current;
    const uint8_t* code = frame.code.data();
    size_t size = frame.code.size();
    size_t position = frame.position;
    size_t stored = 0;
    for (;;) {
        if (position >= size) {
            // The frame's position is brought up to date before the error is raised, since the
            // loop advances only its local copy.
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
    slot.text = slot.buffer.data();
}

void DecodeInto(Runtime& runtime, OperandSlot& slot, int nesting) {
    ScriptMachine& machine = runtime.machine;
    uint8_t type = FetchU8(runtime);
    switch (type) {
        case 1:
            // The byte is signed, so 0xFF becomes -1. Because number points at the slot's own
            // cell, a write to an immediate changes only this slot.
            slot.cell = static_cast<int8_t>(FetchU8(runtime));
            slot.number = &slot.cell;
            return;
        case 3:
            DecodeInlineString(runtime, slot);
            return;
        case 4:
            slot.cell = FetchI16(runtime);
            slot.number = &slot.cell;
            return;
        case 5:
            // The binding is a raw pointer into the vector, so it goes stale if the variables are
            // resized or freed.
            slot.number = BindVariable(runtime, machine.globals.numbers,
                                       machine.current->locals.numbers, FetchI16(runtime),
                                       StorageKind::kGlobalNumber, StorageKind::kLocalNumber);
            return;
        case 6:
            // String operands set only the text binding; number keeps whatever it pointed to
            // before.
            slot.text = BindVariable(runtime, machine.globals.strings,
                                     machine.current->locals.strings, FetchI16(runtime),
                                     StorageKind::kGlobalString, StorageKind::kLocalString)
                            ->data();
            return;
        case 7:
            slot.cell = FetchI32(runtime);
            slot.number = &slot.cell;
            return;
        case 8: {
            // The array number comes before the index in the stream. Separate statements fix that
            // order, which function arguments would not guarantee.
            int16_t array = FetchI16(runtime);
            int32_t index = DecodeIndex(runtime, nesting);
            slot.number = BindElement(
                runtime, machine.globals.numeric_arrays, machine.current->locals.numeric_arrays,
                array, index, StorageKind::kGlobalNumericArray, StorageKind::kLocalNumericArray);
            return;
        }
        case 9: {
            int16_t array = FetchI16(runtime);
            int32_t index = DecodeIndex(runtime, nesting);
            slot.text = BindElement(runtime, machine.globals.string_arrays,
                                    machine.current->locals.string_arrays, array, index,
                                    StorageKind::kGlobalStringArray, StorageKind::kLocalStringArray)
                            ->data();
            return;
        }
        default:
            // Types 0, 2 and 10 to 255 are just the type byte; the binding stays.
            return;
    }
}

}  // namespace

// Reads from the frame's stored position, so a caller that decodes through a cursor must write its
// position back first, as DecodeOperands does. The slot number is not checked.
void DecodeOperandSlow(Runtime& runtime, int slot) {
    DecodeInto(runtime, runtime.machine.slots[static_cast<size_t>(slot)], 0);
}

}  // namespace vornu
