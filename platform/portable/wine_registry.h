#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vornu {

// Wine keeps a user's registry as text in the prefix ("user.reg"): sections like
//   [Software\\Maker\\Game] 1700000000
//   "SYSTEM"="C:\\Games\\Game"
// with key paths relative to HKEY_CURRENT_USER and C-like escapes in names and
// strings. Key paths and value names match regardless of ASCII case, as the
// registry's do.

// The string value `value_name` of the key `key_path` (backslash-separated, UTF-8),
// in UTF-8; nullopt when the key, the value or a string there is missing.
std::optional<std::string> FindWineRegistryString(std::string_view registry_text,
                                                  std::string_view key_path,
                                                  std::string_view value_name);

// The Unix path of a Windows path inside a prefix: the drive letter goes through
// the prefix's dosdevices (c: -> ../drive_c), the rest is matched component by
// component regardless of ASCII case. Nullopt when it names nothing that exists.
std::optional<std::filesystem::path> WineUnixPath(const std::filesystem::path& prefix,
                                                  std::string_view windows_path);

}  // namespace vornu
