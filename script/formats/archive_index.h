#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornu {

// One record of an archive index: the entry name (stored complemented, lower
// case as far as ASCII goes) and the entry's offset in the data file.
struct ArchiveEntry {
    std::string name;
    uint32_t offset = 0;
};

using ArchiveIndex = std::vector<ArchiveEntry>;

// The longest name the runtime's index record can hold.
inline constexpr size_t kArchiveNameMax = 51;

// Reads the records of an index file. A file that ends inside a record yields
// only its complete records.
ArchiveIndex ParseArchiveIndex(std::span<const uint8_t> bytes);

std::vector<uint8_t> SerializeArchiveIndex(const ArchiveIndex& index);

// The one lookup rule: the requested name is lower-cased (ASCII letters only,
// double-byte characters untouched) and compared byte for byte; the first match wins.
const ArchiveEntry* FindArchiveEntry(const ArchiveIndex& index, std::string_view name);

// The five archive pairs, in the order start-up loads them.
enum class ArchiveKind : uint8_t { kScenario, kGraphic, kSound, kVoice, kBgm };

struct ArchiveFiles {
    std::string_view index_name;
    std::string_view data_name;
};

ArchiveFiles ArchiveFileNames(ArchiveKind kind);

}  // namespace vornu
