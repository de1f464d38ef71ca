#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "script/formats/file_bytes.h"
#include "tests/support/vornu_session.h"

namespace vornu::test {
namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr auto kPatience = std::chrono::milliseconds(20000);

// Four rectangles and a line one pixel wide on a brown ground, then a wait of up
// to 30 seconds that ends early once the test leaves a file named "quit".
constexpr const char* kScene = R"(
    screen_clear 0x00204080
    screen_fill 0, 0, 160, 120, 0x000000FF
    screen_fill 160, 120, 160, 120, 0x00FF0000
    screen_fill 200, 20, 60, 40, 0x00C08442
    screen_fill 100, 50, 1, 140, 0x0000FF00
    present
)";
constexpr const char* kWaitForQuit = R"(
    set 0, n101
loop:
    wait 50
    inc n101
    fexists "quit", n100
    lt n101, 600, n102
    eq n100, 0, n103
    land n102, n103, n104
    branch n104, loop, +0
    end
)";

enum Region { kGround, kRed, kBlue, kTan, kGreen };

Region RegionAt(int32_t x, int32_t y) {
    if (x == 100 && y >= 50 && y < 190) {
        return kGreen;
    }
    if (x >= 200 && x < 260 && y >= 20 && y < 60) {
        return kTan;
    }
    if (x < 160 && y < 120) {
        return kRed;
    }
    if (x >= 160 && y >= 120) {
        return kBlue;
    }
    return kGround;
}

// 0x00RRGGBB of each region as drawn at 24 and 32 bits.
constexpr uint32_t kTrueColours[] = {0x804020, 0xFF0000, 0x0000FF, 0x4284C0, 0x00FF00};
// The same through 5-6-5 and back with v × 255 / max: the ground is red 15, green
// 15, blue 3 (123, 60, 24); the tan red 8, green 32, blue 23 (65, 129, 189).
constexpr uint32_t kFiveSixFiveColours[] = {0x7B3C18, 0xFF0000, 0x0000FF, 0x4181BD, 0x00FF00};

struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

TestGame SceneGame(int depth_bits, bool fullscreen, const std::string& script) {
    TestGame game;
    game.config.screen_width = kWidth;
    game.config.screen_height = kHeight;
    game.config.colour_depth = depth_bits;
    game.settings.fullscreen = fullscreen ? 1 : 0;
    game.AddScript("start", script);
    game.Write();
    return game;
}

void Touch(const std::filesystem::path& path) {
    WriteFileBytes(path, std::vector<uint8_t>{1});
}

Rect WindowGeometry(const VornuSession& session, const std::string& window) {
    std::istringstream lines(session.XdoTool({"getwindowgeometry", "--shell", window}));
    Rect rect;
    for (std::string line; std::getline(lines, line);) {
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        std::string name = line.substr(0, equals);
        int32_t value = std::atoi(line.c_str() + equals + 1);
        if (name == "X") {
            rect.x = value;
        } else if (name == "Y") {
            rect.y = value;
        } else if (name == "WIDTH") {
            rect.width = value;
        } else if (name == "HEIGHT") {
            rect.height = value;
        }
    }
    return rect;
}

// The keyboard goes to the game window, with the pointer inside it.
void Focus(const VornuSession& session, const std::string& window) {
    session.XdoTool({"windowfocus", "--sync", window});
    session.XdoTool({"mousemove", "--window", window, "1", "1"});
}

void Key(const VornuSession& session, const std::string& window, const std::string& key) {
    Focus(session, window);
    session.XdoTool({"key", key});
}

int Channel(uint32_t colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) {
            return false;
        }
    }
    return true;
}

// Whether every game pixel shows at `placed`, each as a block of screen pixels;
// `tolerance` allows for the renderer's own rounding of 5-6-5 texels.
::testing::AssertionResult ShowsScene(const ScreenCapture& screen, const Rect& placed,
                                      const uint32_t (&colours)[5], int tolerance) {
    int32_t factor = placed.width / kWidth;
    if (factor < 1 || placed.height != kHeight * factor || placed.x < 0 || placed.y < 0 ||
        placed.x + placed.width > screen.width || placed.y + placed.height > screen.height) {
        return ::testing::AssertionFailure() << "no game screen there";
    }
    for (int32_t y = 0; y < placed.height; ++y) {
        for (int32_t x = 0; x < placed.width; ++x) {
            uint32_t expected = colours[RegionAt(x / factor, y / factor)];
            uint32_t shown = screen.At(placed.x + x, placed.y + y);
            if (!Near(shown, expected, tolerance)) {
                return ::testing::AssertionFailure()
                       << "at " << x << "," << y << " of the picture: " << std::hex << shown
                       << " instead of " << expected;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

bool ShowsSceneNow(const VornuSession& session, const Rect& placed, const uint32_t (&colours)[5],
                   int tolerance) {
    std::optional<ScreenCapture> screen = session.CaptureScreen();
    return screen && ShowsScene(*screen, placed, colours, tolerance);
}

// A screenshot must be a 24-bit bottom-up BMP of the game screen, pixel for pixel.
::testing::AssertionResult IsScreenshotOfScene(const std::filesystem::path& path,
                                               const uint32_t (&colours)[5]) {
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
    constexpr size_t kSize = 54 + kWidth * kHeight * 3;
    if (!bytes || bytes->size() != kSize) {
        return ::testing::AssertionFailure()
               << path << ": " << (bytes ? bytes->size() : 0) << " bytes, not " << kSize;
    }
    const std::vector<uint8_t>& file = *bytes;
    auto field = [&](size_t at) {
        return file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) | (file[at + 3] << 24);
    };
    if (file[0] != 'B' || file[1] != 'M' || field(18) != kWidth || field(22) != kHeight ||
        file[28] != 24) {
        return ::testing::AssertionFailure() << path << ": not a 24-bit picture of the screen";
    }
    for (int32_t y = 0; y < kHeight; ++y) {
        const uint8_t* row = file.data() + 54 + static_cast<size_t>(kHeight - 1 - y) * kWidth * 3;
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint8_t* p = row + x * 3;
            uint32_t stored = (p[2] << 16) | (p[1] << 8) | p[0];
            uint32_t expected = colours[RegionAt(x, y)];
            if (stored != expected) {
                return ::testing::AssertionFailure()
                       << path << " at " << x << "," << y << ": " << std::hex << stored
                       << " instead of " << expected;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// F1 into the game window, then the file it writes.
bool PressF1AndWaitFor(const VornuSession& session, const std::string& window,
                       const std::filesystem::path& expected) {
    Key(session, window, "F1");
    return WaitFor([&] { return std::filesystem::exists(expected); });
}

int EndGame(const TestGame& game, BackgroundProcess& vornu) {
    Touch(game.dir() / "quit");
    ProcessResult result = vornu.Wait(std::chrono::milliseconds(30000));
    EXPECT_EQ(result.errors, "");
    return result.exit_code;
}

// A window takes the desktop's depth whatever the game asks for: a 24-bit X
// screen counts as 32 bits. The screen shows the scene exactly and each F1 writes
// it, the second time around a lower-case CG0003 already there.
TEST(ScreenshotEndToEnd, WindowedAtThirtyTwoBits) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    TestGame game = SceneGame(16, false, std::string(kScene) + kWaitForQuit);
    Touch(game.dir() / "cg0003.bmp");
    BackgroundProcess vornu(session.Options("vornu", {}, game.dir()));
    std::string window = session.WaitForWindow(vornu.pid(), kPatience);
    ASSERT_FALSE(window.empty()) << vornu.Wait(std::chrono::milliseconds(1000)).errors;
    Rect placed = WindowGeometry(session, window);
    EXPECT_EQ(placed.width, kWidth);
    EXPECT_EQ(placed.height, kHeight);
    EXPECT_TRUE(WaitFor([&] { return ShowsSceneNow(session, placed, kTrueColours, 0); }));

    ASSERT_TRUE(PressF1AndWaitFor(session, window, game.dir() / "CG0001.BMP"));
    ASSERT_TRUE(PressF1AndWaitFor(session, window, game.dir() / "CG0002.BMP"));
    EXPECT_EQ(EndGame(game, vornu), 0);
    EXPECT_TRUE(IsScreenshotOfScene(game.dir() / "CG0001.BMP", kTrueColours));
    EXPECT_TRUE(IsScreenshotOfScene(game.dir() / "CG0002.BMP", kTrueColours));
    EXPECT_EQ(ReadFileBytes(game.dir() / "cg0003.bmp"), std::vector<uint8_t>{1});
    EXPECT_FALSE(std::filesystem::exists(game.dir() / "CG0004.BMP"));
}

// A held key repeats; one press is still one picture.
TEST(ScreenshotEndToEnd, HoldingFOneWritesOnePicture) {
    VornuSession session("1024x768x24", KeyRepeat::kOn);
    ASSERT_TRUE(session.ok());
    TestGame game = SceneGame(32, false, std::string(kScene) + kWaitForQuit);
    BackgroundProcess vornu(session.Options("vornu", {}, game.dir()));
    std::string window = session.WaitForWindow(vornu.pid(), kPatience);
    ASSERT_FALSE(window.empty()) << vornu.Wait(std::chrono::milliseconds(1000)).errors;
    Focus(session, window);
    session.XdoTool({"keydown", "F1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // some 20 repeats
    session.XdoTool({"keyup", "F1"});
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(game.dir() / "CG0001.BMP"); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(EndGame(game, vornu), 0);
    EXPECT_FALSE(std::filesystem::exists(game.dir() / "CG0002.BMP"));
}

// Fullscreen at the configured 16 bits: letterboxed at three times on the
// 1024 × 768 screen; the screenshot holds the 5-6-5 colours widened to 8 bits.
TEST(ScreenshotEndToEnd, FullscreenAtSixteenBits) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    TestGame game = SceneGame(16, true, std::string(kScene) + kWaitForQuit);
    BackgroundProcess vornu(session.Options("vornu", {}, game.dir()));
    std::string window = session.WaitForWindow(vornu.pid(), kPatience);
    ASSERT_FALSE(window.empty()) << vornu.Wait(std::chrono::milliseconds(1000)).errors;
    const Rect placed{32, 24, 960, 720};
    EXPECT_TRUE(WaitFor([&] { return ShowsSceneNow(session, placed, kFiveSixFiveColours, 1); }));
    std::optional<ScreenCapture> screen = session.CaptureScreen();
    ASSERT_TRUE(screen);
    for (auto [x, y] : {std::pair{0, 0}, {31, 400}, {992, 400}, {500, 23}, {500, 744}}) {
        EXPECT_EQ(screen->At(x, y), 0u) << "the bar at " << x << "," << y;
    }

    ASSERT_TRUE(PressF1AndWaitFor(session, window, game.dir() / "CG0001.BMP"));
    EXPECT_EQ(EndGame(game, vornu), 0);
    EXPECT_TRUE(IsScreenshotOfScene(game.dir() / "CG0001.BMP", kFiveSixFiveColours));
}

// Fullscreen at 24 bits: the renderer has no texture of three bytes a pixel, so
// the frame is widened on upload; the screen must not show the difference.
TEST(ScreenshotEndToEnd, FullscreenAtTwentyFourBits) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    TestGame game = SceneGame(24, true, std::string(kScene) + kWaitForQuit);
    BackgroundProcess vornu(session.Options("vornu", {}, game.dir()));
    std::string window = session.WaitForWindow(vornu.pid(), kPatience);
    ASSERT_FALSE(window.empty()) << vornu.Wait(std::chrono::milliseconds(1000)).errors;
    const Rect placed{32, 24, 960, 720};
    EXPECT_TRUE(WaitFor([&] { return ShowsSceneNow(session, placed, kTrueColours, 0); }));

    ASSERT_TRUE(PressF1AndWaitFor(session, window, game.dir() / "CG0001.BMP"));
    EXPECT_EQ(EndGame(game, vornu), 0);
    EXPECT_TRUE(IsScreenshotOfScene(game.dir() / "CG0001.BMP", kTrueColours));
}

// Alt+1 to Alt+4 size the window by whole factors, as far as the screen has room;
// Alt+S blends neighbouring pixels instead of repeating them.
TEST(ScreenshotEndToEnd, AltKeysScaleTheWindowSharpOrSmooth) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    TestGame game = SceneGame(32, false, std::string(kScene) + kWaitForQuit);
    BackgroundProcess vornu(session.Options("vornu", {}, game.dir()));
    std::string window = session.WaitForWindow(vornu.pid(), kPatience);
    ASSERT_FALSE(window.empty()) << vornu.Wait(std::chrono::milliseconds(1000)).errors;

    Key(session, window, "alt+2");
    ASSERT_TRUE(WaitFor([&] { return WindowGeometry(session, window).width == 2 * kWidth; }));
    Rect placed = WindowGeometry(session, window);
    EXPECT_EQ(placed.height, 2 * kHeight);
    EXPECT_TRUE(WaitFor([&] { return ShowsSceneNow(session, placed, kTrueColours, 0); }));

    // Smooth: left of the green line, a quarter of it mixes into the red.
    Key(session, window, "alt+s");
    uint32_t mixed = 0;
    EXPECT_TRUE(WaitFor([&] {
        std::optional<ScreenCapture> screen = session.CaptureScreen();
        mixed = screen ? screen->At(placed.x + 199, placed.y + 120) : 0;
        return Channel(mixed, 8) > 0;
    }));
    EXPECT_GT(Channel(mixed, 16), 0) << std::hex << mixed;
    EXPECT_LT(Channel(mixed, 8), 255) << std::hex << mixed;
    // And back to sharp.
    Key(session, window, "alt+s");
    EXPECT_TRUE(WaitFor([&] { return ShowsSceneNow(session, placed, kTrueColours, 0); }));

    // Four times would not fit on 1024 × 768: three does.
    Key(session, window, "alt+4");
    ASSERT_TRUE(WaitFor([&] { return WindowGeometry(session, window).width == 3 * kWidth; }));
    placed = WindowGeometry(session, window);
    EXPECT_EQ(placed.height, 3 * kHeight);
    EXPECT_TRUE(WaitFor([&] { return ShowsSceneNow(session, placed, kTrueColours, 0); }));

    Key(session, window, "alt+1");
    EXPECT_TRUE(WaitFor([&] { return WindowGeometry(session, window).width == kWidth; }));
    // The keys are the runtime's own: the screenshot is still of game pixels.
    ASSERT_TRUE(PressF1AndWaitFor(session, window, game.dir() / "CG0001.BMP"));
    EXPECT_EQ(EndGame(game, vornu), 0);
    EXPECT_TRUE(IsScreenshotOfScene(game.dir() / "CG0001.BMP", kTrueColours));
}

// The error dialog holds the window thread; F1 pressed into the game window
// meanwhile is still answered before the program ends.
TEST(ScreenshotEndToEnd, FOneDuringTheErrorDialog) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    TestGame game = SceneGame(32, false, std::string(kScene) + "wait 300\ndiv 1, 0, n101\nend\n");
    BackgroundProcess vornu(session.Options("vornu", {}, game.dir()));
    std::string window = session.WaitForWindow(vornu.pid(), kPatience);
    ASSERT_FALSE(window.empty()) << vornu.Wait(std::chrono::milliseconds(1000)).errors;
    // The dialog is the top-level window that is not the game's.
    std::string dialog;
    ASSERT_TRUE(WaitFor([&] {
        ProcessOptions list;
        list.arguments = {"/usr/bin/xwininfo", "-root", "-children"};
        list.environment = session.Environment();
        std::istringstream lines(RunProcess(list).output);
        for (std::string line; std::getline(lines, line);) {
            size_t at = line.find("0x");
            if (at == std::string::npos || line.find("\"") == std::string::npos) {
                continue;
            }
            std::string id = line.substr(at, line.find(' ', at) - at);
            if (std::stoul(id, nullptr, 16) != std::stoul(window)) {
                dialog = id;
                return true;
            }
        }
        return false;
    }));
    Key(session, window, "F1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session.PressKey(dialog, "Return");
    ProcessResult result = vornu.Wait(std::chrono::milliseconds(30000));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(IsScreenshotOfScene(game.dir() / "CG0001.BMP", kTrueColours));
}

}  // namespace
}  // namespace vornu::test
