#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "effects/image_effect.h"
#include "script/string_slot.h"
#include "shell/formats/install_config.h"

namespace vornu {

// Global variables below this number are the scripts' working state and are never saved.
inline constexpr int32_t kFirstSavedVariable = 100;

// Stored bytes of a present Image and message window, after the present byte.
inline constexpr size_t kSavedImageSize = 147;
inline constexpr size_t kSavedWindowSize = 12;

// What a save file holds, sized by the running game's configuration: it has no
// header, so a file is always read with the current sizes.
struct SaveShape {
    size_t numbers = 0;  // numeric variables 100 to count − 1
    size_t strings = 0;  // string variables 100 to count − 1
    std::vector<size_t> numeric_array_sizes;
    std::vector<size_t> string_array_sizes;
    size_t images = 0;           // Images 1 to the highest number
    size_t message_windows = 0;  // message windows 1 to the highest number
};

// Negative counts and sizes count as none.
SaveShape SaveShapeFromConfig(const InstallConfig& config);

// The stored fields of an Image record, in file order. The owns-bitmap flag, the
// frames list and the bitmap are not stored.
struct SavedImage {
    int32_t first_frame = 0;
    int32_t last_frame = 0;
    int32_t current_frame = 0;
    int32_t frame_step = 0;
    int32_t wrap = 0;
    int32_t frame_interval = 0;
    int32_t interval_countdown = 0;
    ImageEffect effect;
    uint8_t animating = 0;
    uint8_t effect_active = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t visible = 0;
    int32_t layer = 0;
    int32_t fixed = 0;
    uint8_t hide_with_messages = 0;
    int32_t clip_left = 0;
    int32_t clip_top = 0;
    int32_t clip_right = 0;
    int32_t clip_bottom = 0;
    std::array<uint8_t, 40> reserved{};

    bool operator==(const SavedImage&) const = default;
};

struct SavedWindow {
    int32_t x = 0;
    int32_t y = 0;
    int32_t visible = 0;

    bool operator==(const SavedWindow&) const = default;
};

// The saved part of the game state. Image n is images[n − 1] and window n is
// message_windows[n − 1]; an empty entry is an object that does not exist.
struct SaveState {
    std::vector<int32_t> numbers;  // variable 100 is numbers[0]
    std::vector<StringSlot> strings;
    std::vector<std::vector<int32_t>> numeric_arrays;
    std::vector<std::vector<StringSlot>> string_arrays;
    std::vector<std::optional<SavedImage>> images;
    std::vector<std::optional<SavedWindow>> message_windows;
    int32_t scroll_x = 0;
    int32_t scroll_y = 0;
};

// A zeroed state of the shape, with no Image and no window. The shape must come
// from a checked configuration: this allocates what it says.
SaveState MakeSaveState(const SaveShape& shape);

// The largest file the state's sizes allow: every Image and window present.
uint64_t SaveSizeLimitBytes(const SaveState& state);

std::vector<uint8_t> SerializeSave(const SaveState& state);

struct SaveParse {
    size_t bytes_read = 0;
    bool complete = false;  // the file held every part
};

// Reads a save file over `state`, whose sizes give the layout. A value (a number,
// a string slot, a 40-byte block) is taken only when all its bytes are there, so
// a short file changes what lies before its end and leaves the rest of `state` as
// it was. An object stored as absent (present byte 0) leaves its entry as it was;
// one stored as present fills its entry, creating it when it was empty. Nothing
// is allocated apart from such entries.
SaveParse ParseSave(std::span<const uint8_t> bytes, SaveState& state);

// "SAVE\SAVE%c.DAT" with the byte (65 + slot) mod 256. nullopt when that byte
// cannot stand in a file name here: 0 ends the name, and '/' or '\' would make
// it a name in another directory.
std::optional<std::string> SaveFileName(int32_t slot);

inline constexpr const char* kSaveDirectoryName = "SAVE";

}  // namespace vornu
