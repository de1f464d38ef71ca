#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "script/formats/archive_index.h"

namespace vornu {

struct ArchiveSource {
    std::string name;  // CP932, as the index stores it (lower case)
    std::vector<uint8_t> bytes;
};

// Lays the entries one after another in the data file, in the given order.
void BuildArchive(const std::vector<ArchiveSource>& sources, std::vector<uint8_t>& index_bytes,
                  std::vector<uint8_t>& data_bytes);

// The entry name for a source file: its stem, lower-cased, in CP932.
std::string EntryNameForFile(const std::filesystem::path& file, std::string& error);

// Reads the source files of a folder (sorted by name) and turns each into an
// entry by its extension. False with a message when one cannot be used.
bool CollectArchiveSources(const std::filesystem::path& folder, std::vector<ArchiveSource>& out,
                           std::string& error);

// The bytes of each entry of an archive: up to the next entry's offset or the end
// of the data file (scripts end where their own layout says).
struct ExtractedEntry {
    std::string name;
    uint32_t offset = 0;
    std::vector<uint8_t> bytes;
};
std::vector<ExtractedEntry> SliceArchive(const ArchiveIndex& index,
                                         const std::vector<uint8_t>& data, bool scripts);

}  // namespace vornu
