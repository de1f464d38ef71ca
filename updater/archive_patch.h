#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "updater/formats/update_file.h"
#include "updater/update_files.h"

namespace vornu::updater {

enum class PatchResult { kApplied, kIndexUnopenable, kDataUnopenable, kWriteFailed };

struct PatchOutcome {
    PatchResult result = PatchResult::kApplied;
    std::filesystem::path file;  // the file that failed, as the player should see it
};

// Appends `data` to the archive's data file and points the index entry `name` at
// it, replacing the offset of the first entry of that name or adding one at the
// end. The data is on disk before the index changes, so an interrupted patch
// leaves the entry's old version in force.
PatchOutcome PatchArchive(UpdateFiles& files, const std::filesystem::path& install_dir,
                          UpdateArchive archive, std::string_view name,
                          std::span<const uint8_t> data);

}  // namespace vornu::updater
