#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "script/operand_slot.h"
#include "script/script_frame.h"

namespace vornu {

inline constexpr int kLoadedFileSlotCount = 10;

// The global counts of the four variable kinds, from the configuration.
struct GlobalCounts {
    int32_t numbers = 0;
    int32_t strings = 0;
    int32_t numeric_arrays = 0;
    int32_t string_arrays = 0;
};

// The script machine's registers and storage. Owned by the Runtime; the script
// thread uses it while it runs, the window thread only while it is parked.
struct ScriptMachine {
    GlobalCounts counts;
    VariableStorage globals;
    std::unique_ptr<ScriptFrame> root;
    std::array<ScriptFrame, kLoadedFileSlotCount> loaded_file_slots;
    ScriptFrame* current = nullptr;
    int16_t instruction_number = 0;
    std::array<OperandSlot, kOperandSlotCount> slots;

    ScriptMachine() {
        for (ScriptFrame& slot : loaded_file_slots) {
            slot.loaded_file_slot = true;
        }
    }

    // Called whenever frame storage goes away, so that no operand binding is left
    // pointing into it.
    void ResetOperandBindings() {
        for (OperandSlot& slot : slots) {
            slot.ResetBindings();
        }
    }
};

}  // namespace vornu
