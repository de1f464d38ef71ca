#pragma once

#include <cstdint>
#include <string_view>

#include "script/formats/byte_reader.h"
#include "shell/runtime.h"

namespace vornu {

// The general decoder: every operand type, with all checks.
void DecodeOperandSlow(Runtime& runtime, int slot);

// The stream and the globals as the inline decoder sees them, loaded once per
// instruction: slot stores could otherwise alias them and force reloads.
struct OperandCursor {
    const uint8_t* code;
    size_t size;
    size_t position;
    int32_t* globals;
    uint32_t global_count;
};

inline OperandCursor MakeCursor(ScriptMachine& machine) {
    const ScriptFrame& frame = *machine.current;
    return OperandCursor{frame.code.data(), frame.code.size(), frame.position,
                         machine.globals.numbers.data(),
                         static_cast<uint32_t>(machine.counts.numbers)};
}

// The longest common operand: a type byte and a 32-bit value.
inline constexpr size_t kCommonOperandMax = 5;

// The common operands (immediates and global numeric variables) decode here,
// inline, for a caller that has made sure kCommonOperandMax bytes are there;
// false leaves everything else to the general decoder. The operand's value comes
// back too, so that a computation need not read the slot again; callers that do
// not want it let the compiler drop the read.
[[gnu::always_inline]] inline bool DecodeCommonOperandUnchecked(OperandCursor& cursor,
                                                                OperandSlot& slot,
                                                                int32_t& value) {
    const uint8_t* p = cursor.code + cursor.position;
    switch (p[0]) {
        case 5: {
            int32_t number = LoadI16(p + 1);
            if (static_cast<uint32_t>(number) >= cursor.global_count) {
                return false;
            }
            int32_t* cell = cursor.globals + number;
            slot.number = cell;
            value = *cell;
            cursor.position += 3;
            return true;
        }
        case 1:
            value = static_cast<int8_t>(p[1]);
            cursor.position += 2;
            break;
        case 4:
            value = LoadI16(p + 1);
            cursor.position += 3;
            break;
        case 7:
            value = LoadI32(p + 1);
            cursor.position += 5;
            break;
        default:
            return false;
    }
    slot.cell = value;
    slot.number = &slot.cell;
    return true;
}

[[gnu::always_inline]] inline bool DecodeCommonOperandUnchecked(OperandCursor& cursor,
                                                                OperandSlot& slot) {
    int32_t unused = 0;
    return DecodeCommonOperandUnchecked(cursor, slot, unused);
}

[[gnu::always_inline]] inline bool DecodeCommonOperand(OperandCursor& cursor, OperandSlot& slot) {
    if (cursor.position + kCommonOperandMax > cursor.size) {
        return false;
    }
    return DecodeCommonOperandUnchecked(cursor, slot);
}

// Decodes `count` operands of the current frame's stream into slots first,
// first + 1, ... in stream order, each binding its slot to the operand's storage.
// Inlined, so that the instructions that run most get it unrolled for their count.
[[gnu::always_inline]] inline void DecodeOperands(Runtime& runtime, int first, int count) {
    ScriptMachine& machine = runtime.machine;
    OperandCursor cursor = MakeCursor(machine);
    int i = 0;
    for (; i < count; ++i) {
        if (!DecodeCommonOperand(cursor, machine.slots[static_cast<size_t>(first + i)])) {
            break;
        }
    }
    machine.current->position = static_cast<uint32_t>(cursor.position);
    for (; i < count; ++i) {
        DecodeOperandSlow(runtime, first + i);
    }
}

inline void DecodeOperand(Runtime& runtime, int slot) {
    DecodeOperands(runtime, slot, 1);
}

// Handler helpers: the value a slot's binding names.
inline int32_t& Num(Runtime& runtime, int slot) {
    return *runtime.machine.slots[slot].number;
}
inline uint8_t* Str(Runtime& runtime, int slot) {
    return runtime.machine.slots[slot].text;
}
inline std::string_view StrView(Runtime& runtime, int slot) {
    return SlotText(runtime.machine.slots[slot].text);
}

// Arithmetic wraps as the original's 32-bit integers did.
inline int32_t Wrap(uint32_t value) {
    return static_cast<int32_t>(value);
}

}  // namespace vornu
