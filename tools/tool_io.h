#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vornu::tool {

// Reads a file or prints why not and returns nullopt.
std::optional<std::vector<uint8_t>> ReadOrComplain(const std::filesystem::path& path);

// Writes to a file, or to standard output for "-"; complains on failure.
bool WriteOrComplain(const std::string& path, std::span<const uint8_t> bytes);
bool WriteOrComplain(const std::string& path, std::string_view text);

// Prints an error to stderr and gives the exit code for it.
int Complain(const std::string& message);

}  // namespace vornu::tool
