// Group 0: arithmetic, comparison and string instructions. Every instruction
// decodes all its operands into slots 1 to 3 first and computes afterwards, so an
// operand that is read and written behaves as if it were read first.
#include <cstring>

#include "script/arithmetic.h"
#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"
#include "script/runtime_error.h"

namespace vornu {

namespace {

using Binary = int32_t (*)(int32_t, int32_t);

// One handler for each operation, with the function fixed at compile time. Slots 1 and 2 are the
// inputs and slot 3 takes the result: with Subtract, 7 and 3 store 4. The result may go to a
// variable that is also an input, as the operation is finished before the store.
template <Binary op>
void BinaryInstruction(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    Num(runtime, 3) = op(Num(runtime, 1), Num(runtime, 2));
}

// The in-place forms: the value comes first, the variable that changes second.
template <Binary op>
void InPlaceInstruction(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    // The target is the left operand although it is decoded second: with Subtract, a value of 3
    // and a variable holding 10 leave 7.
    int32_t& target = Num(runtime, 2);
    target = op(target, Num(runtime, 1));
}

// The zero check comes before the store, and the division relies on the raise not coming back
// here. The quotient is cut towards zero: -7 by 2 gives -3.
void Divide(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    if (Num(runtime, 2) == 0) {
        RaiseRuntimeError(runtime, 18);
    }
    Num(runtime, 3) = arithmetic::Quotient(Num(runtime, 1), Num(runtime, 2));
}

// The remainder takes the sign of the dividend: -7 by 2 gives -1. A zero divisor has an error
// number of its own, 19 where division has 18.
void Modulo(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    if (Num(runtime, 2) == 0) {
        RaiseRuntimeError(runtime, 19);
    }
    Num(runtime, 3) = arithmetic::Remainder(Num(runtime, 1), Num(runtime, 2));
}

// Here the divisor is slot 1 and the variable to divide is slot 2, so the zero check looks at slot
// 1, unlike in Divide.
void DivideBy(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    if (Num(runtime, 1) == 0) {
        RaiseRuntimeError(runtime, 18);
    }
    Num(runtime, 2) = arithmetic::Quotient(Num(runtime, 2), Num(runtime, 1));
}

// The operands lie as in DivideBy: a value of 4 and a variable holding 10 leave 2.
void ModuloBy(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    if (Num(runtime, 1) == 0) {
        RaiseRuntimeError(runtime, 19);
    }
    Num(runtime, 2) = arithmetic::Remainder(Num(runtime, 2), Num(runtime, 1));
}

void Assign(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    Num(runtime, 2) = Num(runtime, 1);
}

void Complement(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    Num(runtime, 2) = ~Num(runtime, 1);
}

void LogicalNot(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    // Gives exactly 1 or 0, so applying it twice turns 5 into 1, where Complement applied twice
    // gives 5 back.
    Num(runtime, 2) = Num(runtime, 1) == 0;
}

void Increment(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    Num(runtime, 1) = arithmetic::Add(Num(runtime, 1), 1);
}

void Decrement(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    Num(runtime, 1) = arithmetic::Subtract(Num(runtime, 1), 1);
}

void Concatenate(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    // The result is built aside because slot 3 may be the same variable as slot 1 or 2; writing
    // straight into it could destroy the tail before it is read.
    StringSlot work{};
    size_t length = SlotLength(Str(runtime, 1));
    std::memcpy(work.data(), Str(runtime, 1), length);
    std::string_view tail = StrView(runtime, 2);
    // The cut is by bytes and may split a double-byte character.
    for (size_t i = 0; i < tail.size() && length < kStringMax; ++i) {
        work[length++] = static_cast<uint8_t>(tail[i]);
    }
    // The loop stops at kStringMax at the latest, which leaves this place for the terminator. "ab"
    // and "cd" end with length 4, and five bytes are copied out.
    work[length] = 0;
    std::memcpy(Str(runtime, 3), work.data(), length + 1);
}

void CopyString(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    // The detour through a local slot keeps a copy of a variable onto itself from being an
    // overlapping memcpy. Bytes behind the new terminator keep their old values.
    StringSlot work{};
    SetSlotText(work.data(), StrView(runtime, 1));
    std::memcpy(Str(runtime, 2), work.data(), SlotLength(work.data()) + 1);
}

// Compares length and bytes, so upper and lower case differ; the result is 1 or 0.
void StringsEqual(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    Num(runtime, 3) = StrView(runtime, 1) == StrView(runtime, 2);
}

void StringsDiffer(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    Num(runtime, 3) = StrView(runtime, 1) != StrView(runtime, 2);
}

void Append(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    // Copied first, so that appending a variable to itself doubles it.
    StringSlot value{};
    SetSlotText(value.data(), StrView(runtime, 1));
    uint8_t* target = Str(runtime, 2);
    size_t length = SlotLength(target);
    // Appending "ab" to itself reads the copy and gives "abab". Reading from the target instead
    // would overwrite the terminator that ends the loop. Text beyond kStringMax is dropped.
    for (size_t i = 0; value[i] != 0 && length < kStringMax; ++i) {
        target[length++] = value[i];
    }
    target[length] = 0;
}

// Instruction numbers within the group. From 28 to 33 the handlers change their second operand in
// place, where 1 to 5 store into a third.
constexpr HandlerEntry kHandlers[] = {
    {1, &BinaryInstruction<arithmetic::Add>},
    {2, &BinaryInstruction<arithmetic::Subtract>},
    {3, &BinaryInstruction<arithmetic::Multiply>},
    {4, &Divide},
    {5, &Modulo},
    {6, &Assign},
    {7, &BinaryInstruction<arithmetic::BitAnd>},
    {8, &BinaryInstruction<arithmetic::BitOr>},
    {9, &BinaryInstruction<arithmetic::BitXor>},
    {10, &Complement},
    {11, &LogicalNot},
    {12, &BinaryInstruction<arithmetic::LogicalAnd>},
    {13, &BinaryInstruction<arithmetic::LogicalOr>},
    {14, &BinaryInstruction<arithmetic::Equal>},
    {15, &BinaryInstruction<arithmetic::NotEqual>},
    {16, &BinaryInstruction<arithmetic::Less>},
    {17, &BinaryInstruction<arithmetic::Greater>},
    {18, &BinaryInstruction<arithmetic::LessOrEqual>},
    {19, &BinaryInstruction<arithmetic::GreaterOrEqual>},
    {20, &BinaryInstruction<arithmetic::ShiftLeft>},
    {21, &BinaryInstruction<arithmetic::ShiftRight>},
    {22, &Concatenate},
    {23, &CopyString},
    {24, &StringsEqual},
    {25, &StringsDiffer},
    {26, &Increment},
    {27, &Decrement},
    {28, &InPlaceInstruction<arithmetic::Add>},
    {29, &InPlaceInstruction<arithmetic::Subtract>},
    {30, &InPlaceInstruction<arithmetic::Multiply>},
    {31, &DivideBy},
    {32, &ModuloBy},
    {33, &Append},
};

}  // namespace

// The span points at a static table, so it stays valid for the whole run.
std::span<const HandlerEntry> ArithmeticHandlers() {
    return kHandlers;
}

}  // namespace vornu
