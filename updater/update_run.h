#pragma once

#include <filesystem>
#include <optional>

#include "platform/message_box.h"
#include "updater/update_files.h"

namespace vornu::updater {

struct UpdateRunOptions {
    std::filesystem::path current_dir;                 // where "update.dat" is
    std::optional<std::filesystem::path> install_dir;  // given on the command line
    std::filesystem::path wine_prefix;                 // whose registry names the installation
};

// Applies "update.dat" to the installed game and shows what happened. Returns the
// process exit value: 0, or -1 when nothing or not all of the update could be applied.
int RunUpdate(const UpdateRunOptions& options, UpdateFiles& files, MessageBoxes& boxes);

}  // namespace vornu::updater
