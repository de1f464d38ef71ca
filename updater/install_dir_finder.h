#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "updater/update_files.h"

namespace vornu::updater {

// Where the game's installation is looked up when no directory is given: the
// registry of the Wine prefix in $WINEPREFIX, or ~/.wine. Empty when neither
// variable helps.
std::filesystem::path DefaultWinePrefix(const char* wineprefix_variable, const char* home_variable);

struct InstallDirRequest {
    std::optional<std::filesystem::path> given_dir;  // --install-dir wins over the registry
    std::filesystem::path wine_prefix;
    std::string_view registry_key;  // CP932, from the update file
};

// The installation directory, which must hold the runtime ("vornu.exe" or our
// "vornu"); nullopt when it cannot be found.
std::optional<std::filesystem::path> FindInstallDir(const InstallDirRequest& request,
                                                    UpdateFiles& files);

}  // namespace vornu::updater
