#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vornu {

// Turns one source file into the bytes of an archive entry, by its extension:
// .vsa is script assembly, .png a picture, .bin is taken as it is. Nullopt with
// a message when the file cannot be read or converted.
std::optional<std::vector<uint8_t>> EntryFromSource(const std::filesystem::path& file,
                                                    std::string& error);

// True for the extensions EntryFromSource understands.
bool IsEntrySource(const std::filesystem::path& file);

}  // namespace vornu
