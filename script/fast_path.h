#pragma once

#include <cstdint>

#include "script/arithmetic.h"
#include "script/code_stream.h"
#include "script/formats/byte_reader.h"
#include "script/operand_decoder.h"

namespace vornu {

// The instructions that dominate the games' computing loops run here with the
// stream position held in a register, instead of through a call to their handler.
// They do exactly what their handlers do, with the same arithmetic; an operand
// that is not a common one (an array element, a local, a text) or anything near
// the end of the code leaves the instruction to the handler, which decodes the
// same operands again into the same slots.
namespace fast_path {

using Binary = int32_t (*)(int32_t, int32_t);

// 6 is the in-place form whose result is the value itself.
inline int32_t Second(int32_t, int32_t value) {
    return value;
}

// True when `operands` common operands fit before the end of the code, so that
// they can be decoded without checking each one.
[[gnu::always_inline]] inline bool Room(const OperandCursor& cursor, size_t operands) {
    return cursor.position + operands * kCommonOperandMax <= cursor.size;
}

[[gnu::always_inline]] inline bool Target(OperandCursor& cursor, OperandSlot& slot,
                                          int32_t*& cell) {
    if (!DecodeCommonOperandUnchecked(cursor, slot)) {
        return false;
    }
    cell = slot.number;
    return true;
}

template <Binary op>
[[gnu::always_inline]] inline bool BinaryInto3(ScriptMachine& machine, OperandCursor& cursor) {
    int32_t a = 0;
    int32_t b = 0;
    int32_t* result = nullptr;
    if (!Room(cursor, 3) || !DecodeCommonOperandUnchecked(cursor, machine.slots[1], a) ||
        !DecodeCommonOperandUnchecked(cursor, machine.slots[2], b) || !Target(cursor, machine.slots[3], result)) {
        return false;
    }
    *result = op(a, b);
    return true;
}

template <Binary op>
[[gnu::always_inline]] inline bool InPlace(ScriptMachine& machine, OperandCursor& cursor) {
    int32_t value = 0;
    int32_t* target = nullptr;
    if (!Room(cursor, 2) || !DecodeCommonOperandUnchecked(cursor, machine.slots[1], value) ||
        !Target(cursor, machine.slots[2], target)) {
        return false;
    }
    *target = op(*target, value);
    return true;
}

[[gnu::always_inline]] inline bool Step(ScriptMachine& machine, OperandCursor& cursor,
                                        int32_t delta) {
    int32_t* target = nullptr;
    if (!Room(cursor, 1) || !Target(cursor, machine.slots[1], target)) {
        return false;
    }
    *target = arithmetic::Add(*target, delta);
    return true;
}

[[gnu::always_inline]] inline void Jump(OperandCursor& cursor, int32_t offset) {
    cursor.position = RelativeTarget(cursor.position, cursor.size, offset);
}

[[gnu::always_inline]] inline bool Branch(ScriptMachine& machine, OperandCursor& cursor) {
    // An operand and the two offsets.
    int32_t value = 0;
    if (!Room(cursor, 3) || !DecodeCommonOperandUnchecked(cursor, machine.slots[1], value)) {
        return false;
    }
    const uint8_t* p = cursor.code + cursor.position;
    cursor.position += 8;
    Jump(cursor, LoadI32(value != 0 ? p : p + 4));
    return true;
}

[[gnu::always_inline]] inline bool Goto(OperandCursor& cursor) {
    if (cursor.position + 4 > cursor.size) {
        return false;
    }
    int32_t offset = LoadI32(cursor.code + cursor.position);
    cursor.position += 4;
    Jump(cursor, offset);
    return true;
}

// 100 runs the next instruction when its value is 0, otherwise skips the goto
// that follows it.
[[gnu::always_inline]] inline bool IfZero(ScriptMachine& machine, OperandCursor& cursor) {
    int32_t value = 0;
    if (!Room(cursor, 1) || !DecodeCommonOperandUnchecked(cursor, machine.slots[1], value)) {
        return false;
    }
    if (value != 0) {
        Jump(cursor, 6);
    }
    return true;
}

// Runs the instruction `number` (its number already read) when it is one of the
// fast ones and its operands allow; false leaves it to its handler.
[[gnu::always_inline]] inline bool Run(ScriptMachine& machine, int16_t number,
                                       OperandCursor& cursor) {
    switch (number) {
        case 1:
            return BinaryInto3<arithmetic::Add>(machine, cursor);
        case 2:
            return BinaryInto3<arithmetic::Subtract>(machine, cursor);
        case 3:
            return BinaryInto3<arithmetic::Multiply>(machine, cursor);
        case 6:
            return InPlace<Second>(machine, cursor);
        case 7:
            return BinaryInto3<arithmetic::BitAnd>(machine, cursor);
        case 8:
            return BinaryInto3<arithmetic::BitOr>(machine, cursor);
        case 9:
            return BinaryInto3<arithmetic::BitXor>(machine, cursor);
        case 12:
            return BinaryInto3<arithmetic::LogicalAnd>(machine, cursor);
        case 13:
            return BinaryInto3<arithmetic::LogicalOr>(machine, cursor);
        case 14:
            return BinaryInto3<arithmetic::Equal>(machine, cursor);
        case 15:
            return BinaryInto3<arithmetic::NotEqual>(machine, cursor);
        case 16:
            return BinaryInto3<arithmetic::Less>(machine, cursor);
        case 17:
            return BinaryInto3<arithmetic::Greater>(machine, cursor);
        case 18:
            return BinaryInto3<arithmetic::LessOrEqual>(machine, cursor);
        case 19:
            return BinaryInto3<arithmetic::GreaterOrEqual>(machine, cursor);
        case 20:
            return BinaryInto3<arithmetic::ShiftLeft>(machine, cursor);
        case 21:
            return BinaryInto3<arithmetic::ShiftRight>(machine, cursor);
        case 26:
            return Step(machine, cursor, 1);
        case 27:
            return Step(machine, cursor, -1);
        case 28:
            return InPlace<arithmetic::Add>(machine, cursor);
        case 29:
            return InPlace<arithmetic::Subtract>(machine, cursor);
        case 30:
            return InPlace<arithmetic::Multiply>(machine, cursor);
        case 100:
            return IfZero(machine, cursor);
        case 108:
            return Branch(machine, cursor);
        case 110:
            return Goto(cursor);
        default:
            return false;
    }
}

}  // namespace fast_path

}  // namespace vornu
