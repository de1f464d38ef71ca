#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornu {

// The readable text forms of "system.ini" and "SYSTEM.DAT" (docs/tools.md).
// Dumping then building gives back the same bytes.

std::string DumpInstallConfig(std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> BuildInstallConfig(std::string_view text, std::string& error);

std::string DumpPlayerSettings(std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> BuildPlayerSettings(std::string_view text, std::string& error);

}  // namespace vornu
