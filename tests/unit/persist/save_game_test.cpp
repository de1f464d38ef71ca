/*
 * Saves and loads through a whole runtime and real files in a temporary directory. The fixture
 * allocates variables and scene tables by hand, so most tests change the state directly, call
 * SaveGame, disturb the state, call LoadGame and check what came back and what stayed. Others work
 * on the files themselves: their names, shortened contents and leftovers of a failed write. The
 * last test runs the same round trip from a script.
 */
#include "persist/save_game.h"

#include <gtest/gtest.h>

#include <cstring>

#include "persist/formats/save_file.h"
#include "platform/headless/headless_platform.h"
#include "script/formats/file_bytes.h"
#include "shell/runtime.h"
#include "tests/support/test_game.h"

namespace vornu::test {
namespace {

// A runtime with its globals and scene tables allocated as start-up would, and
// no script running.
class SaveGames : public testing::Test {
protected:
    SaveGames() : runtime_(platform_.platform, dir_.path()) {
        InstallConfig& config = runtime_.install;
        // Only variables from 100 on are stored, so these counts leave 20 numbers and 10 strings
        // in a save. The tables allocated below must have the same sizes as the configuration.
        config.numeric_variable_count = 120;
        config.string_variable_count = 110;
        config.numeric_array_sizes = {3};
        config.string_array_sizes = {2};
        config.max_image = 4;
        config.max_message_window = 2;
        VariableStorage& globals = runtime_.machine.globals;
        globals.numbers.assign(120, 0);
        globals.strings.assign(110, StringSlot{});
        globals.numeric_arrays.assign(1, std::vector<int32_t>(3, 0));
        globals.string_arrays.assign(1, std::vector<StringSlot>(2));
        // Objects are looked up by their number, counting from 1. The tables therefore have one
        // entry more than the highest number, and entry 0 stays empty.
        runtime_.scene.images.resize(5);
        runtime_.scene.message_windows.resize(3);
    }

    // Replaces any record already under this number, which ends the life of references to the old
    // one. A returned reference stays good until its entry is reset or replaced.
    ImageRecord& NewImage(int number) {
        auto& slot = runtime_.scene.images[static_cast<size_t>(number)];
        slot = std::make_unique<ImageRecord>();
        return *slot;
    }
    ImageRecord& NewWindow(int number) {
        auto& slot = runtime_.scene.message_windows[static_cast<size_t>(number)];
        slot = std::make_unique<ImageRecord>();
        return *slot;
    }
    // Null when no Image has this number, which is how the tests check for absence.
    ImageRecord* Image(int number) { return runtime_.scene.images[size_t(number)].get(); }
    ImageRecord* Window(int number) { return runtime_.scene.message_windows[size_t(number)].get(); }
    int32_t& Number(int number) { return runtime_.machine.globals.numbers[size_t(number)]; }
    StringSlot& String(int number) { return runtime_.machine.globals.strings[size_t(number)]; }
    std::filesystem::path SaveFile(const char* name) { return dir_.path() / "SAVE" / name; }

    // Members are initialised in the order of declaration, and runtime_ is built from the other
    // two, so it has to come last.
    TempDir dir_;
    HeadlessPlatform platform_;
    Runtime runtime_;
};

// Each byte depends on its position, so a slot that is shifted, or copied only up to its
// terminator, does not compare equal.
StringSlot PatternSlot(uint8_t seed) {
    StringSlot slot;
    for (size_t i = 0; i < slot.size(); ++i) {
        slot[i] = static_cast<uint8_t>(seed + i);
    }
    slot[3] = 0;  // the bytes after the terminator belong to the slot as well
    return slot;
}

TEST_F(SaveGames, VariablesFromOneHundredOnComeBackAndTheFirstHundredStay) {
    // 99 and 100 lie on either side of the border between kept and stored variables, and 109 is
    // the last string. The last number, 119, has no matching string and is checked separately.
    const int numbers[] = {0, 99, 100, 109};
    for (int n : numbers) {
        Number(n) = 1000 + n;
        String(n) = PatternSlot(static_cast<uint8_t>(n));
    }
    runtime_.machine.globals.numeric_arrays[0][2] = 77;
    runtime_.machine.globals.string_arrays[0][1] = PatternSlot(0x80);
    Number(119) = -5;
    SaveGame(runtime_, 0);
    for (int n : numbers) {
        // The overwritten values differ from the saved ones, so a variable that was loaded can be
        // told from one that was left alone.
        Number(n) = -1;
        String(n).fill(0xEE);
    }
    runtime_.machine.globals.numeric_arrays[0][2] = 0;
    runtime_.machine.globals.string_arrays[0][1] = StringSlot{};
    Number(119) = 0;
    LoadGame(runtime_, 0);
    for (int n : numbers) {
        SCOPED_TRACE(n);
        if (n < 100) {
            EXPECT_EQ(Number(n), -1);
            EXPECT_EQ(String(n)[0], 0xEE);
        } else {
            EXPECT_EQ(Number(n), 1000 + n);
            EXPECT_EQ(String(n), PatternSlot(static_cast<uint8_t>(n)));
        }
    }
    EXPECT_EQ(Number(119), -5);
    EXPECT_EQ(runtime_.machine.globals.numeric_arrays[0][2], 77);
    EXPECT_EQ(runtime_.machine.globals.string_arrays[0][1], PatternSlot(0x80));
}

TEST_F(SaveGames, ObjectsTakeTheirStateOnlyWhereTheyExistedThenAndExistNow) {
    // Image 1 exists when saving but not when loading, Image 2 the other way round, Image 3 both
    // times and Image 4 never.
    ImageRecord& gone = NewImage(1);
    gone.x = 11;
    gone.visible = 1;
    ImageRecord& kept = NewImage(3);
    kept.x = 33;
    kept.y = -3;
    kept.visible = 1;
    kept.layer = 4;
    kept.frame_interval = 5;
    kept.effect.kind = 2;
    kept.effect.p[5] = 6;
    kept.effect_active = 1;
    kept.clip_right = 320;
    // Copied now, because the record of Image 3 is overwritten before the load.
    const ImageEffect saved_effect = kept.effect;
    kept.reserved[39] = 9;
    ImageRecord& window = NewWindow(1);
    window.x = 5;
    window.y = 6;
    window.visible = 1;
    runtime_.scene.scroll_x = 7;
    runtime_.scene.scroll_y = -8;
    SaveGame(runtime_, 1);

    runtime_.scene.images[1].reset();
    ImageRecord& created = NewImage(2);  // absent when saved
    created.x = 22;
    created.visible = 1;
    created.animating = 1;
    created.frame_interval = 3;
    const ImageRecord created_before = created;
    // A default record that has only a bitmap and a frames list. Assigned over Image 3, it clears
    // every saved field, so the values checked later can only come from the file.
    ImageRecord changed;
    auto bitmap = std::make_shared<Bitmap>();
    changed.SetOwnBitmap(bitmap);
    changed.frames_list = 2;
    *runtime_.scene.images[3] = changed;
    window.x = 0;
    window.visible = 0;
    window.layer = 9;  // not stored: stays
    NewWindow(2).x = 99;
    runtime_.scene.scroll_x = 0;
    runtime_.scene.scroll_y = 0;
    LoadGame(runtime_, 1);

    // The file holds a block for Image 1, but loading must not create the object.
    EXPECT_EQ(Image(1), nullptr);
    ASSERT_NE(Image(2), nullptr);
    EXPECT_EQ(Image(2)->x, created_before.x);
    EXPECT_EQ(Image(2)->visible, created_before.visible);
    EXPECT_EQ(Image(2)->animating, created_before.animating);
    EXPECT_EQ(Image(2)->frame_interval, created_before.frame_interval);
    EXPECT_EQ(Image(4), nullptr);
    // Image 3 follows the skipped block of Image 1 and still loads whole.
    const ImageRecord& loaded = *Image(3);
    EXPECT_EQ(loaded.x, 33);
    EXPECT_EQ(loaded.y, -3);
    EXPECT_EQ(loaded.visible, 1);
    EXPECT_EQ(loaded.layer, 4);
    EXPECT_EQ(loaded.frame_interval, 5);
    EXPECT_EQ(loaded.effect, saved_effect);
    EXPECT_EQ(loaded.effect_active, 1);
    EXPECT_EQ(loaded.clip_right, 320);
    EXPECT_EQ(loaded.reserved[39], 9);
    // Its pictures and frames list are never touched.
    EXPECT_EQ(loaded.owns_bitmap, 1);
    EXPECT_EQ(loaded.own_bitmap, bitmap);
    EXPECT_EQ(loaded.frames_list, 2);
    EXPECT_EQ(Window(1)->x, 5);
    EXPECT_EQ(Window(1)->y, 6);
    EXPECT_EQ(Window(1)->visible, 1);
    EXPECT_EQ(Window(1)->layer, 9);
    // Window 2 was absent when saving, so it keeps its position.
    EXPECT_EQ(Window(2)->x, 99);
    EXPECT_EQ(runtime_.scene.scroll_x, 7);
    EXPECT_EQ(runtime_.scene.scroll_y, -8);
}

TEST_F(SaveGames, SlotsNameTheirFilesByTheByteSixtyFivePlusTheSlot) {
    // 65 + 26 = 91, which is '['.
    SaveGame(runtime_, 26);
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(SaveFile("SAVE[.DAT"));
    ASSERT_TRUE(bytes);
    // 20 numbers, 10 slots, the arrays, four absent Images, two absent windows, scroll.
    EXPECT_EQ(bytes->size(), 80u + 1010 + 12 + 202 + 4 + 2 + 8);

    // An existing file of another case is the same slot and is replaced.
    ASSERT_TRUE(WriteFileBytes(SaveFile("savea.dat"), std::vector<uint8_t>{1, 2, 3}));
    // The name built for slot 0 is SAVEA.DAT, yet the save must go into the lower-case file that
    // is already there. A second file beside it would raise the count at the end.
    SaveGame(runtime_, 0);
    EXPECT_EQ(ReadFileBytes(SaveFile("savea.dat"))->size(), bytes->size());

    // Slots whose byte is 0, '/' or '\' have no file: nothing is written or read.
    Number(100) = 4;
    // The files written above hold 0 for n100, so a load that reached one of them would undo the 4
    // set just before.
    for (int32_t slot : {191, 238, 27}) {
        SaveGame(runtime_, slot);
        LoadGame(runtime_, slot);
    }
    EXPECT_EQ(Number(100), 4);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);  // the SAVE directory only
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(dir_.path() / "SAVE")) {
        ++files;
    }
    // The count carries on from the directory itself: SAVE, SAVE[.DAT and savea.dat. It also shows
    // that no temporary file is left behind.
    EXPECT_EQ(files, 3u);
}

TEST_F(SaveGames, AShortFileLoadsTheValuesBeforeItsEndAndNoFileLoadsNothing) {
    Number(100) = 1;
    Number(101) = 2;
    Number(102) = 3;
    NewImage(1).x = 5;
    SaveGame(runtime_, 0);
    std::vector<uint8_t> bytes = *ReadFileBytes(SaveFile("SAVEA.DAT"));
    bytes.resize(4 * 2 + 3);  // n100, n101 and three bytes of n102
    ASSERT_TRUE(WriteFileBytes(SaveFile("SAVEA.DAT"), bytes));
    // The 9s mark what the load leaves alone. n102 is cut in two and the Image lies wholly behind
    // the cut, so both must keep theirs.
    Number(100) = Number(101) = Number(102) = 9;
    Image(1)->x = 9;
    LoadGame(runtime_, 0);
    EXPECT_EQ(Number(100), 1);
    EXPECT_EQ(Number(101), 2);
    EXPECT_EQ(Number(102), 9);
    EXPECT_EQ(Image(1)->x, 9);

    // Slot 5 would be SAVEF.DAT, which was never written.
    LoadGame(runtime_, 5);
    EXPECT_EQ(Number(102), 9);
}

TEST_F(SaveGames, AnInterruptedOrFailedSaveLeavesThePreviousOne) {
    Number(100) = 1;
    SaveGame(runtime_, 0);
    // Kept to compare the file byte for byte after the save that fails.
    const std::vector<uint8_t> first = *ReadFileBytes(SaveFile("SAVEA.DAT"));
    // A save that died before its rename left its temporary behind.
    ASSERT_TRUE(WriteFileBytes(SaveFile("SAVEA.DAT.tmp"), std::vector<uint8_t>{0xFF, 0xFF}));
    Number(100) = 2;
    LoadGame(runtime_, 0);
    EXPECT_EQ(Number(100), 1);

    // A save whose temporary cannot be written changes nothing on disk.
    std::filesystem::remove(SaveFile("SAVEA.DAT.tmp"));
    // A directory under the temporary's name keeps a file from being created there, which makes
    // the next save fail before it can touch SAVEA.DAT.
    std::filesystem::create_directory(SaveFile("SAVEA.DAT.tmp"));
    Number(100) = 3;
    SaveGame(runtime_, 0);
    EXPECT_EQ(ReadFileBytes(SaveFile("SAVEA.DAT")), first);
    LoadGame(runtime_, 0);
    EXPECT_EQ(Number(100), 1);

    // With the directory gone, the same save must work again, so the earlier failure leaves no
    // lasting effect.
    std::filesystem::remove(SaveFile("SAVEA.DAT.tmp"));
    Number(100) = 3;
    SaveGame(runtime_, 0);
    Number(100) = 0;
    LoadGame(runtime_, 0);
    EXPECT_EQ(Number(100), 3);
}

TEST(SaveInstructions, AScriptSavesChangesAndLoadsBack) {
    TestGame game;
    // The variables below 100 keep what was set after the save, and the rest return to their saved
    // values. The queries write to n101 to n104 only after the load, because those variables are
    // stored too and a load would overwrite them. Slot 2 gives 65 + 2 = 67, 'C', and fexists must
    // find that file by its lower-case name.
    game.AddScript("start", R"(
        set 7, n5
        scopy "low", s5
        set 42, n100
        scopy "saved", s100
        set 9, na0[3]
        scopy "elem", sa1[1]
        image_new 1, 10, 20, 4, 4, 3, 0
        image_visible 1, 1
        scroll_x 30, 1
        save 2
        set 8, n5
        scopy "low2", s5
        set 43, n100
        scopy "changed", s100
        set 10, na0[3]
        scopy "other", sa1[1]
        image_x 1, 99, 1
        image_visible 1, 0
        scroll_x 5, 1
        load 2
        image_get_x 1, n101
        image_get_visible 1, n102
        get_scroll_x n103
        fexists "save\\savec.dat", n104
        end
    )");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.Number(5), 8);
    EXPECT_EQ(run.String(5), "low2");
    EXPECT_EQ(run.Number(100), 42);
    EXPECT_EQ(run.String(100), "saved");
    EXPECT_EQ(run.runtime->machine.globals.numeric_arrays[0][3], 9);
    EXPECT_EQ(SlotText(run.runtime->machine.globals.string_arrays[1][1].data()), "elem");
    EXPECT_EQ(run.Number(101), 10);
    EXPECT_EQ(run.Number(102), 1);
    EXPECT_EQ(run.Number(103), 30);
    EXPECT_EQ(run.Number(104), 1);
}

}  // namespace
}  // namespace vornu::test
