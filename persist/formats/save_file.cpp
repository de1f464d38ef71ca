/*
 * Turns the saved state of a game into bytes and back. SaveShapeFromConfig takes the counts from
 * the configuration, and MakeSaveState builds a blank state with them. SerializeSave and ParseSave
 * then walk a state in the same order: numbers, strings, numeric arrays, string arrays, images,
 * message windows and the scroll position. The bytes carry no counts or names, so a file makes
 * sense only for a state of the shape it was written from, and a change to the order or width of a
 * field must be made on both sides.
 */
#include "persist/formats/save_file.h"

#include <algorithm>

#include "script/formats/byte_reader.h"
#include "script/formats/byte_writer.h"

namespace vornu {

namespace {

size_t NonNegative(int64_t value) {
    // Without this, a negative count would turn into a huge size_t and a huge allocation.
    return value > 0 ? static_cast<size_t>(value) : 0;
}

std::vector<size_t> Sizes(const std::vector<int32_t>& sizes) {
    std::vector<size_t> out;
    out.reserve(sizes.size());
    for (int32_t size : sizes) {
        // A size of zero or less still gets an entry, so the arrays after it keep their numbers.
        out.push_back(NonNegative(size));
    }
    return out;
}

// Writes the block that SaveReader::Effect reads as one piece of 40 bytes: kind at 0, the values
// of p from 4, first_frame at 36 and the padding from 37.
void WriteEffect(ByteWriter& out, const ImageEffect& effect) {
    out.I32(effect.kind);
    for (int32_t value : effect.p) {
        out.I32(value);
    }
    out.U8(effect.first_frame);
    out.Bytes(effect.padding);
}

// Field order and widths must match ReadImage line by line, since nothing in the bytes marks where
// a field begins.
void WriteImage(ByteWriter& out, const SavedImage& image) {
    out.I32(image.first_frame);
    out.I32(image.last_frame);
    out.I32(image.current_frame);
    out.I32(image.frame_step);
    out.I32(image.wrap);
    out.I32(image.frame_interval);
    out.I32(image.interval_countdown);
    WriteEffect(out, image.effect);
    out.U8(image.animating);
    out.U8(image.effect_active);
    out.I32(image.x);
    out.I32(image.y);
    out.I32(image.visible);
    out.I32(image.layer);
    out.I32(image.fixed);
    out.U8(image.hide_with_messages);
    out.I32(image.clip_left);
    out.I32(image.clip_top);
    out.I32(image.clip_right);
    out.I32(image.clip_bottom);
    // The reserved bytes are written and read back like the other fields, so they survive a save
    // and a load.
    out.Bytes(image.reserved);
}

// Reads values until the first one that does not fit; from there on every read
// fails, so that no later, shorter value is taken from the bytes left over.
class SaveReader {
public:
    explicit SaveReader(std::span<const uint8_t> bytes) : reader_(bytes) {}

    bool ended() const { return ended_; }
    size_t position() const { return reader_.position(); }

    void I32(int32_t& value) {
        // A failed read leaves `value` as it was. ParseSave builds on this: whatever the file is
        // too short for keeps the content the state had before.
        if (!ended_ && !reader_.ReadI32(value)) {
            ended_ = true;
        }
    }
    void U8(uint8_t& value) {
        if (!ended_ && !reader_.ReadU8(value)) {
            ended_ = true;
        }
    }
    void Bytes(std::span<uint8_t> out) {
        std::span<const uint8_t> in;
        if (ended_ || !reader_.ReadBytes(out.size(), in)) {
            ended_ = true;
            return;
        }
        std::copy(in.begin(), in.end(), out.begin());
    }

    // The effect block is one value: a half-read block would be an effect no
    // instruction ever set up.
    void Effect(ImageEffect& effect) {
        std::span<const uint8_t> in;
        if (ended_ || !reader_.ReadBytes(40, in)) {
            ended_ = true;
            return;
        }
        effect.kind = LoadI32(in.data());
        for (size_t i = 0; i < effect.p.size(); ++i) {
            // Skips the 4 bytes of kind, so p[2] comes from byte 12.
            effect.p[i] = LoadI32(in.data() + 4 + 4 * i);
        }
        effect.first_frame = in[36];
        std::copy(in.begin() + 37, in.end(), effect.padding.begin());
    }

private:
    ByteReader reader_;
    bool ended_ = false;
};

// Apart from the effect block, each field is taken separately: an image cut off by the end of the
// file has new values up to that point and its earlier ones after it.
void ReadImage(SaveReader& in, SavedImage& image) {
    in.I32(image.first_frame);
    in.I32(image.last_frame);
    in.I32(image.current_frame);
    in.I32(image.frame_step);
    in.I32(image.wrap);
    in.I32(image.frame_interval);
    in.I32(image.interval_countdown);
    in.Effect(image.effect);
    in.U8(image.animating);
    in.U8(image.effect_active);
    in.I32(image.x);
    in.I32(image.y);
    in.I32(image.visible);
    in.I32(image.layer);
    in.I32(image.fixed);
    in.U8(image.hide_with_messages);
    in.I32(image.clip_left);
    in.I32(image.clip_top);
    in.I32(image.clip_right);
    in.I32(image.clip_bottom);
    in.Bytes(image.reserved);
}

// The present byte, then the object's fields over its entry. Any non-zero byte
// counts as present, as truth values do everywhere else.
template <typename Saved, typename ReadFields>
void ReadObject(SaveReader& in, std::optional<Saved>& entry, ReadFields read_fields) {
    // Starts at 0 so that a failed read counts as absent.
    uint8_t present = 0;
    in.U8(present);
    // An absent mark skips the fields but does not remove an object the entry already holds. A
    // caller that wants exactly the file's objects has to pass a state without any.
    if (in.ended() || present == 0) {
        return;
    }
    // A new object starts from its default values; an existing one is overwritten field by field.
    if (!entry) {
        entry.emplace();
    }
    read_fields(in, *entry);
}

}  // namespace

SaveShape SaveShapeFromConfig(const InstallConfig& config) {
    SaveShape shape;
    // Variables numbered below kFirstSavedVariable are left out of the save. The subtraction is
    // done in 64 bits so that it cannot overflow, and a configuration with fewer variables than
    // that gives 0.
    shape.numbers = NonNegative(int64_t{config.numeric_variable_count} - kFirstSavedVariable);
    shape.strings = NonNegative(int64_t{config.string_variable_count} - kFirstSavedVariable);
    shape.numeric_array_sizes = Sizes(config.numeric_array_sizes);
    shape.string_array_sizes = Sizes(config.string_array_sizes);
    shape.images = NonNegative(config.max_image);
    shape.message_windows = NonNegative(config.max_message_window);
    return shape;
}

SaveState MakeSaveState(const SaveShape& shape) {
    SaveState state;
    state.numbers.assign(shape.numbers, 0);
    state.strings.assign(shape.strings, StringSlot{});
    for (size_t size : shape.numeric_array_sizes) {
        // Builds an array of `size` zeros, not one of two elements.
        state.numeric_arrays.emplace_back(size, 0);
    }
    for (size_t size : shape.string_array_sizes) {
        state.string_arrays.emplace_back(size, StringSlot{});
    }
    // The new entries are empty optionals, so every image and window starts out absent.
    state.images.resize(shape.images);
    state.message_windows.resize(shape.message_windows);
    return state;
}

// An upper bound, as each image and window is counted as present with its mark byte; an absent one
// takes just that byte. A state with 10 numbers and nothing else gives 4 * 10 + 8 = 48, the 8
// being the two scroll values.
uint64_t SaveSizeLimitBytes(const SaveState& state) {
    uint64_t size = 4 * uint64_t{state.numbers.size()} + kStringSlotSize * state.strings.size();
    for (const std::vector<int32_t>& array : state.numeric_arrays) {
        size += 4 * uint64_t{array.size()};
    }
    for (const std::vector<StringSlot>& array : state.string_arrays) {
        size += kStringSlotSize * uint64_t{array.size()};
    }
    size += (1 + kSavedImageSize) * uint64_t{state.images.size()};
    size += (1 + kSavedWindowSize) * uint64_t{state.message_windows.size()};
    return size + 8;
}

std::vector<uint8_t> SerializeSave(const SaveState& state) {
    std::vector<uint8_t> bytes;
    // Reserving the bound up front spares the buffer from growing while it is written.
    bytes.reserve(static_cast<size_t>(SaveSizeLimitBytes(state)));
    ByteWriter out(bytes);
    for (int32_t value : state.numbers) {
        out.I32(value);
    }
    for (const StringSlot& slot : state.strings) {
        // A slot is written at its full size whatever the length of its text, which keeps later
        // values at predictable places.
        out.Bytes(slot);
    }
    for (const std::vector<int32_t>& array : state.numeric_arrays) {
        for (int32_t value : array) {
            out.I32(value);
        }
    }
    for (const std::vector<StringSlot>& array : state.string_arrays) {
        for (const StringSlot& slot : array) {
            out.Bytes(slot);
        }
    }
    for (const std::optional<SavedImage>& image : state.images) {
        // The mark byte is written for absent objects too, because an entry's position is its only
        // number.
        out.U8(image ? 1 : 0);
        if (image) {
            WriteImage(out, *image);
        }
    }
    for (const std::optional<SavedWindow>& window : state.message_windows) {
        out.U8(window ? 1 : 0);
        if (window) {
            out.I32(window->x);
            out.I32(window->y);
            out.I32(window->visible);
        }
    }
    out.I32(state.scroll_x);
    out.I32(state.scroll_y);
    return bytes;
}

// The state passed in serves as both the shape and the fallback values: its sizes decide how much
// is read.
SaveParse ParseSave(std::span<const uint8_t> bytes, SaveState& state) {
    SaveReader in(bytes);
    // Each loop stops at the end of the file: what follows keeps its value anyway.
    for (size_t i = 0; i < state.numbers.size() && !in.ended(); ++i) {
        in.I32(state.numbers[i]);
    }
    for (size_t i = 0; i < state.strings.size() && !in.ended(); ++i) {
        in.Bytes(state.strings[i]);
    }
    for (std::vector<int32_t>& array : state.numeric_arrays) {
        for (size_t i = 0; i < array.size() && !in.ended(); ++i) {
            in.I32(array[i]);
        }
    }
    for (std::vector<StringSlot>& array : state.string_arrays) {
        for (size_t i = 0; i < array.size() && !in.ended(); ++i) {
            in.Bytes(array[i]);
        }
    }
    for (size_t i = 0; i < state.images.size() && !in.ended(); ++i) {
        ReadObject(in, state.images[i], ReadImage);
    }
    for (size_t i = 0; i < state.message_windows.size() && !in.ended(); ++i) {
        ReadObject(in, state.message_windows[i], [](SaveReader& reader, SavedWindow& window) {
            reader.I32(window.x);
            reader.I32(window.y);
            reader.I32(window.visible);
        });
    }
    in.I32(state.scroll_x);
    in.I32(state.scroll_y);
    // The second value is true when nothing was cut short, scroll position included. Bytes left
    // over after it do not make it false; the position lets the caller notice them.
    return SaveParse{in.position(), !in.ended()};
}

std::optional<std::string> SaveFileName(int32_t slot) {
    // Slot 0 gives 'A' and slot 25 'Z'. The sum is cut to 8 bits, so slot 256 gives 'A' again and
    // shares slot 0's file.
    char letter = static_cast<char>(static_cast<uint8_t>(65u + static_cast<uint32_t>(slot)));
    // A zero byte would end the name early and a slash would split the path. Slots 191, -18 and 27
    // reach these three cases.
    if (letter == '\0' || letter == '/' || letter == '\\') {
        return std::nullopt;
    }
    return std::string("SAVE\\SAVE") + letter + ".DAT";
}

}  // namespace vornu
