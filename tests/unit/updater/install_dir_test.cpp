/*
 * Checks how a game's directory is found inside a Wine prefix, from registry text up to a full
 * update run. The first test parses kUserReg directly; the others write it as user.reg into a
 * temporary prefix. There a key leads to a Windows path, the path is mapped through the dosdevices
 * links, and the directory counts once it holds the runtime.
 */
#include <gtest/gtest.h>

#include "platform/portable/wine_registry.h"
#include "tests/unit/updater/install_fixture.h"
#include "updater/install_dir_finder.h"

namespace vornu::test {
namespace {

// As Wine writes it: key paths with doubled backslashes, everything outside
// printable ASCII as \x escapes of UTF-16 units, values of several types.
constexpr std::string_view kUserReg = R"(WINE REGISTRY Version 2
;; All keys relative to \\User\\S-1-5-21-0-0-0-1000

#arch=win32

[Control Panel\\Desktop] 1700000000
#time=1da0c2b3f4e5d6c
"SYSTEM"="C:\\Wrong"

[Software\\Maker\\Game] 1700000001
#time=1da0c2b3f4e5d6d
"Flag"=dword:00000001
"Blob"=hex:01,02,03,\
  22,53,59,53,54,45,4d,22
"Quoted"="say \"hi\"\\now"
"Expand"=str(2):"%ProgramFiles%\\Game"
"SYSTEM"="C:\\Games\\Game"

[Software\\Maker\\Game\\Patch] 1700000002
"SYSTEM"="C:\\Wrong"

[Software\\\x30e1\x30fc\x30ab\x30fc\\\x30b2\x30fc\x30e0] 1700000003
#time=1da0c2b3f4e5d6e
@="default"
"SYSTEM"="c:\\\x30b2\x30fc\x30e0\\"
)";

TEST(WineRegistry, ReadsStringValuesOfWinesUserRegistryFile) {
    struct Case {
        std::string key;
        std::string value;
        std::optional<std::string> expected;
    };
    // The key must match one whole section: the sections before and after Software\Maker\Game also
    // hold a "SYSTEM", so a search that ran past a section's end would give C:\Wrong. ASCII case
    // and outer backslashes on the key don't matter. A dword gives no string, Software\Maker has
    // no section of its own, and an empty value name reads the @ line.
    const Case cases[] = {
        {"Software\\Maker\\Game", "SYSTEM", "C:\\Games\\Game"},
        {"SOFTWARE\\maker\\gAME", "system", "C:\\Games\\Game"},
        {"\\Software\\Maker\\Game\\", "SYSTEM", "C:\\Games\\Game"},
        {"Software\\Maker\\Game", "Quoted", "say \"hi\"\\now"},
        {"Software\\Maker\\Game", "Expand", "%ProgramFiles%\\Game"},
        {"Software\\Maker\\Game", "Flag", std::nullopt},
        {"Software\\Maker\\Game", "Missing", std::nullopt},
        {"Software\\Maker", "SYSTEM", std::nullopt},
        {"Software\\Maker\\Game\\Patch", "SYSTEM", "C:\\Wrong"},
        {"Software\\メーカー\\ゲーム", "SYSTEM", "c:\\ゲーム\\"},
        {"Software\\メーカー\\ゲーム", "", "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + c.value);
        EXPECT_EQ(FindWineRegistryString(kUserReg, c.key, c.value), c.expected);
    }
}

// A prefix as winecfg leaves it: dosdevices/c: -> ../drive_c.
class WinePrefix {
public:
    WinePrefix() {
        std::filesystem::path root = prefix_.path();
        std::filesystem::create_directories(root / "dosdevices");
        // The target is relative to the link's own directory, so dosdevices must exist first,
        // while drive_c can be created afterwards.
        std::filesystem::create_directory_symlink("../drive_c", root / "dosdevices" / "c:");
        std::filesystem::create_directories(root / "drive_c" / "Games" / "Game");
        std::filesystem::create_directories(root / "drive_c" / "ゲーム");
        EXPECT_TRUE(WriteFileBytes(root / "user.reg", Bytes(kUserReg)));
    }
    const std::filesystem::path& path() const { return prefix_.path(); }

private:
    TempDir prefix_;
};

TEST(WineRegistry, MapsWindowsPathsThroughThePrefixsDrives) {
    WinePrefix prefix;
    // Paths compare by their text, so the expected ones keep dosdevices/c: although drive_c is the
    // same directory.
    std::filesystem::path drive_c = prefix.path() / "dosdevices" / "c:";
    struct Case {
        std::string windows_path;
        std::optional<std::filesystem::path> expected;
    };
    // c:/games/GAME/ comes back as Games/Game, in the spelling on disk and without the trailing
    // separator. A missing directory, a drive without a link and a path without a drive letter
    // each give nothing.
    const Case cases[] = {
        {"C:\\Games\\Game", drive_c / "Games" / "Game"},
        {"c:/games/GAME/", drive_c / "Games" / "Game"},
        {"C:\\ゲーム\\", drive_c / "ゲーム"},
        {"C:\\Games\\Missing", std::nullopt},
        {"D:\\Games\\Game", std::nullopt},
        {"Games\\Game", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows_path);
        EXPECT_EQ(WineUnixPath(prefix.path(), c.windows_path), c.expected);
    }
}

TEST(InstallDirFinder, TakesTheGivenDirectoryOrTheOneTheRegistryNamesIfItHoldsTheRuntime) {
    WinePrefix prefix;
    std::unique_ptr<UpdateFiles> files = updater::MakePosixUpdateFiles();
    std::filesystem::path game = prefix.path() / "dosdevices" / "c:" / "Games" / "Game";
    updater::InstallDirRequest request{std::nullopt, prefix.path(), "Software\\Maker\\Game"};
    EXPECT_EQ(updater::FindInstallDir(request, *files), std::nullopt) << "no runtime there yet";
    ASSERT_TRUE(WriteFileBytes(game / "Vornu.EXE", {}));
    EXPECT_EQ(updater::FindInstallDir(request, *files), game);

    // The registry text has no such section, so from here on a result can come only from
    // given_dir.
    request.registry_key = "Software\\Maker\\Other";
    EXPECT_EQ(updater::FindInstallDir(request, *files), std::nullopt);
    request.given_dir = prefix.path() / "drive_c" / "ゲーム";
    EXPECT_EQ(updater::FindInstallDir(request, *files), std::nullopt);
    ASSERT_TRUE(WriteFileBytes(*request.given_dir / "vornu", {}));
    EXPECT_EQ(updater::FindInstallDir(request, *files), request.given_dir);

    // The first argument wins unless it is null or empty; then .wine is appended to the second.
    // With both null the result is an empty path.
    EXPECT_EQ(updater::DefaultWinePrefix("/p", "/home/x"), "/p");
    EXPECT_EQ(updater::DefaultWinePrefix("", "/home/x"), "/home/x/.wine");
    EXPECT_EQ(updater::DefaultWinePrefix(nullptr, "/home/x"), "/home/x/.wine");
    EXPECT_EQ(updater::DefaultWinePrefix(nullptr, nullptr), "");
}

TEST(InstallDirFinder, AnUpdateFindsTheGameThroughTheRegistry) {
    WinePrefix prefix;
    UpdateFixture game;
    game.WriteArchive(ArchiveKind::kScenario, {{"start", Bytes("old")}});
    std::filesystem::path installed = prefix.path() / "drive_c" / "Games" / "Game";
    for (const auto& item : std::filesystem::directory_iterator(game.install_dir())) {
        std::filesystem::copy_file(item.path(), installed / item.path().filename());
    }
    game.WriteUpdate(102, {{102, UpdateArchive::kScenario, "start", Bytes("new")}});
    UpdateRunOptions options = game.Options();
    // With no directory given, the run depends on the registry key in update.dat's header, which
    // WriteUpdate sets to a key that kUserReg holds.
    options.install_dir.reset();
    options.wine_prefix = prefix.path();
    std::unique_ptr<UpdateFiles> files = updater::MakePosixUpdateFiles();
    RecordingBoxes boxes;
    EXPECT_EQ(updater::RunUpdate(options, *files, boxes), 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"アップデート終了しました"});
    // The new bytes go after the 3 old ones instead of over them, so the data file holds both.
    EXPECT_EQ(ReadFileBytes(installed / "SCENARIO.SNR"), Bytes("oldnew"));
}

}  // namespace
}  // namespace vornu::test
