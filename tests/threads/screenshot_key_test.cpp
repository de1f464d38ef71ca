#include <gtest/gtest.h>

#include "script/formats/file_bytes.h"
#include "tests/support/background_game.h"

namespace vornu::test {
namespace {

constexpr size_t kScreenshotBytes = 54 + 640 * 480 * 3;

// Counts until the screenshot is there, then five more and ends: it can only
// end if the screenshot key lets it go on.
constexpr const char* kCountingScript = R"(
loop:
    inc n100
    wait 1
    fexists "CG0001.BMP", n101
    eq n101, 0, n102
    branch n102, loop, +0
    set n100, n103
    add n103, 5, n104
more:
    inc n100
    wait 1
    lt n100, n104, n102
    branch n102, more, +0
    end
)";

// F1 held down: the script rests until it is released, then the back buffer is
// written and the script counts on.
TEST(ScreenshotKey, RestsTheScriptWhileHeldAndWritesTheBackBufferOnRelease) {
    TestGame game;
    game.AddScript("start", kCountingScript);
    game.Write();
    BackgroundGame running(game);
    HeadlessPlatform& platform = running.platform();
    Runtime& runtime = running.runtime();

    running.Pause();
    runtime.display.back_buffer.Put(0, 0, 0x00123456);
    runtime.display.back_buffer.Put(639, 479, 0x00FF8001);
    running.Resume();

    std::atomic<int> pumps{0};
    std::atomic<bool> rested{true};
    std::atomic<int32_t> count_when_held{-1};
    platform.window.on_pump_input = [&] {
        if (runtime.script_thread.state() != kScriptParked) {
            rested = false;
        }
        if (count_when_held < 0) {
            count_when_held = runtime.machine.globals.numbers[100];
        } else if (runtime.machine.globals.numbers[100] != count_when_held) {
            rested = false;
        }
        if (++pumps == 30) {
            platform.input.SetKey(VK_F1, false);
        }
    };
    platform.input.SetKey(VK_F1, true);
    platform.window.Post(WindowMessage{MSG_PAINT});

    // Only the window thread pauses from here on: two pausers could lose a request.
    EXPECT_EQ(running.Join(), 0);
    EXPECT_EQ(pumps.load(), 30);
    EXPECT_TRUE(rested.load());
    EXPECT_GE(running.Number(103), count_when_held.load());
    EXPECT_EQ(running.Number(100), running.Number(103) + 5);

    std::filesystem::path picture = game.dir() / "CG0001.BMP";
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(picture);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), kScreenshotBytes);
    // The top-left pixel is in the last row of the file, the bottom-right in the first.
    size_t top_left = 54 + 479 * 640 * 3;
    EXPECT_EQ((std::vector<uint8_t>(bytes->begin() + top_left, bytes->begin() + top_left + 3)),
              (std::vector<uint8_t>{0x56, 0x34, 0x12}));
    size_t bottom_right = 54 + 639 * 3;
    EXPECT_EQ(
        (std::vector<uint8_t>(bytes->begin() + bottom_right, bytes->begin() + bottom_right + 3)),
        (std::vector<uint8_t>{0x01, 0x80, 0xFF}));
}

// After a runtime error the key still writes a picture, before the error dialog
// opens, and the script stays where the error stopped it.
TEST(ScreenshotKey, WritesAfterARuntimeErrorAndLeavesTheScriptStopped) {
    TestGame game;
    game.AddScript("start", "set 1, n100\ndiv 1, 0, n101\nset 2, n100\nend\n");
    game.Write();
    std::atomic<bool> dialog_before_picture{false};
    std::atomic<bool> pumped{false};
    RunOptions options;
    options.prepare = [&](HeadlessPlatform& platform) {
        HeadlessPlatform* held = &platform;
        held->input.SetKey(VK_F1, true);
        held->window.on_pump_input = [held, &dialog_before_picture, &pumped] {
            if (!held->input.KeyDown(VK_F1)) {
                return;  // the pump after the dialog
            }
            if (!held->message_boxes.shown().empty()) {
                dialog_before_picture = true;
            }
            pumped = true;
            held->input.SetKey(VK_F1, false);
        };
    };
    HeadlessRun run = RunHeadless(game, options);
    // The key is seen on the first message, the error's own, and its release waited for.
    EXPECT_TRUE(pumped.load());
    EXPECT_FALSE(dialog_before_picture.load());
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.boxes().size(), 1u);
    EXPECT_EQ(run.Number(100), 1);
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(game.dir() / "CG0001.BMP");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), kScreenshotBytes);
}

}  // namespace
}  // namespace vornu::test
