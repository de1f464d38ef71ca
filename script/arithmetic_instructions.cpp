// Group 0: arithmetic, comparison and string instructions. Every instruction
// decodes all its operands into slots 1 to 3 first and computes afterwards, so an
// operand that is read and written behaves as if it were read first.
#include <climits>
#include <cstring>

#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"
#include "script/runtime_error.h"

namespace vornu {

namespace {

using Binary = int32_t (*)(int32_t, int32_t);

template <Binary op>
void BinaryInstruction(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    Num(runtime, 3) = op(Num(runtime, 1), Num(runtime, 2));
}

// The in-place forms: the value comes first, the variable that changes second.
template <Binary op>
void InPlaceInstruction(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    int32_t& target = Num(runtime, 2);
    target = op(target, Num(runtime, 1));
}

int32_t Add(int32_t a, int32_t b) { return Wrap(uint32_t(a) + uint32_t(b)); }
int32_t Subtract(int32_t a, int32_t b) { return Wrap(uint32_t(a) - uint32_t(b)); }
int32_t Multiply(int32_t a, int32_t b) { return Wrap(uint32_t(a) * uint32_t(b)); }
int32_t BitAnd(int32_t a, int32_t b) { return a & b; }
int32_t BitOr(int32_t a, int32_t b) { return a | b; }
int32_t BitXor(int32_t a, int32_t b) { return a ^ b; }
int32_t LogicalAnd(int32_t a, int32_t b) { return a != 0 && b != 0; }
int32_t LogicalOr(int32_t a, int32_t b) { return a != 0 || b != 0; }
int32_t Equal(int32_t a, int32_t b) { return a == b; }
int32_t NotEqual(int32_t a, int32_t b) { return a != b; }
int32_t Less(int32_t a, int32_t b) { return a < b; }
int32_t Greater(int32_t a, int32_t b) { return a > b; }
int32_t LessOrEqual(int32_t a, int32_t b) { return a <= b; }
int32_t GreaterOrEqual(int32_t a, int32_t b) { return a >= b; }
int32_t ShiftLeft(int32_t a, int32_t b) { return Wrap(uint32_t(a) << (b & 31)); }
int32_t ShiftRight(int32_t a, int32_t b) { return a >> (b & 31); }

// INT_MIN / -1 overflows; it wraps to INT_MIN, and its remainder is 0.
int32_t Quotient(int32_t a, int32_t b) { return (a == INT_MIN && b == -1) ? INT_MIN : a / b; }
int32_t Remainder(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }

void Divide(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    if (Num(runtime, 2) == 0) {
        RaiseRuntimeError(runtime, 18);
    }
    Num(runtime, 3) = Quotient(Num(runtime, 1), Num(runtime, 2));
}

void Modulo(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    if (Num(runtime, 2) == 0) {
        RaiseRuntimeError(runtime, 19);
    }
    Num(runtime, 3) = Remainder(Num(runtime, 1), Num(runtime, 2));
}

void DivideBy(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    if (Num(runtime, 1) == 0) {
        RaiseRuntimeError(runtime, 18);
    }
    Num(runtime, 2) = Quotient(Num(runtime, 2), Num(runtime, 1));
}

void ModuloBy(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    if (Num(runtime, 1) == 0) {
        RaiseRuntimeError(runtime, 19);
    }
    Num(runtime, 2) = Remainder(Num(runtime, 2), Num(runtime, 1));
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
    Num(runtime, 2) = Num(runtime, 1) == 0;
}

void Increment(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    Num(runtime, 1) = Add(Num(runtime, 1), 1);
}

void Decrement(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    Num(runtime, 1) = Subtract(Num(runtime, 1), 1);
}

void Concatenate(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    StringSlot work{};
    size_t length = SlotLength(Str(runtime, 1));
    std::memcpy(work.data(), Str(runtime, 1), length);
    std::string_view tail = StrView(runtime, 2);
    // The cut is by bytes and may split a double-byte character.
    for (size_t i = 0; i < tail.size() && length < kStringMax; ++i) {
        work[length++] = static_cast<uint8_t>(tail[i]);
    }
    work[length] = 0;
    std::memcpy(Str(runtime, 3), work.data(), length + 1);
}

void CopyString(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    StringSlot work{};
    SetSlotText(work.data(), StrView(runtime, 1));
    std::memcpy(Str(runtime, 2), work.data(), SlotLength(work.data()) + 1);
}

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
    for (size_t i = 0; value[i] != 0 && length < kStringMax; ++i) {
        target[length++] = value[i];
    }
    target[length] = 0;
}

constexpr HandlerEntry kHandlers[] = {
    {1, &BinaryInstruction<Add>},
    {2, &BinaryInstruction<Subtract>},
    {3, &BinaryInstruction<Multiply>},
    {4, &Divide},
    {5, &Modulo},
    {6, &Assign},
    {7, &BinaryInstruction<BitAnd>},
    {8, &BinaryInstruction<BitOr>},
    {9, &BinaryInstruction<BitXor>},
    {10, &Complement},
    {11, &LogicalNot},
    {12, &BinaryInstruction<LogicalAnd>},
    {13, &BinaryInstruction<LogicalOr>},
    {14, &BinaryInstruction<Equal>},
    {15, &BinaryInstruction<NotEqual>},
    {16, &BinaryInstruction<Less>},
    {17, &BinaryInstruction<Greater>},
    {18, &BinaryInstruction<LessOrEqual>},
    {19, &BinaryInstruction<GreaterOrEqual>},
    {20, &BinaryInstruction<ShiftLeft>},
    {21, &BinaryInstruction<ShiftRight>},
    {22, &Concatenate},
    {23, &CopyString},
    {24, &StringsEqual},
    {25, &StringsDiffer},
    {26, &Increment},
    {27, &Decrement},
    {28, &InPlaceInstruction<Add>},
    {29, &InPlaceInstruction<Subtract>},
    {30, &InPlaceInstruction<Multiply>},
    {31, &DivideBy},
    {32, &ModuloBy},
    {33, &Append},
};

}  // namespace

std::span<const HandlerEntry> ArithmeticHandlers() { return kHandlers; }

}  // namespace vornu
