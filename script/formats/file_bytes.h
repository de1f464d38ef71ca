#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace vornu {

// Whole-file and region reads; nullopt when the file cannot be opened.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);

// Reads up to `max_bytes` from `offset`; fewer bytes when the file ends first.
std::optional<std::vector<uint8_t>> ReadFileRegion(const std::filesystem::path& path,
                                                   uint64_t offset, uint64_t max_bytes);

// Writes through a temporary file that is flushed and renamed over the target,
// so that a crash leaves either the old or the new contents.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

bool WriteFileBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace vornu
