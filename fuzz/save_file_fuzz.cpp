// Any bytes as a save file. The first four bytes choose a small layout (the
// configuration a real game would give), the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "persist/formats/save_file.h"

namespace {

bool SameState(const vornu::SaveState& a, const vornu::SaveState& b) {
    return a.numbers == b.numbers && a.strings == b.strings &&
           a.numeric_arrays == b.numeric_arrays && a.string_arrays == b.string_arrays &&
           a.images == b.images && a.message_windows == b.message_windows &&
           a.scroll_x == b.scroll_x && a.scroll_y == b.scroll_y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    vornu::SaveShape shape;
    shape.numbers = data[0] & 15;
    shape.numeric_array_sizes = {static_cast<size_t>(data[0] >> 4)};
    shape.strings = data[1] & 3;
    shape.string_array_sizes = {static_cast<size_t>((data[1] >> 2) & 3)};
    shape.images = data[2] & 7;
    shape.message_windows = data[3] & 7;
    std::span<const uint8_t> file(data + 4, size - 4);

    vornu::SaveState state = vornu::MakeSaveState(shape);
    vornu::SaveParse parse = vornu::ParseSave(file, state);
    if (parse.bytes_read > file.size() || (parse.complete && parse.bytes_read == 0) ||
        parse.bytes_read > vornu::SaveSizeLimitBytes(state)) {
        std::abort();
    }
    // What was read writes out as a whole file that reads back to the same state.
    std::vector<uint8_t> written = vornu::SerializeSave(state);
    vornu::SaveState again = vornu::MakeSaveState(shape);
    vornu::SaveParse reparse = vornu::ParseSave(written, again);
    if (!reparse.complete || reparse.bytes_read != written.size() || !SameState(state, again)) {
        std::abort();
    }
    return 0;
}
