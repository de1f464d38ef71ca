#pragma once

#include <cstdint>
#include <string_view>

#include "shell/runtime.h"

namespace vornu {

// Decodes the next operand of the current frame's stream into an OperandSlot.
void DecodeOperand(Runtime& runtime, int slot);

// Decodes `count` operands into slots first, first + 1, ...
void DecodeOperands(Runtime& runtime, int first, int count);

// Handler helpers: the value a slot's binding names.
inline int32_t& Num(Runtime& runtime, int slot) { return *runtime.machine.slots[slot].number; }
inline uint8_t* Str(Runtime& runtime, int slot) { return runtime.machine.slots[slot].text; }
inline std::string_view StrView(Runtime& runtime, int slot) {
    return SlotText(runtime.machine.slots[slot].text);
}

// Arithmetic wraps as the original's 32-bit integers did.
inline int32_t Wrap(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace vornu
