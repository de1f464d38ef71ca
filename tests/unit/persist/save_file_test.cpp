/*
 * Pins down the byte layout of a save and how it is read back, working on plain SaveState values
 * with no runtime or file behind them. The helpers build a small shape and fill it with values
 * derived from a base number, so two states with different bases can play the saved and the
 * current side of a load. The tests serialise such a state, look at fixed offsets or parse the
 * bytes into another state, and then check what changed. The last two cover the file name of a
 * slot and the shape taken from the configuration.
 */
#include "persist/formats/save_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "script/formats/byte_reader.h"

namespace vornu {
namespace {

// An Image whose every stored field has a value of its own.
SavedImage DistinctImage(int32_t base) {
    SavedImage image;
    // The numeric fields differ from each other, so two fields swapped in the layout show up as
    // wrong values. Two of them are negative to check that the sign survives.
    image.first_frame = base + 1;
    image.last_frame = base + 2;
    image.current_frame = base + 3;
    image.frame_step = -(base + 4);
    image.wrap = base + 5;
    image.frame_interval = base + 6;
    image.interval_countdown = base + 7;
    image.effect.kind = base + 8;
    for (int i = 0; i < 8; ++i) {
        image.effect.p[static_cast<size_t>(i)] = base + 9 + i;
    }
    image.effect.first_frame = 1;
    // Padding and reserved bytes are stored too, so they get recognisable values that must come
    // back unchanged.
    image.effect.padding = {0xA1, 0xA2, 0xA3};
    image.animating = 1;
    image.effect_active = 1;
    image.x = base + 20;
    image.y = -(base + 21);
    image.visible = 1;
    image.layer = base + 22;
    image.fixed = 1;
    image.hide_with_messages = 1;
    image.clip_left = base + 23;
    image.clip_top = base + 24;
    image.clip_right = base + 25;
    image.clip_bottom = base + 26;
    for (size_t i = 0; i < image.reserved.size(); ++i) {
        image.reserved[i] = static_cast<uint8_t>(0xC0 + i);
    }
    return image;
}

// The fill has to come before the text: done afterwards it would wipe the text out. For "str" with
// tail 0x40, byte 100 of the slot is still 0x40.
StringSlot SlotOf(const char* text, uint8_t tail) {
    StringSlot slot;
    slot.fill(tail);  // bytes after the terminator are part of the slot
    SetSlotText(slot.data(), text);
    return slot;
}

// With every object present this shape takes 535 bytes: 8 for the numbers, 101 for the string, 8
// and 101 for the arrays, 2 × 148 for the Images, 13 for the window and 8 for the scroll position.
SaveShape SmallShape() {
    SaveShape shape;
    shape.numbers = 2;
    shape.strings = 1;
    shape.numeric_array_sizes = {2};
    shape.string_array_sizes = {1};
    shape.images = 2;
    shape.message_windows = 1;
    return shape;
}

// A full state of the small shape; `base` tells two of them apart in every value.
SaveState SmallState(int32_t base) {
    SaveState state = MakeSaveState(SmallShape());
    state.numbers = {base + 1, base + 2};
    state.strings[0] = SlotOf("str", static_cast<uint8_t>(base));
    state.numeric_arrays[0] = {base + 3, base + 4};
    state.string_arrays[0][0] = SlotOf("arr", static_cast<uint8_t>(base + 1));
    state.images[0] = DistinctImage(base);
    // The offset of 100 keeps the second Image's values clear of the first's, which end at base +
    // 26.
    state.images[1] = DistinctImage(base + 100);
    state.message_windows[0] = SavedWindow{base + 5, base + 6, 1};
    state.scroll_x = base + 7;
    state.scroll_y = base + 8;
    return state;
}

// Compares part by part, so that a failure names the part that differs.
void ExpectSameState(const SaveState& actual, const SaveState& expected) {
    EXPECT_EQ(actual.numbers, expected.numbers);
    EXPECT_EQ(actual.strings, expected.strings);
    EXPECT_EQ(actual.numeric_arrays, expected.numeric_arrays);
    EXPECT_EQ(actual.string_arrays, expected.string_arrays);
    EXPECT_EQ(actual.images, expected.images);
    EXPECT_EQ(actual.message_windows, expected.message_windows);
    EXPECT_EQ(actual.scroll_x, expected.scroll_x);
    EXPECT_EQ(actual.scroll_y, expected.scroll_y);
}

TEST(SaveFile, AnImageBlockIsThePresentByteAndOneHundredFortySevenBytes) {
    SaveShape shape;
    shape.images = 1;
    SaveState state = MakeSaveState(shape);
    state.images[0] = DistinctImage(0);
    std::vector<uint8_t> bytes = SerializeSave(state);
    // Without variables or windows, only the scroll position follows the Image: 1 + 147 + 8 bytes.
    ASSERT_EQ(bytes.size(), 1 + kSavedImageSize + 8);
    EXPECT_EQ(bytes[0], 1);
    struct Field {
        size_t offset;
        int32_t value;
    };
    // Offsets within the block, after the present byte.
    const Field fields[] = {
        {0, 1},   {4, 2},    {8, 3},   {12, -4},  {16, 5},
        {20, 6},  {24, 7},                                  // the seven frame values
        {28, 8},  {32, 9},   {60, 16},                      // effect kind, p1, p8
        {70, 20}, {74, -21}, {78, 1},  {82, 22},  {86, 1},  // x, y, visible, layer, fixed
        {91, 23}, {95, 24},  {99, 25}, {103, 26},           // clip rectangle
    };
    for (const Field& field : fields) {
        // The block is packed, so values such as x at 70 or the clip rectangle at 91 are not
        // aligned and have to be loaded from bytes. The 1 skips the present byte.
        EXPECT_EQ(LoadI32(bytes.data() + 1 + field.offset), field.value) << field.offset;
    }
    // These fields take one byte each, unlike visible and fixed, which take four. The reserved
    // bytes fill the block from 107 to its last byte, 146, which makes 40 of them.
    const uint8_t* block = bytes.data() + 1;
    EXPECT_EQ(block[64], 1);  // first-frame flag
    EXPECT_EQ(block[65], 0xA1);
    EXPECT_EQ(block[67], 0xA3);
    EXPECT_EQ(block[68], 1);  // animating
    EXPECT_EQ(block[69], 1);  // effect active
    EXPECT_EQ(block[90], 1);  // hide with messages
    EXPECT_EQ(block[107], 0xC0);
    EXPECT_EQ(block[146], 0xC0 + 39);
}

// A present window takes 13 bytes: the present byte, then x, y and visibility as 32-bit
// little-endian values. So -3 becomes FD FF FF FF, and 0x01020304 is stored as 4, 3, 2, 1.
TEST(SaveFile, AWindowBlockIsPositionAndVisibilityAndAbsentObjectsAreOneZeroByte) {
    SaveShape shape;
    shape.images = 2;
    shape.message_windows = 2;
    SaveState state = MakeSaveState(shape);
    state.message_windows[1] = SavedWindow{-3, 0x01020304, 1};
    state.scroll_x = -1;
    state.scroll_y = 0x7FFFFFFF;
    const std::vector<uint8_t> expected = {
        0,                                                              // Image 1
        0,                                                              // Image 2
        0,                                                              // window 1
        1,    0xFD, 0xFF, 0xFF, 0xFF, 4,    3,    2,    1, 1, 0, 0, 0,  // window 2
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F,                 // scroll x, y
    };
    EXPECT_EQ(SerializeSave(state), expected);
}

TEST(SaveFile, VariablePartsComeFirstWithWholeStringSlots) {
    SaveState state = SmallState(0x40);
    std::vector<uint8_t> bytes = SerializeSave(state);
    EXPECT_EQ(LoadI32(bytes.data()), 0x41);
    EXPECT_EQ(LoadI32(bytes.data() + 4), 0x42);
    // The string slot follows whole: its text, the terminator and the 97 bytes after it.
    EXPECT_EQ(std::memcmp(bytes.data() + 8, state.strings[0].data(), kStringSlotSize), 0);
    // The last byte of the slot still holds the fill value, which shows that the slot is not cut
    // or cleared after its text.
    EXPECT_EQ(bytes[8 + 100], 0x40);
    EXPECT_EQ(LoadI32(bytes.data() + 8 + 101), 0x43);
    EXPECT_EQ(
        std::memcmp(bytes.data() + 8 + 101 + 8, state.string_arrays[0][0].data(), kStringSlotSize),
        0);
    EXPECT_EQ(bytes[8 + 101 + 8 + 101], 1);  // Image 1's present byte
}

TEST(SaveFile, ReadsBackWhatItWrote) {
    SaveState saved = SmallState(10);
    // One absent Image makes the reader step over a lone zero byte before a full block. The fresh
    // target starts with no objects, so this entry must still be empty when the two states are
    // compared.
    saved.images[0].reset();
    std::vector<uint8_t> bytes = SerializeSave(saved);
    SaveState loaded = MakeSaveState(SmallShape());
    SaveParse parse = ParseSave(bytes, loaded);
    EXPECT_TRUE(parse.complete);
    EXPECT_EQ(parse.bytes_read, bytes.size());
    ExpectSameState(loaded, saved);
}

// Here a stored object fills an entry even if that entry was empty. The parser does not ask
// whether the object exists in the current state.
TEST(SaveFile, ObjectsStoredAbsentKeepTheirEntriesAndStoredOnesFillThem) {
    SaveState saved = SmallState(10);
    saved.images[0].reset();
    SaveState current = SmallState(50);
    current.images[1].reset();
    ParseSave(SerializeSave(saved), current);
    EXPECT_EQ(current.images[0], DistinctImage(50));   // stored absent: as it was
    EXPECT_EQ(current.images[1], DistinctImage(110));  // stored present: filled
}

// A short file: every value wholly before the cut is the file's; the rest, the
// value cut in two included, keeps what it had.
TEST(SaveFile, AShortFileChangesOnlyTheValuesBeforeItsEnd) {
    const SaveState saved = SmallState(10);
    const SaveState current = SmallState(50);
    const std::vector<uint8_t> bytes = SerializeSave(saved);
    const size_t image_at = 8 + 101 + 8 + 101 + 1;  // Image 1's block
    // Each cut starts from a new copy of the current state, so nothing loaded by one cut can hide
    // a mistake in the next. Each cut must also be reported as incomplete.
    auto load = [&](size_t cut) {
        SaveState state = current;
        EXPECT_FALSE(ParseSave(std::span(bytes).first(cut), state).complete);
        return state;
    };

    // Six bytes hold the first number and half of the second, so the result mixes 11 from the file
    // with 52 from the current state.
    SaveState half_number = load(6);
    EXPECT_EQ(half_number.numbers, (std::vector<int32_t>{11, 52}));
    EXPECT_EQ(half_number.strings, current.strings);

    SaveState half_slot = load(8 + 50);
    EXPECT_EQ(half_slot.numbers, saved.numbers);
    EXPECT_EQ(half_slot.strings, current.strings);
    EXPECT_EQ(half_slot.numeric_arrays, current.numeric_arrays);

    // The effect runs from offset 28 to 67 and counts as one value. This cut lacks only its last
    // byte, so even the kind, whose four bytes are all there, keeps its current value.
    SaveState half_effect = load(image_at + 28 + 39);
    EXPECT_EQ(half_effect.string_arrays, saved.string_arrays);
    EXPECT_EQ(half_effect.images[0]->first_frame, saved.images[0]->first_frame);
    EXPECT_EQ(half_effect.images[0]->interval_countdown, saved.images[0]->interval_countdown);
    EXPECT_EQ(half_effect.images[0]->effect.kind, current.images[0]->effect.kind);
    EXPECT_EQ(half_effect.images[0]->effect.p, current.images[0]->effect.p);
    EXPECT_EQ(half_effect.images[0]->x, current.images[0]->x);

    // The cut leaves two of the four bytes of x. Everything before it in the block is loaded,
    // while x and all that follows stay current.
    SaveState half_x = load(image_at + 70 + 2);
    EXPECT_EQ(half_x.images[0]->effect.p, saved.images[0]->effect.p);
    EXPECT_EQ(half_x.images[0]->effect_active, saved.images[0]->effect_active);
    EXPECT_EQ(half_x.images[0]->x, current.images[0]->x);
    EXPECT_EQ(half_x.images[0]->reserved, current.images[0]->reserved);
    EXPECT_EQ(half_x.images[1], current.images[1]);
    EXPECT_EQ(half_x.scroll_x, current.scroll_x);

    SaveState half_scroll = load(bytes.size() - 2);
    EXPECT_EQ(half_scroll.images, saved.images);
    EXPECT_EQ(half_scroll.message_windows, saved.message_windows);
    EXPECT_EQ(half_scroll.scroll_x, saved.scroll_x);
    EXPECT_EQ(half_scroll.scroll_y, current.scroll_y);
}

// Only the low byte of the sum counts: 256 + 65 = 321 wraps to 65, 'A', and 191 + 65 = 256 wraps
// to 0. The bytes 0, '/' and '\' give no name at all.
TEST(SaveFile, SlotNamesAreTheByteSixtyFivePlusTheSlot) {
    struct Case {
        int32_t slot;
        const char* name;  // nullptr: no file name
    };
    const Case cases[] = {
        {0, "SAVE\\SAVEA.DAT"},  {25, "SAVE\\SAVEZ.DAT"},  {26, "SAVE\\SAVE[.DAT"},
        {-1, "SAVE\\SAVE@.DAT"}, {256, "SAVE\\SAVEA.DAT"}, {191, nullptr},  // 0
        {238, nullptr},                                                     // '/'
        {27, nullptr},                                                      // '\'
        {-65, nullptr},
    };
    for (const Case& c : cases) {
        std::optional<std::string> name = SaveFileName(c.slot);
        if (c.name == nullptr) {
            EXPECT_FALSE(name) << c.slot;
        } else {
            EXPECT_EQ(name, std::string(c.name)) << c.slot;
        }
    }
    EXPECT_EQ(SaveFileName(65), std::string("SAVE\\SAVE\x82.DAT"));
}

TEST(SaveFile, TheShapeTakesVariablesFromOneHundredAndNothingNegative) {
    InstallConfig config;
    config.numeric_variable_count = 150;
    config.string_variable_count = 100;
    config.numeric_array_sizes = {4, -1};
    config.string_array_sizes = {0};
    config.max_image = 7;
    config.max_message_window = -1;
    SaveShape shape = SaveShapeFromConfig(config);
    EXPECT_EQ(shape.numbers, 50u);
    EXPECT_EQ(shape.strings, 0u);
    // A negative size becomes an empty array but keeps its place, so the arrays after it would
    // keep their indexes.
    EXPECT_EQ(shape.numeric_array_sizes, (std::vector<size_t>{4, 0}));
    EXPECT_EQ(shape.string_array_sizes, (std::vector<size_t>{0}));
    EXPECT_EQ(shape.images, 7u);
    EXPECT_EQ(shape.message_windows, 0u);
    // 20 - 100 has to stop at 0, since the count is unsigned and would otherwise wrap to a huge
    // size.
    config.numeric_variable_count = 20;
    EXPECT_EQ(SaveShapeFromConfig(config).numbers, 0u);
}

}  // namespace
}  // namespace vornu
