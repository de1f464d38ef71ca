#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/string_slot.h"

namespace vornu {

// Variables of one kind of scope: the globals, or one frame's locals.
struct VariableStorage {
    std::vector<int32_t> numbers;
    std::vector<StringSlot> strings;
    std::vector<std::vector<int32_t>> numeric_arrays;
    std::vector<std::vector<StringSlot>> string_arrays;

    void Clear() {
        numbers.clear();
        strings.clear();
        numeric_arrays.clear();
        string_arrays.clear();
    }
};

inline constexpr uint8_t kLoadedFileSlotDepth = 255;
inline constexpr size_t kGosubLimit = 50;
inline constexpr int kGosubFileLimit = 50;

// One script in execution.
struct ScriptFrame {
    std::string name;  // as configured for the root frame, lower-cased otherwise
    uint8_t depth = 0;
    uint32_t position = 0;
    VariableStorage locals;
    std::vector<uint32_t> gosub_stack;  // return positions, bottom first
    ScriptFrame* caller = nullptr;
    std::unique_ptr<ScriptFrame> callee;  // the frame pushed by gosubfile, owned
    std::vector<uint8_t> code;
    // The ten static frames of the LoadedFileSlots; never destroyed by a return.
    bool loaded_file_slot = false;

    bool empty_slot() const { return name.empty(); }

    void ReleaseStorage() {
        locals.Clear();
        gosub_stack.clear();
        code.clear();
        code.shrink_to_fit();
    }
};

}  // namespace vornu
