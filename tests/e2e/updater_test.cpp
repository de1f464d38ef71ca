// The real updater on a game built on disk, then the real runtime on the result.
#include <gtest/gtest.h>

#include "script/formats/archive_index.h"
#include "script/formats/file_bytes.h"
#include "script/formats/script_entry.h"
#include "tests/support/process.h"
#include "tests/support/test_game.h"
#include "tools/assembler.h"
#include "tools/update_manifest.h"

namespace vornu::test {
namespace {

// The start script leaves its mark in a data file and ends the game.
std::string StartScript(int mark) {
    // The mark tells which script ran: 1 is the installed game's, 2 the update's. It reaches
    // result.dat through fwrite_n as a four-byte little-endian number, so mark 2 reads back as 02
    // 00 00 00.
    return "    set " + std::to_string(mark) +
           ", n0\n"
           "    fopen 0, \"result.dat\", 1\n"
           "    fwrite_n 0, n0, 1\n"
           "    fclose 0\n"
           "    end\n";
}

// update.dat in a folder of its own, built from a manifest by the toolbox's code.
void WriteUpdate(const std::filesystem::path& dir) {
    std::string script = StartScript(2);
    // The manifest below names start.vsa, so the source must be on disk before the update is
    // built. ASSERT_TRUE returns from the function it stands in, which therefore has to be void;
    // the result goes out as a file.
    ASSERT_TRUE(
        WriteFileBytes(dir / "start.vsa", std::vector<uint8_t>(script.begin(), script.end())));
    std::string error;
    // Both tests lean on these values: caption and version turn up in the expected messages, and
    // registry_key has to match the section written to user.reg. Four backslashes here are two in
    // the manifest text.
    std::optional<std::vector<uint8_t>> update = BuildUpdateFromManifest(
        "version = 1.02\n"
        "registry_key = \"Software\\\\Maker\\\\Game\"\n"
        "caption = \"テスト\"\n"
        "entry scenario 1.02 start.vsa\n",
        dir, error);
    ASSERT_TRUE(update) << error;
    ASSERT_TRUE(WriteFileBytes(dir / "update.dat", *update));
}

ProcessResult RunUpdater(const std::filesystem::path& dir, std::vector<std::string> arguments,
                         std::map<std::string, std::string> environment) {
    // The program path goes in front as argv[0], so callers pass just the options.
    arguments.insert(arguments.begin(), BuiltProgram("updater").string());
    environment["DISPLAY"] = "";  // no display: the messages go to stderr only
    environment["WAYLAND_DISPLAY"] = "";
    // Lives until RunProcess has returned, so the folder is there for the whole run.
    TempDir runtime_dir;
    environment["XDG_RUNTIME_DIR"] = runtime_dir.path().string();
    // The update's folder becomes the working directory; no argument tells the updater where
    // update.dat is.
    return RunProcess({arguments, dir, environment});
}

TEST(UpdaterEndToEnd, TheRuntimeRunsTheScriptThatTheUpdateReplaced) {
    TestGame game;
    game.AddScript("start", StartScript(1));
    game.Write();
    std::filesystem::create_symlink(BuiltProgram("vornu"), game.dir() / "vornu");
    TempDir update_dir;
    WriteUpdate(update_dir.path());

    // The install folder is named outright, so this test needs no registry.
    ProcessResult updated =
        RunUpdater(update_dir.path(), {"--install-dir", game.dir().string()}, {});
    EXPECT_EQ(updated.exit_code, 0) << updated.errors;
    EXPECT_NE(updated.errors.find("テストアップデートVer1.02: アップデート終了しました\n"),
              std::string::npos)
        << updated.errors;

    XvfbServer xvfb;
    ASSERT_TRUE(xvfb.ok());
    TempDir runtime_dir;
    // SDL's D-Bus connection is never freed; that is not the runtime's leak.
    std::string suppressions = "leak:libdbus-1.so\n";
    std::filesystem::path suppression_file = runtime_dir.path() / "lsan.supp";
    ASSERT_TRUE(WriteFileBytes(suppression_file,
                               std::vector<uint8_t>(suppressions.begin(), suppressions.end())));
    ProcessResult played =
        RunProcess({{BuiltProgram("vornu").string(), game.dir().string()},
                    game.dir(),
                    {{"DISPLAY", xvfb.display()},
                     {"SDL_AUDIODRIVER", "dummy"},
                     {"XDG_RUNTIME_DIR", runtime_dir.path().string()},
                     {"ASAN_OPTIONS", "detect_leaks=0"},
                     {"LSAN_OPTIONS",
                      "suppressions=" + suppression_file.string() + ":print_suppressions=0"}}});
    EXPECT_EQ(played.exit_code, 0) << played.errors;
    // A 1 in the first byte would mean that the old script was still in the archive.
    EXPECT_EQ(ReadFileBytes(game.dir() / "result.dat"), (std::vector<uint8_t>{2, 0, 0, 0}));
}

TEST(UpdaterEndToEnd, FindsTheGameThroughTheWineRegistryAndFailsWithStatus255) {
    TempDir home;
    std::filesystem::path prefix = home.path() / ".wine";
    std::filesystem::create_directories(prefix / "dosdevices");
    // The link target is relative to dosdevices, so c: leads to drive_c beside it, where the game
    // is installed.
    std::filesystem::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    std::filesystem::path installed = prefix / "drive_c" / "Games" / "Game";
    std::filesystem::create_directories(installed);
    // In the file the path reads C:\\Games\\Game with doubled backslashes; through the c: link it
    // comes out at the installed folder.
    std::string user_reg =
        "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
        "#arch=win32\n\n[Software\\\\Maker\\\\Game] 1700000000\n#time=1da0c2b3f4e5d6d\n"
        "\"SYSTEM\"=\"C:\\\\Games\\\\Game\"\n";
    ASSERT_TRUE(WriteFileBytes(prefix / "user.reg",
                               std::vector<uint8_t>(user_reg.begin(), user_reg.end())));
    TestGame game;
    game.AddScript("start", StartScript(1));
    game.Write();
    for (const auto& item : std::filesystem::directory_iterator(game.dir())) {
        std::filesystem::copy_file(item.path(), installed / item.path().filename());
    }
    ASSERT_TRUE(WriteFileBytes(installed / "vornu.exe", {}));
    TempDir update_dir;
    WriteUpdate(update_dir.path());

    // An empty folder with two uses: first a working directory without update.dat, then a Wine
    // prefix without a registry.
    TempDir nowhere;
    // HOME leads to an installed game here, so the missing update is what fails, and it does so
    // without a message.
    ProcessResult no_update = RunUpdater(nowhere.path(), {}, {{"HOME", home.path().string()}});
    EXPECT_EQ(no_update.exit_code, 255);
    EXPECT_EQ(no_update.errors, "");
    ProcessResult no_game = RunUpdater(update_dir.path(), {}, {{"WINEPREFIX", nowhere.path()}});
    EXPECT_EQ(no_game.exit_code, 255);
    EXPECT_NE(
        no_game.errors.find(
            "テストアップデートVer1.02: ゲームのインストールされた場所が見つかりませんでした\n"),
        std::string::npos)
        << no_game.errors;

    // The successful run comes last, because it changes the installed archive.
    ProcessResult updated =
        RunUpdater(update_dir.path(), {}, {{"WINEPREFIX", ""}, {"HOME", home.path().string()}});
    EXPECT_EQ(updated.exit_code, 0) << updated.errors;
    ArchiveIndex index = ParseArchiveIndex(*ReadFileBytes(installed / "SCENARIO.SNH"));
    // The update must replace the start script, not add a second entry; index[0] below also relies
    // on this count.
    ASSERT_EQ(index.size(), 1u);
    ScriptEntryResult start = ReadScriptEntry(installed / "SCENARIO.SNR", index[0].offset);
    ASSERT_TRUE(start.ok);
    // Assembling the same source again gives the expected entry, and the serialized forms are
    // compared byte for byte.
    EXPECT_EQ(SerializeScriptEntry(start.entry),
              SerializeScriptEntry(Assemble(StartScript(2)).entry));
}

}  // namespace
}  // namespace vornu::test
