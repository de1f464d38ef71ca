/*
 * Moves game state between the running Runtime and a slot's file, with a SaveState as the halfway
 * form. Saving captures the live state into that form and serializes it. Loading captures the live
 * state too, lets ParseSave overwrite what the file supplies, then copies the result back, so
 * anything the file lacks returns with its present value. Both directions must agree on the
 * offsets: saved variables start at kFirstSavedVariable, and entry 0 of the image and window lists
 * stands for number 1.
 */
#include "persist/save_game.h"

#include <cstdio>
#include <filesystem>

#include "persist/formats/save_file.h"
#include "script/formats/file_bytes.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

// Must list the same fields as RestoreImage. LoadGame also starts from this copy, so a field left
// out here but restored there would reset the live record to its default whenever the file does
// not supply that Image.
SavedImage SaveImage(const ImageRecord& record) {
    SavedImage image;
    image.first_frame = record.first_frame;
    image.last_frame = record.last_frame;
    image.current_frame = record.current_frame;
    image.frame_step = record.frame_step;
    image.wrap = record.wrap;
    image.frame_interval = record.frame_interval;
    image.interval_countdown = record.interval_countdown;
    image.effect = record.effect;
    image.animating = record.animating;
    image.effect_active = record.effect_active;
    image.x = record.x;
    image.y = record.y;
    image.visible = record.visible;
    image.layer = record.layer;
    image.fixed = record.fixed;
    image.hide_with_messages = record.hide_with_messages;
    image.clip_left = record.clip_left;
    image.clip_top = record.clip_top;
    image.clip_right = record.clip_right;
    image.clip_bottom = record.clip_bottom;
    image.reserved = record.reserved;
    return image;
}

// Bitmap ownership, the frames list and the bitmaps stay as they are.
void RestoreImage(const SavedImage& image, ImageRecord& record) {
    record.first_frame = image.first_frame;
    record.last_frame = image.last_frame;
    record.current_frame = image.current_frame;
    record.frame_step = image.frame_step;
    record.wrap = image.wrap;
    record.frame_interval = image.frame_interval;
    record.interval_countdown = image.interval_countdown;
    record.effect = image.effect;
    record.animating = image.animating;
    record.effect_active = image.effect_active;
    record.x = image.x;
    record.y = image.y;
    record.visible = image.visible;
    record.layer = image.layer;
    record.fixed = image.fixed;
    record.hide_with_messages = image.hide_with_messages;
    record.clip_left = image.clip_left;
    record.clip_top = image.clip_top;
    record.clip_right = image.clip_right;
    record.clip_bottom = image.clip_bottom;
    record.reserved = image.reserved;
}

// Gives null both for a number past the end and for an empty place in the table, so callers need
// one test for a missing object. The table keeps ownership of the record.
ImageRecord* TableEntry(const std::vector<std::unique_ptr<ImageRecord>>& table, size_t number) {
    return number < table.size() ? table[number].get() : nullptr;
}

// Stops at the end of the shorter side and never resizes. With first = 100, a source of 105
// elements and a target of 5, target[0] takes source[100] and target[4] takes source[104]. Target
// elements without a source keep the value they had.
template <typename T>
void CopyFrom(const std::vector<T>& source, size_t first, std::vector<T>& target) {
    for (size_t i = 0; i < target.size() && first + i < source.size(); ++i) {
        target[i] = source[first + i];
    }
}

// The inverse of CopyFrom. Elements of the target below first are not touched, which is how the
// scripts' working variables 0 to 99 keep their values through a load.
template <typename T>
void CopyTo(const std::vector<T>& source, std::vector<T>& target, size_t first) {
    for (size_t i = 0; i < source.size() && first + i < target.size(); ++i) {
        target[first + i] = source[i];
    }
}

// The current state in the save file's shape. The shape comes from the
// configuration, which start-up has checked; the tables were allocated from it.
SaveState CaptureSave(const Runtime& runtime) {
    SaveState state = MakeSaveState(SaveShapeFromConfig(runtime.install));
    const VariableStorage& globals = runtime.machine.globals;
    CopyFrom(globals.numbers, kFirstSavedVariable, state.numbers);
    CopyFrom(globals.strings, kFirstSavedVariable, state.strings);
    for (size_t i = 0; i < state.numeric_arrays.size() && i < globals.numeric_arrays.size(); ++i) {
        CopyFrom(globals.numeric_arrays[i], 0, state.numeric_arrays[i]);
    }
    for (size_t i = 0; i < state.string_arrays.size() && i < globals.string_arrays.size(); ++i) {
        CopyFrom(globals.string_arrays[i], 0, state.string_arrays[i]);
    }
    const Scene& scene = runtime.scene;
    for (size_t i = 0; i < state.images.size(); ++i) {
        // Entry 0 is Image 1 and entry 4 is Image 5; Image 0 is not captured. Where no record
        // exists the entry stays empty, which stores the Image as absent.
        if (const ImageRecord* record = TableEntry(scene.images, i + 1)) {
            state.images[i] = SaveImage(*record);
        }
    }
    for (size_t i = 0; i < state.message_windows.size(); ++i) {
        if (const ImageRecord* window = TableEntry(scene.message_windows, i + 1)) {
            // Windows use the same record type as Images, but only position and visibility are
            // kept.
            state.message_windows[i] = SavedWindow{window->x, window->y, window->visible};
        }
    }
    state.scroll_x = scene.scroll_x;
    state.scroll_y = scene.scroll_y;
    return state;
}

// Only objects that exist now take their stored state.
void RestoreSave(const SaveState& state, Runtime& runtime) {
    VariableStorage& globals = runtime.machine.globals;
    CopyTo(state.numbers, globals.numbers, kFirstSavedVariable);
    CopyTo(state.strings, globals.strings, kFirstSavedVariable);
    for (size_t i = 0; i < state.numeric_arrays.size() && i < globals.numeric_arrays.size(); ++i) {
        CopyTo(state.numeric_arrays[i], globals.numeric_arrays[i], 0);
    }
    for (size_t i = 0; i < state.string_arrays.size() && i < globals.string_arrays.size(); ++i) {
        CopyTo(state.string_arrays[i], globals.string_arrays[i], 0);
    }
    Scene& scene = runtime.scene;
    for (size_t i = 0; i < state.images.size(); ++i) {
        ImageRecord* record = TableEntry(scene.images, i + 1);
        // Both sides can be missing: ParseSave may have filled an entry for an Image that does not
        // exist now, and that entry is dropped here instead of creating a record.
        if (record && state.images[i]) {
            RestoreImage(*state.images[i], *record);
        }
    }
    for (size_t i = 0; i < state.message_windows.size(); ++i) {
        ImageRecord* window = TableEntry(scene.message_windows, i + 1);
        if (window && state.message_windows[i]) {
            window->x = state.message_windows[i]->x;
            window->y = state.message_windows[i]->y;
            window->visible = state.message_windows[i]->visible;
        }
    }
    scene.scroll_x = state.scroll_x;
    scene.scroll_y = state.scroll_y;
}

}  // namespace

void SaveGame(Runtime& runtime, int32_t slot) {
    // The slot picks a letter: slot 0 gives byte 65 and so SAVEA.DAT, while slot 27 gives byte 92,
    // the backslash, and is refused.
    std::optional<std::string> name = SaveFileName(slot);
    if (!name) {
        std::fprintf(stderr, "vornu: slot %d has no save file name\n", slot);
        return;
    }
    if (std::optional<std::filesystem::path> directory =
            runtime.files.ForWriting(kSaveDirectoryName)) {
        // An existing directory is no error, and the error code overload reports a failure without
        // throwing. The code is not examined, because a directory that is really missing makes the
        // write below fail.
        std::error_code error;
        std::filesystem::create_directory(*directory, error);
    }
    std::optional<std::filesystem::path> path = runtime.files.ForWriting(*name);
    // The path is tested first, so nothing is captured or serialized without a place to write it.
    if (!path || !WriteFileAtomically(*path, SerializeSave(CaptureSave(runtime)))) {
        std::fprintf(stderr, "vornu: the save of slot %d could not be written\n", slot);
    }
}

void LoadGame(Runtime& runtime, int32_t slot) {
    std::optional<std::string> name = SaveFileName(slot);
    if (!name) {
        return;
    }
    std::optional<std::filesystem::path> path = runtime.files.Find(*name);
    if (!path) {
        return;
    }
    // Has to come before the read and the parse: its sizes give the file's layout and the read
    // limit, and its values stand in for whatever the file does not hold. Starting from a zeroed
    // state would wipe those parts on restore.
    SaveState state = CaptureSave(runtime);
    // Bytes past the layout would never be read; a huge stray file costs nothing.
    std::optional<std::vector<uint8_t>> bytes = ReadFileRegion(*path, 0, SaveSizeLimitBytes(state));
    if (!bytes) {
        return;
    }
    // The result is not consulted, so an incomplete file is still applied as far as it goes.
    ParseSave(*bytes, state);
    RestoreSave(state, runtime);
}

}  // namespace vornu
