/*
 * Runs small headless games from startup to exit and checks the message boxes, exit code and
 * window state that result. Tests that change just the configuration hand the game to BuildAndRun;
 * tests that damage files call Write first, alter the folder and then use RunHeadless. The last
 * group covers the choice between windowed and fullscreen mode, with the question put to the
 * player and the setting left in SYSTEM.DAT.
 */
#include <gtest/gtest.h>

#include "script/formats/file_bytes.h"
#include "tests/support/test_game.h"

namespace vornu::test {
namespace {

// Makes the smallest useful game: n100 becomes 1 if the start script ran, so a 0 there shows that
// startup stopped before it.
TestGame EndingGame() {
    TestGame game;
    game.AddScript("start", "set 1, n100\nend\n");
    return game;
}

TEST(Startup, AScriptThatEndsExitsZeroAfterAWindowTitledWithTheGame) {
    TestGame game = EndingGame();
    HeadlessRun run = BuildAndRun(game);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.Number(100), 1);
    EXPECT_TRUE(run.boxes().empty());
    EXPECT_TRUE(run.platform->desktop.screen_saver_disabled);
    EXPECT_EQ(Utf8(run.platform->main_window.spec.title), "テスト");
    EXPECT_EQ(run.platform->main_window.spec.width, 640);
    EXPECT_FALSE(run.platform->main_window.created);  // destroyed at the end
}

// Pairs a file to delete from the written game folder with the exact text the error box must then
// show.
struct MissingFileCase {
    const char* remove;
    const char* message;
};

class StartupFailures : public testing::TestWithParam<MissingFileCase> {};

TEST_P(StartupFailures, ShowTheirMessageAndExitOne) {
    TestGame game = EndingGame();
    // The folder has to exist on disk before a file can be taken out of it, so writing and running
    // are separate steps here.
    game.Write();
    std::filesystem::remove(game.dir() / GetParam().remove);
    HeadlessRun run = RunHeadless(game);
    EXPECT_EQ(run.exit_code, 1);
    std::vector<MessageBoxRequest> boxes = run.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Utf8(boxes[0].caption), "エラー");
    EXPECT_EQ(Utf8(boxes[0].text), GetParam().message);
    EXPECT_FALSE(run.platform->main_window.created);
}

// Without SCENARIO.SNH the start script itself is reported as not opened. Without SCENARIO.SNR the
// failure takes the form of a runtime error, with the script name and instruction 0, but the exit
// code is still 1.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupFailures,
    testing::Values(
        MissingFileCase{"system.ini", "system.iniファイルが開けませんでした"},
        MissingFileCase{"SYSTEM.DAT", "system.datファイルが開けませんでした"},
        MissingFileCase{"SCENARIO.SNH", "スタートファイル\r\nstart.binファイルが開けませんでした"},
        MissingFileCase{"SCENARIO.SNR",
                        "start\r\n命令 0\r\n\r\nファイル\r\nSCENARIO.SNR\r\nが開けませんでした"}));

TEST(Startup, TheStartScriptIsLookedUpLowerCasedAndKeepsItsConfiguredName) {
    TestGame game;
    game.config.start_script.SetText("Opening");
    // The division by zero is deliberate: its error text begins with the running script's name,
    // which makes the configured spelling "Opening" visible although the archive entry is
    // "opening".
    game.AddScript("opening", "div 1, 0, n100\n");
    HeadlessRun run = BuildAndRun(game);
    EXPECT_EQ(run.ErrorText().rfind("Opening\r\n", 0), 0u) << run.ErrorText();

    TestGame missing;
    missing.config.start_script.SetText("TITLE");
    missing.AddScript("other", "end\n");
    HeadlessRun failed = BuildAndRun(missing);
    EXPECT_EQ(failed.exit_code, 1);
    ASSERT_EQ(failed.boxes().size(), 1u);
    // Unlike the runtime error above, this message shows the lower-cased name that was searched
    // for.
    EXPECT_EQ(Utf8(failed.boxes()[0].text),
              "スタートファイル\r\ntitle.binファイルが開けませんでした");
}

TEST(Startup, ADamagedConfigurationIsRefusedBeforeAnythingIsAllocated) {
    TestGame game = EndingGame();
    game.config.numeric_variable_count = -5;
    HeadlessRun run = BuildAndRun(game);
    EXPECT_EQ(run.exit_code, 1);
    ASSERT_EQ(run.boxes().size(), 1u);
    EXPECT_EQ(Utf8(run.boxes()[0].text), "system.iniファイルが壊れています");

    TestGame huge = EndingGame();
    // A positive but enormous size has to be refused just like the negative count.
    huge.config.numeric_array_sizes[0] = 1 << 30;
    EXPECT_EQ(BuildAndRun(huge).exit_code, 1);
}

TEST(Startup, AShortSystemIniLeavesMissingArraySizesAtZero) {
    TestGame game = EndingGame();
    game.Write();
    std::vector<uint8_t> bytes = *ReadFileBytes(game.dir() / "system.ini");
    bytes.resize(bytes.size() - 8);  // the last two string array sizes are cut off
    ASSERT_TRUE(WriteFileBytes(game.dir() / "system.ini", bytes));
    HeadlessRun run = RunHeadless(game);
    EXPECT_EQ(run.exit_code, 0);
    // The array count lies before the cut and still says 2, so the second array exists but has no
    // elements.
    ASSERT_EQ(run.runtime->machine.globals.string_arrays.size(), 2u);
    EXPECT_TRUE(run.runtime->machine.globals.string_arrays[1].empty());
}

TEST(Startup, AMissingVoiceArchiveTurnsVoicesOff) {
    TestGame game = EndingGame();
    // The configuration claims voices while the game has no voice archive; the runtime clears the
    // flag in its own copy of the configuration.
    game.config.has_voice = 1;
    HeadlessRun run = BuildAndRun(game);
    EXPECT_EQ(run.runtime->install.has_voice, 0);
}

TEST(Startup, AWindowThatCannotBeCreatedEndsWithItsMessage) {
    TestGame game = EndingGame();
    HeadlessRun run = BuildAndRun(game, {.prepare = [](HeadlessPlatform& platform) {
                                      platform.main_window.refuse_creation = true;
                                  }});
    // This failure exits with 0, unlike the missing files above, so the box and the untouched n100
    // are what show that the script never ran.
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.boxes().size(), 1u);
    EXPECT_EQ(Utf8(run.boxes()[0].text), "ウィンドウが作成できませんでした");
    EXPECT_EQ(run.Number(100), 0);
}

struct DisplayCase {
    int32_t desktop_width;
    int32_t desktop_depth;
    int32_t game_depth;
    uint8_t fullscreen_setting;
    const char* question;  // nullptr: none asked
    MessageAnswer answer;
    bool fullscreen;
    int16_t depth;
    uint8_t stored_fullscreen;
    int exit_code;
};

class DisplayMode : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayMode, FollowsTheDesktopOrAsks) {
    const DisplayCase& c = GetParam();
    TestGame game = EndingGame();
    game.config.colour_depth = c.game_depth;
    game.settings.fullscreen = c.fullscreen_setting;
    HeadlessRun run =
        BuildAndRun(game, {.prepare = [&](HeadlessPlatform& platform) {
                        platform.desktop.info = {c.desktop_width, 400, c.desktop_depth};
                        // The answer is queued even for cases that expect no question; the check
                        // for an empty box list below catches a box that should not have appeared.
                        platform.message_boxes.QueueAnswer(c.answer);
                    }});
    EXPECT_EQ(run.exit_code, c.exit_code);
    std::vector<MessageBoxRequest> boxes = run.boxes();
    if (c.question == nullptr) {
        EXPECT_TRUE(boxes.empty());
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(Utf8(boxes[0].caption), "解像度の確認");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(Utf8(boxes[0].text).rfind(c.question, 0), 0u) << Utf8(boxes[0].text);
        EXPECT_EQ(boxes[0].buttons, MessageButtons::kYesNoCancel);
    }
    // Cancel also exits with 0 but never gets as far as a window, so the width stays 0 and there
    // is no mode to compare.
    if (c.exit_code == 0 && run.platform->main_window.spec.width != 0) {
        EXPECT_EQ(run.runtime->shell.fullscreen, c.fullscreen);
        EXPECT_EQ(run.runtime->shell.colour_depth, c.depth);
        EXPECT_EQ(run.platform->main_window.spec.fullscreen, c.fullscreen);
    }
    std::vector<uint8_t> settings = *ReadFileBytes(game.dir() / "SYSTEM.DAT");
    // Byte 1092 is the fullscreen setting. Yes changes it to 1, while No leaves it at 0 although
    // that run is fullscreen.
    EXPECT_EQ(settings[1092], c.stored_fullscreen);
}

const char* kTooSmall =
    "現在の画面サイズがゲーム画面よりも小さいので\nフルスクリーンモードで起動します\n次回から";
const char* kTooFewColours = "現在の表示色がゲームの表示色よりも少ないので\nフルスクリーン";

// A desktop is too small when its width is at most the game's 640, and has too few colours when
// its depth is below the game's. A windowed game takes the desktop's depth, a fullscreen one its
// own.
INSTANTIATE_TEST_SUITE_P(
    Decisions, DisplayMode,
    testing::Values(
        // A wide, deep desktop: windowed in the desktop's depth, even above the game's.
        DisplayCase{1920, 32, 16, 0, nullptr, MessageAnswer::kOk, false, 32, 0, 0},
        // Exactly as wide as the game counts as too small; Yes stores the choice.
        DisplayCase{640, 32, 16, 0, kTooSmall, MessageAnswer::kYes, true, 16, 1, 0},
        DisplayCase{641, 32, 16, 0, nullptr, MessageAnswer::kOk, false, 32, 0, 0},
        // Too few colours: No goes fullscreen this time only.
        DisplayCase{1920, 16, 32, 0, kTooFewColours, MessageAnswer::kNo, true, 32, 0, 0},
        DisplayCase{1920, 16, 32, 0, kTooFewColours, MessageAnswer::kCancel, false, 0, 0, 0},
        // The fullscreen setting asks nothing and uses the game's depth.
        DisplayCase{320, 16, 24, 1, nullptr, MessageAnswer::kOk, true, 24, 1, 0},
        // No desktop at all: nothing to compare, nobody to ask.
        DisplayCase{0, 0, 16, 0, nullptr, MessageAnswer::kOk, false, 16, 0, 0}));

}  // namespace
}  // namespace vornu::test
