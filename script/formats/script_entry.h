#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace vornu {

// A compiled script as it stands in the scenario data file: the instruction
// stream followed by the local variable counts and local array sizes.
struct ScriptEntry {
    std::vector<uint8_t> code;
    int32_t numeric_variables = 0;
    int32_t string_variables = 0;
    std::vector<int32_t> numeric_array_sizes;
    std::vector<int32_t> string_array_sizes;
};

// Limits that keep a damaged entry from asking for absurd amounts of memory.
inline constexpr int32_t kMaxLocalVariables = 1 << 20;
inline constexpr int32_t kMaxArrayElements = 1 << 24;

struct ScriptEntryResult {
    bool ok = false;
    bool unopenable = false;  // the data file itself could not be read
    ScriptEntry entry;
    std::string problem;  // why the entry was refused, for messages and tools
};

// Parses an entry from the bytes that start at its offset; trailing bytes after
// the entry are ignored. Truncated entries and negative or impossible counts are refused.
ScriptEntryResult ParseScriptEntry(std::span<const uint8_t> bytes);

// Reads just the entry at `offset` of a scenario data file.
ScriptEntryResult ReadScriptEntry(const std::filesystem::path& data_file, uint32_t offset);

std::vector<uint8_t> SerializeScriptEntry(const ScriptEntry& entry);

// Number of bytes the entry occupies in its data file.
size_t ScriptEntrySize(const ScriptEntry& entry);

}  // namespace vornu
