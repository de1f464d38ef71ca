#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "platform/virtual_keys.h"
#include "script/formats/file_bytes.h"
#include "tests/support/vornu_session.h"

namespace vornu::test {
namespace {

constexpr auto kPatience = std::chrono::milliseconds(20000);

// Z, then its release as the window thread notices it, then a left Shift read as
// the generic Shift code, then a click, whose position is written to
// "result.dat"; then the pointer is put over game pixel (10, 20) and the script
// waits for a file named "quit".
constexpr const char* kScript = R"(
w1:
    keys_down 1, n100
    branch n100, pressed, w1
pressed:
w2:
    keys_held 1, n101
    branch n101, w2, released
released:
w3:
    keys_down 9, n102
    branch n102, shifted, w3
shifted:
w4:
    keys_down 8, n103
    branch n103, clicked, w4
clicked:
    mouse_position n104, n105
    fopen 0, "result.dat", 1
    fwrite_n 0, n104, 1
    fwrite_n 0, n105, 1
    fclose 0
    mouse_move 10, 20
w5:
    wait 50
    fexists "quit", n106
    branch n106, +0, w5
    end
)";

std::map<std::string, int32_t> ShellValues(const std::string& text) {
    std::map<std::string, int32_t> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        size_t equals = line.find('=');
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
        }
    }
    return values;
}

void Hold(const VornuSession& session, const char* down, const char* up, const char* what) {
    session.XdoTool({down, what});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session.XdoTool({up, what});
}

// The SDL side of input end to end: key codes, the release reaching the held
// set, the generic Shift, a click through twofold window scaling, and the pointer
// put back through it.
TEST(InputEndToEnd, KeysClicksAndThePointerThroughTheWindowsScaling) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    TestGame game;
    game.config.screen_width = 320;
    game.config.screen_height = 240;
    KeyListSet(game.settings.key_lists[1], 'Z', true);
    KeyListSet(game.settings.key_lists[9], VK_SHIFT, true);
    KeyListSet(game.settings.key_lists[8], VK_LBUTTON, true);
    game.AddScript("start", kScript);
    game.Write();
    BackgroundProcess vornu(session.Options("vornu", {}, game.dir()));
    std::string window = session.WaitForWindow(vornu.pid(), kPatience);
    ASSERT_FALSE(window.empty()) << vornu.Wait(std::chrono::milliseconds(1000)).errors;

    session.XdoTool({"windowfocus", "--sync", window});
    session.XdoTool({"key", "alt+2"});
    std::map<std::string, int32_t> geometry;
    ASSERT_TRUE(WaitFor([&] {
        geometry = ShellValues(session.XdoTool({"getwindowgeometry", "--shell", window}));
        return geometry["WIDTH"] == 640;
    }));
    session.XdoTool({"windowfocus", "--sync", window});
    Hold(session, "keydown", "keyup", "z");
    Hold(session, "keydown", "keyup", "Shift_L");
    session.XdoTool({"mousemove", "--window", window, "201", "101"});
    Hold(session, "mousedown", "mouseup", "1");

    std::optional<std::vector<uint8_t>> result;
    ASSERT_TRUE(WaitFor([&] {
        result = ReadFileBytes(game.dir() / "result.dat");
        return result && result->size() == 8;
    }));
    EXPECT_EQ(*result, (std::vector<uint8_t>{100, 0, 0, 0, 50, 0, 0, 0}));
    // Game pixel (10, 20) is window pixels 20-21 by 40-41; the pointer goes to its middle.
    std::map<std::string, int32_t> pointer;
    EXPECT_TRUE(WaitFor([&] {
        pointer = ShellValues(session.XdoTool({"getmouselocation", "--shell"}));
        return pointer["X"] == geometry["X"] + 21 && pointer["Y"] == geometry["Y"] + 41;
    })) << pointer["X"]
        << "," << pointer["Y"] << " with the window at " << geometry["X"] << "," << geometry["Y"];

    WriteFileBytes(game.dir() / "quit", std::vector<uint8_t>{1});
    ProcessResult ended = vornu.Wait(std::chrono::milliseconds(30000));
    EXPECT_EQ(ended.exit_code, 0) << ended.errors;
}

}  // namespace
}  // namespace vornu::test
