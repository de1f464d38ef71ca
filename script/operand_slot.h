#pragma once

#include <cstdint>

#include "script/string_slot.h"

namespace vornu {

// One of the twenty shared operand registers. A decoded operand binds `number`
// or `text` to its storage: a variable, an array element, or the slot's own cell
// or buffer for immediates. A binding stays valid until the slot is decoded again
// or the storage it names goes away (the machine then resets every binding).
struct OperandSlot {
    OperandSlot() { ResetBindings(); }
    OperandSlot(const OperandSlot&) = delete;
    OperandSlot& operator=(const OperandSlot&) = delete;

    void ResetBindings() {
        number = &cell;
        text = buffer.data();
    }

    int32_t* number = nullptr;
    uint8_t* text = nullptr;
    int32_t cell = 0;
    StringSlot buffer{};
};

inline constexpr int kOperandSlotCount = 20;
inline constexpr int kIndexSlot = 19;

}  // namespace vornu
