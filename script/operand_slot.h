#pragma once

#include <cstdint>

#include "script/string_slot.h"

namespace vornu {

// Where an operand's binding points, for the messages of accesses that run past
// the end of its storage.
enum class StorageKind : uint8_t {
    kOwnCell,
    kGlobalNumber,
    kLocalNumber,
    kGlobalNumericArray,
    kLocalNumericArray,
    kOwnBuffer,
    kGlobalString,
    kLocalString,
    kGlobalStringArray,
    kLocalStringArray,
};

struct BindingOrigin {
    StorageKind kind = StorageKind::kOwnCell;
    int32_t number = 0;  // array number (local index for local arrays) or variable number
    int32_t index = 0;   // element index within the storage
    int32_t size = 1;    // number of elements of the storage
};

// One of the twenty shared operand registers. A decoded operand binds `number` or
// `text` to its storage; `*_room` counts the cells or slots from the binding to
// the end of that storage, so that multi-cell instructions stay inside it.
struct OperandSlot {
    OperandSlot() { ResetBindings(); }
    OperandSlot(const OperandSlot&) = delete;
    OperandSlot& operator=(const OperandSlot&) = delete;

    void BindOwnCell() {
        number = &cell;
        number_room = 1;
        number_origin = BindingOrigin{};
    }
    void BindOwnBuffer() {
        text = buffer.data();
        text_room = 1;
        text_origin = BindingOrigin{StorageKind::kOwnBuffer, 0, 0, 1};
    }
    void ResetBindings() {
        BindOwnCell();
        BindOwnBuffer();
    }

    int32_t* number = nullptr;
    uint8_t* text = nullptr;
    uint32_t number_room = 1;
    uint32_t text_room = 1;
    BindingOrigin number_origin;
    BindingOrigin text_origin;
    int32_t cell = 0;
    StringSlot buffer{};
};

inline constexpr int kOperandSlotCount = 20;
inline constexpr int kIndexSlot = 19;

}  // namespace vornu
