#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornu {

// The readable manifest an "update.dat" is built from (docs/updater.md):
//   version = 1.02
//   registry_key = "Software\\Maker\\Game"
//   caption = "ゲーム"
//   entry scenario 1.02 scenario/start.vsa
//   entry graphic 1.01 bg.png "bg01"
// Files are relative to `base_dir` and become entries through EntryFromSource.
std::optional<std::vector<uint8_t>> BuildUpdateFromManifest(std::string_view manifest,
                                                            const std::filesystem::path& base_dir,
                                                            std::string& error);

// An update file as manifest-like text, one line per record with its size;
// `error` tells where a damaged file stops being readable.
std::string ListUpdateFile(std::span<const uint8_t> bytes, std::string& error);

}  // namespace vornu
