/*
 * Saves the player settings held in the runtime, either as a complete replacement of the file or
 * as a patch of one byte range in a file that must already exist. Both paths serialize the full
 * settings first, so the patch takes its bytes from the same layout.
 */
#include "shell/settings_file.h"

#include <cstdio>
#include <vector>

#include "script/formats/file_bytes.h"
#include "script/open_file_table.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

constexpr const char* kSettingsFileName = "SYSTEM.DAT";

}  // namespace

bool WriteWholeSettings(Runtime& runtime) {
    std::optional<std::filesystem::path> path = runtime.files.ForWriting(kSettingsFileName);
    if (!path) {
        return false;
    }
    std::vector<uint8_t> bytes = SerializePlayerSettings(runtime.settings);
    return WriteFileAtomically(*path, bytes);
}

bool WritePartialSettings(Runtime& runtime, size_t end_offset) {
    std::optional<std::filesystem::path> path = runtime.files.Find(kSettingsFileName);
    if (!path) {
        return false;
    }
    OpenFile file(std::fopen(path->c_str(), "rb+"));
    if (!file) {
        return false;
    }
    std::vector<uint8_t> bytes = SerializePlayerSettings(runtime.settings);
    if (std::fseek(file.get(), static_cast<long>(kSettingsSwitchesOffset), SEEK_SET) != 0) {
        return false;
    }
    // With end_offset 1094 and the range starting at 1085, nine bytes are written; an end below
    // the start would wrap around.
    size_t count = end_offset - kSettingsSwitchesOffset;
    bool written =
        std::fwrite(bytes.data() + kSettingsSwitchesOffset, 1, count, file.get()) == count;
    // The flush runs even after a short write, and brings out errors that buffering had held back.
    return std::fflush(file.get()) == 0 && written;
}

}  // namespace vornu
