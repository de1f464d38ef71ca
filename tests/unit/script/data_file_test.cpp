/*
 * Lets scripts create, read, copy and delete files in a game directory, then checks both the
 * variables the script filled and the files left on disk. Scripts refer to an open file by a small
 * entry number, which one fopen binds and a later fclose or fopen releases. Names are matched
 * without regard to case and must stay below the game directory. The later tests cover file dates,
 * the clock, and the settings and menu state that system instructions change.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>

#include "script/formats/file_bytes.h"
#include "shell/formats/player_settings.h"
#include "tests/support/test_game.h"

namespace vornu::test {
namespace {

// Each number takes four bytes. The file first holds 11, -2, 33, and the write after the seek to
// the end adds 44. Seeking to byte 4 skips the 11, so na0[2] to na0[4] receive -2, 33, 44. The
// last read asks for nine numbers, but only three are left, and they land in n101 to n103.
TEST(DataFiles, NumbersRoundTripThroughAFileByAnyCaseOfItsName) {
    TestGame game;
    game.AddScript("start", R"(
        set_cells na1[0], 11, -2, 33
        fopen 0, "Data.bin", 1
        fwrite_n 0, na1[0], 3
        fclose 0
        fopen 0, "DATA.BIN", 3
        fseek 0, 0, 2          ; to the end: the next write appends
        fwrite_n 0, 44, 1
        fseek 0, 4, 0
        fread_n 0, na0[2], 3
        fclose 0
        fopen 4, "data.bin", 0
        fread_n 4, n100, 1
        fread_n 4, n101, 9     ; a short read: what was read stays
        fclose 4
        end
    )");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    const auto& array = run.runtime->machine.globals.numeric_arrays[0];
    EXPECT_EQ(array[2], -2);
    EXPECT_EQ(array[3], 33);
    EXPECT_EQ(array[4], 44);
    EXPECT_EQ(run.Number(100), 11);
    EXPECT_EQ(run.Number(101), -2);
    EXPECT_EQ(run.Number(103), 44);
    // Four numbers make 16 bytes. Opening the file as "DATA.BIN" extended this same file rather
    // than creating a second one.
    EXPECT_EQ(ReadFileBytes(game.dir() / "Data.bin")->size(), 16u);
}

// A record in the file is 100 bytes, while a slot in memory is 101 bytes with its terminator. A
// multi-record transfer copies one run of memory and does not step from slot to slot, so records
// and slots drift apart by one byte per record.
TEST(DataFiles, StringRecordsMoveAsOneBlockOverTheirSlots) {
    TestGame game;
    std::string hundred(100, 'q');
    game.AddScript("start",
                   "scopy \"first\", sa0[0]\nscopy \"second\", sa0[1]\n"
                   "fopen 1, \"text.dat\", 1\nfwrite_s 1, sa0[0], 2\nfclose 1\n"
                   "fopen 1, \"text.dat\", 0\nfread_s 1, sa0[2], 2\nfclose 1\n"
                   "fopen 2, \"long.dat\", 1\nfwrite_s 2, \"" +
                       hundred +
                       "\", 1\nfclose 2\n"
                       "fopen 2, \"long.dat\", 0\nfread_s 2, s100, 1\nfclose 2\n"
                       "fopen 3, \"text.dat\", 0\nfwrite_s 3, sa1[0], 4\nend\n");
    HeadlessRun run = BuildAndRun(game);
    const auto& strings = run.runtime->machine.globals.string_arrays[0];
    // 200 bytes read into the memory of slots 2 and 3: the second record starts one
    // byte early in slot 2's last byte, which the read then sets to 0.
    EXPECT_EQ(SlotText(strings[2].data()), "first");
    // The 200 bytes cover the 101 bytes of slot 2 and the first 99 of slot 3, which is why the
    // second comparison is one byte shorter. Slot 2's last byte is left out because the read
    // overwrites it.
    EXPECT_EQ(std::memcmp(strings[0].data(), strings[2].data(), 100), 0);
    EXPECT_EQ(std::memcmp(strings[1].data(), strings[3].data(), 99), 0);
    // The file holds no terminator for a full record, so the read has to supply one.
    EXPECT_EQ(run.String(100), hundred);
    // Four records from a three-slot array would leave its storage.
    EXPECT_NE(run.ErrorText().find("大きさが3で確保されている\r\n1番目のグローバル文字列配列変数"),
              std::string::npos)
        << run.ErrorText();
}

// Written data may sit in a buffer until its file is closed. The read through entry 1 finds 1234
// because opening "b.bin" on entry 0 closed "a.bin" first.
TEST(DataFiles, ReopeningAnEntryClosesItsFileFirst) {
    TestGame game;
    game.AddScript("start", R"(
        fopen 0, "a.bin", 1
        fwrite_n 0, 1234, 1
        fopen 0, "b.bin", 1     ; "a.bin" is closed, and so written out, first
        fopen 1, "a.bin", 0
        fread_n 1, n100, 1
        end
    )");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.Number(100), 1234);
}

TEST(DataFiles, FileSystemOperationsStayInsideTheGameDirectory) {
    TestGame game;
    // This path leaves the game directory and comes back in, so it names a file that does exist. A
    // result of 0 for it therefore shows that the path was refused, not that the file was missing.
    std::string outside = "../" + game.dir().filename().string() + "/system.ini";
    game.AddScript("start",
                   "mkdir \"Save\"\nmkdir \"save\"\n"
                   "fopen 0, \"SAVE\\\\slot.dat\", 1\nfwrite_n 0, 5, 1\nfclose 0\n"
                   "fcopy \"save\\\\SLOT.DAT\", \"copy.dat\"\n"
                   "fexists \"copy.dat\", n100\n"
                   "fdelete \"COPY.DAT\"\nfexists \"copy.dat\", n101\n"
                   "fexists \"system.ini\", n102\n"
                   "fexists \"" +
                       outside +
                       "\", n103\n"
                       "fexists \"/etc/passwd\", n104\n"
                       "fexists \"save\", n105\n"
                       "fdelete \"" +
                       outside +
                       "\"\n"
                       "fcopy \"system.ini\", \"../escaped.ini\"\n"
                       "end\n");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    // The second mkdir and the fopen through "SAVE" both resolve to the directory first created as
    // "Save".
    EXPECT_TRUE(std::filesystem::exists(game.dir() / "Save" / "slot.dat"));
    EXPECT_EQ(run.Number(100), 1);
    EXPECT_EQ(run.Number(101), 0);
    EXPECT_EQ(run.Number(102), 1);
    EXPECT_EQ(run.Number(103), 0);
    EXPECT_EQ(run.Number(104), 0);
    EXPECT_EQ(run.Number(105), 0);  // a directory cannot be opened for reading
    // Deleting through the outside path must leave the file in place, and copying to the parent
    // directory must create nothing there.
    EXPECT_TRUE(std::filesystem::exists(game.dir() / "system.ini"));
    EXPECT_FALSE(std::filesystem::exists(game.dir().parent_path() / "escaped.ini"));
}

TEST(DataFiles, OpeningFailuresAndBadNumbersAreErrors) {
    struct Case {
        const char* code;
        const char* message;
    };
    // Modes 1, 2 and 3 can write, and their failures add a line saying that the file may be
    // read-only. That covers absolute paths, paths that climb out with "..", and directories that
    // do not exist. Entry numbers 10 and -1 are reported in the same way as entry 3, which was
    // never opened.
    const Case cases[] = {
        {"fopen 0, \"missing.dat\", 0", "ファイル\r\nmissing.dat\r\nが開けませんでした"},
        {"fopen 0, \"missing.dat\", 3",
         "ファイル\r\nmissing.dat\r\nが開けませんでした\r\nファイルが読み取り専用"},
        {"fopen 0, \"/tmp/abs.dat\", 1",
         "ファイル\r\n/tmp/abs.dat\r\nが開けませんでした\r\nファイルが"},
        {"fopen 0, \"..\\\\up.dat\", 2", "up.dat\r\nが開けませんでした\r\nファイルが読み取り専用"},
        {"fopen 0, \"nodir\\\\x.dat\", 1", "ファイルが読み取り専用"},
        {"fopen 10, \"x.dat\", 1", "開かれていない番号10のファイルにアクセスされました"},
        {"fread_n 3, n100, 1", "開かれていない番号3のファイルにアクセスされました"},
        {"fclose -1", "開かれていない番号-1のファイル"},
        {"file_date \"missing.dat\", n100, n101, n102",
         "ファイル\r\nmissing.dat\r\nが開けませんでした"},
    };
    for (const Case& c : cases) {
        HeadlessRun run = RunScript(std::string(c.code) + "\nend\n");
        EXPECT_NE(run.ErrorText().find(c.message), std::string::npos) << c.code << "\n"
                                                                      << run.ErrorText();
    }
    // Closing an entry that holds no file is harmless.
    HeadlessRun run = RunScript("fclose 2\nend\n");
    EXPECT_FALSE(run.runtime->error.raised) << run.ErrorText();
}

TEST(DataFiles, FileDatesAndTheClockInLocalTime) {
    // Fixing the zone to UTC makes local time equal the values below and lets gmtime_r supply the
    // expected clock. tzset makes the C library pick up the new setting.
    setenv("TZ", "UTC", 1);
    tzset();
    TestGame game;
    game.AddScript("start", R"(
        file_date "stamp.txt", n100, n101, n102
        file_time "stamp.txt", n103, n104, n105
        today n106, n107, n108
        now n109, n110, n111
        end
    )");
    // The directory has to exist before stamp.txt can be placed in it and dated, so the game is
    // written here and started separately with RunHeadless.
    game.Write();
    ASSERT_TRUE(WriteFileBytes(game.dir() / "stamp.txt", std::vector<uint8_t>{1}));
    // 5 March 2001, 13:45:07 UTC.
    auto stamp = std::filesystem::file_time_type::clock::from_sys(
        std::chrono::sys_seconds(std::chrono::seconds(983799907)));
    std::filesystem::last_write_time(game.dir() / "stamp.txt", stamp);
    // Read before the run, so the time the script sees should not be earlier. The comparison below
    // allows one second of slack.
    std::time_t before = std::time(nullptr);
    HeadlessRun run = RunHeadless(game);
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.Number(100), 2001);
    EXPECT_EQ(run.Number(101), 3);
    EXPECT_EQ(run.Number(102), 5);
    EXPECT_EQ(run.Number(103), 13);
    EXPECT_EQ(run.Number(104), 45);
    EXPECT_EQ(run.Number(105), 7);
    std::tm now{};
    gmtime_r(&before, &now);
    EXPECT_EQ(run.Number(106), now.tm_year + 1900);
    EXPECT_EQ(run.Number(107), now.tm_mon + 1);
    EXPECT_GE(run.Number(109) * 3600 + run.Number(110) * 60 + run.Number(111) + 1,
              now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec);
}

TEST(SystemInstructions, SettingsFullscreenFillAndMenuState) {
    TestGame game;
    // Starting from 0 makes the change by the script visible in the saved record.
    game.settings.fullscreen = 0;
    game.AddScript("start", R"(
        set_fullscreen 5
        get_fullscreen n100
        is_fullscreen n101
        fill_cells na1[2], 18, 9
        menu2_off
        menu3_off
        settings_menu 0
        title_menu 0
        write_settings
        end
    )");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    // The value 5 is stored as 1. is_fullscreen still answers 0 here, so it does not simply repeat
    // the setting.
    EXPECT_EQ(run.Number(100), 1);
    EXPECT_EQ(run.Number(101), 0);
    const auto& cells = run.runtime->machine.globals.numeric_arrays[1];
    // Eighteen cells from index 2 fill 2 to 19, the end of the 20-element array, and leave index 1
    // alone. Nineteen cells would reach index 20, which is the overflow tested at the end.
    EXPECT_EQ(cells[1], 0);
    EXPECT_EQ(cells[2], 9);
    EXPECT_EQ(cells[19], 9);
    EXPECT_FALSE(run.runtime->menu.top_level_enabled[2]);
    EXPECT_FALSE(run.runtime->menu.top_level_enabled[3]);
    EXPECT_FALSE(run.runtime->menu.settings_enabled);
    EXPECT_FALSE(run.runtime->menu.return_to_title_enabled);
    // The whole record went to disk, the fullscreen setting included.
    PlayerSettings expected = game.settings;
    expected.fullscreen = 1;
    EXPECT_EQ(*ReadFileBytes(game.dir() / "SYSTEM.DAT"), SerializePlayerSettings(expected));

    HeadlessRun overflow = RunScript("fill_cells na1[2], 19, 9\nend\n");
    EXPECT_NE(overflow.ErrorText().find("大きさが20で確保されている"), std::string::npos);
}

}  // namespace
}  // namespace vornu::test
