#include <gtest/gtest.h>

#include <thread>

#include "script/formats/file_bytes.h"
#include "tests/support/pictures.h"
#include "tests/support/vornu_session.h"

namespace vornu::test {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kPatience{20000};

// Every game here: a message window across the bottom, a choice window above
// it, results written to result.dat as numbers. Before each wait the script
// drops a marker file, so the test acts only once the game is waiting.
constexpr const char* kSetUp = R"(
    msgwin_new 1, 20, 380, 600, 80
    msgwin_new 2, 100, 100, 400, 120
    msgwin_select 1
    font_size 16
    ruby_height 0
    msg_speed 0
)";

std::string Marker(const std::string& name) {
    return "    fopen 0, \"" + name + "\", 1\n    fclose 0\n";
}

std::string WriteResults(const std::vector<std::string>& operands) {
    std::string source = "    fopen 0, \"result.dat\", 1\n";
    for (const std::string& operand : operands) {
        source += "    fwrite_n 0, " + operand + ", 1\n";
    }
    return source + "    fclose 0\n";
}

std::vector<int32_t> Results(const TestGame& game) {
    std::vector<int32_t> numbers;
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(game.dir() / "result.dat");
    if (bytes) {
        for (size_t at = 0; at + 4 <= bytes->size(); at += 4) {
            numbers.push_back(static_cast<int32_t>((*bytes)[at] | (*bytes)[at + 1] << 8 |
                                                   (*bytes)[at + 2] << 16 |
                                                   static_cast<uint32_t>((*bytes)[at + 3]) << 24));
        }
    }
    return numbers;
}

// The player's keys as the games usually set them: decide on the left button,
// Return and Space; cancel on the right button and Escape; up, down; skip on
// Ctrl; the left button for buttons and dragging.
void SetStandardKeyLists(PlayerSettings& settings) {
    const std::vector<std::pair<int, std::vector<int>>> lists = {
        {1, {1, 13, 32}}, {2, {2, 27}}, {3, {38}}, {4, {40}}, {7, {17}}, {8, {1}}};
    for (const auto& [list, codes] : lists) {
        for (int code : codes) {
            KeyListSet(settings.key_lists[static_cast<size_t>(list)], code, true);
        }
    }
}

// A game with the standard key lists.
struct InteractiveGame : TestGame {
    InteractiveGame() { SetStandardKeyLists(settings); }
};

// The game running under the session, and the player's hands on it.
class Player {
public:
    Player(const VornuSession& session, const TestGame& game)
        : session_(session), game_(game), process_(session.Options("vornu", {}, game.dir())) {
        window_ = session.WaitForWindow(process_.pid(), kPatience);
        if (!window_.empty()) {
            session_.XdoTool({"windowfocus", "--sync", window_});
        }
    }

    bool ok() const { return !window_.empty(); }
    int pid() const { return process_.pid(); }

    // Waits until the script has dropped the marker, and a little more for the
    // wait behind it to begin polling.
    bool WaitForMarker(const std::string& name) {
        if (!WaitFor([&] { return std::filesystem::exists(game_.dir() / name); }, kPatience)) {
            return false;
        }
        std::this_thread::sleep_for(milliseconds(150));
        return true;
    }

    void MoveTo(int x, int y) {
        session_.XdoTool({"mousemove", "--window", window_, std::to_string(x), std::to_string(y)});
        std::this_thread::sleep_for(milliseconds(100));
    }

    // A press held as long as a person holds it, so that a 1 ms poll sees it.
    void Click(int button) {
        session_.XdoTool({"mousedown", std::to_string(button)});
        std::this_thread::sleep_for(milliseconds(120));
        session_.XdoTool({"mouseup", std::to_string(button)});
        std::this_thread::sleep_for(milliseconds(150));
    }

    void ClickAt(int x, int y, int button = 1) {
        MoveTo(x, y);
        Click(button);
    }

    void Key(const std::string& key) {
        session_.XdoTool({"keydown", key});
        std::this_thread::sleep_for(milliseconds(120));
        session_.XdoTool({"keyup", key});
        std::this_thread::sleep_for(milliseconds(150));
    }

    void Drag(int from_x, int from_y, int to_x, int to_y) {
        MoveTo(from_x, from_y);
        session_.XdoTool({"mousedown", "1"});
        std::this_thread::sleep_for(milliseconds(100));
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            MoveTo(from_x + (to_x - from_x) * i / steps, from_y + (to_y - from_y) * i / steps);
        }
        session_.XdoTool({"mouseup", "1"});
        std::this_thread::sleep_for(milliseconds(150));
    }

    ProcessResult Finish() { return process_.Wait(kPatience); }

private:
    const VornuSession& session_;
    const TestGame& game_;
    BackgroundProcess process_;
    std::string window_;
};

TEST(InteractionEndToEnd, ClickingThroughText) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    InteractiveGame game;
    game.AddScript("start", std::string(kSetUp) + "    text \"一ページ目\"\n" + Marker("wait1") +
                                "    click_wait_clear\n    text \"二ページ目\"\n" +
                                Marker("wait2") + "    click_wait\n" + WriteResults({"42"}) +
                                "    end\n");
    game.Write();
    Player player(session, game);
    ASSERT_TRUE(player.ok());
    ASSERT_TRUE(player.WaitForMarker("wait1"));
    player.ClickAt(320, 240);
    ASSERT_TRUE(player.WaitForMarker("wait2"));
    player.Key("Return");
    ProcessResult result = player.Finish();
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_EQ(Results(game), std::vector<int32_t>{42});
}

// Three lines in the choice window at y = 100, 116, 132 (font size 16, no ruby).
constexpr const char* kThreeChoices = R"(
    msgwin_select 2
    text "北へ行く\r\n東へ行く\r\n南へ行く"
)";

TEST(InteractionEndToEnd, ChoicesByMouseByKeysAndCancelled) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    InteractiveGame game;
    game.AddScript("start", std::string(kSetUp) + "    choice_window 2\n" + kThreeChoices +
                                Marker("choice1") + "    choose n100, 0\n" + kThreeChoices +
                                Marker("choice2") + "    choose n101, 1\n" + kThreeChoices +
                                Marker("choice3") + "    choose n102, 1\n" +
                                WriteResults({"n100", "n101", "n102"}) + "    end\n");
    game.Write();
    Player player(session, game);
    ASSERT_TRUE(player.ok());
    ASSERT_TRUE(player.WaitForMarker("choice1"));
    player.MoveTo(150, 108);
    player.ClickAt(150, 124);  // the second line
    ASSERT_TRUE(player.WaitForMarker("choice2"));
    player.MoveTo(600, 20);  // off the choices: nothing selected
    player.Key("Down");      // the first line
    player.Key("Down");      // the second
    player.Key("Down");      // the third
    player.Key("Return");
    ASSERT_TRUE(player.WaitForMarker("choice3"));
    player.Key("Escape");
    ProcessResult result = player.Finish();
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_EQ(Results(game), (std::vector<int32_t>{2, 3, 0}));
}

TEST(InteractionEndToEnd, HideModeDragsTheWideScene) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    InteractiveGame game;
    game.AddGraphicEntry("wide", SolidPictureEntry(960, 480, 0x804020));
    game.AddScript("start", std::string(kSetUp) + R"(
    image_load 1, "wide", 0, 0, 0, 0
    image_visible 1, 1
    drag_range 960, 480
    text "右クリックで景色だけになります"
)" + Marker("wait") + "    click_wait\n    get_scroll_x n100\n" +
                                WriteResults({"n100"}) + "    end\n");
    game.Write();
    Player player(session, game);
    ASSERT_TRUE(player.ok());
    ASSERT_TRUE(player.WaitForMarker("wait"));
    player.ClickAt(320, 240, 3);      // hide the messages
    player.Drag(400, 200, 300, 200);  // the scene follows the pointer: 100 to the right
    player.Drag(300, 200, 600, 200);  // back past the start: held at 0
    player.Drag(600, 200, 100, 200);  // 500 to the right: held at the range, 320
    player.Drag(400, 200, 500, 200);  // back 100
    player.ClickAt(320, 240, 3);      // the messages again
    player.ClickAt(320, 240);         // and the click wait ends
    ProcessResult result = player.Finish();
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_EQ(Results(game), std::vector<int32_t>{220});
}

// The menu (a right click during a click wait) saves or loads slot 0.
constexpr const char* kMenuScript = R"(
.numeric_vars 1
.numeric_array 10
    msgwin_select 2
    text "セーブする\r\nロードする"
    choose n0, 1
    eq n0, 1, n1
    branch n1, +0, not_save
    save 0
not_save:
    eq n0, 2, n1
    branch n1, +0, done
    load 0
    set 1, n9                    ; tells the story that a load happened
done:
    msgwin_select 1
    return
)";

TEST(InteractionEndToEnd, SaveQuitStartAgainAndLoad) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    InteractiveGame game;
    game.AddScript("menu", kMenuScript);
    // Variable 5 is below 100 and so never saved; 100 and string 100 are.
    game.AddScript("start", std::string(kSetUp) + R"(
    choice_window 2
    menu_script "menu"
    set 0, n9
    fexists "SAVE\\SAVEA.DAT", n10
    branch n10, second_run, +0
    set 5, n5
    set 100, n100
    scopy "しおり", s100
    text "右クリックでメニュー"
)" + Marker("first") + R"(
    click_wait
    end
second_run:
    set 9, n5
    set 0, n100
    scopy "", s100
    text "右クリックでメニュー"
)" + Marker("second") + R"(
    click_wait
    strlen s100, n101
)" + WriteResults({"n5", "n9", "n100", "n101"}) +
                                "    end\n");
    game.Write();
    {
        Player player(session, game);
        ASSERT_TRUE(player.ok());
        ASSERT_TRUE(player.WaitForMarker("first"));
        player.ClickAt(320, 240, 3);  // the menu
        player.MoveTo(150, 101);
        player.ClickAt(150, 108);  // "セーブする"
        player.ClickAt(320, 240);  // the click wait ends, and the game
        ProcessResult result = player.Finish();
        ASSERT_EQ(result.exit_code, 0) << result.errors;
    }
    ASSERT_TRUE(std::filesystem::exists(game.dir() / "SAVE" / "SAVEA.DAT"));
    {
        Player player(session, game);
        ASSERT_TRUE(player.ok());
        ASSERT_TRUE(player.WaitForMarker("second"));
        player.ClickAt(320, 240, 3);
        player.MoveTo(150, 117);
        player.ClickAt(150, 124);  // "ロードする"
        player.ClickAt(320, 240);
        ProcessResult result = player.Finish();
        ASSERT_EQ(result.exit_code, 0) << result.errors;
    }
    // 5 stays as this run set it, 100 and the string come back from the save.
    EXPECT_EQ(Results(game), (std::vector<int32_t>{9, 1, 100, 6}));
}

// Under 3 % of a core for the real program. A sanitized debug build does the
// same work several times slower; a spinning wait still shows there as a whole
// core.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kWaitBudgetSeconds = 1.0;
#else
constexpr double kWaitBudgetSeconds = 0.3;
#endif

TEST(InteractionEndToEnd, AClickWaitCostsAlmostNothing) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    InteractiveGame game;
    // The cursor swings through four frames, a refresh every 50 ms.
    game.AddGraphicEntry("cursor", SolidPictureEntry(64, 16, 0x40C0F0));
    game.AddScript("start", std::string(kSetUp) +
                                "    glist_split 1, \"cursor\", 16, 16\n"
                                "    clickwait_frames 1\n"
                                "    text \"待っています\"\n" +
                                Marker("wait") + "    click_wait\n    end\n");
    game.Write();
    Player player(session, game);
    ASSERT_TRUE(player.ok());
    ASSERT_TRUE(player.WaitForMarker("wait"));
    double before = CpuSecondsOf(player.pid());
    std::this_thread::sleep_for(std::chrono::seconds(10));
    double used = CpuSecondsOf(player.pid()) - before;
    EXPECT_LT(used, kWaitBudgetSeconds) << "seconds of CPU over 10 s of waiting";
    RecordProperty("cpu_seconds_over_10_s", std::to_string(used));
    player.ClickAt(320, 240);
    ProcessResult result = player.Finish();
    EXPECT_EQ(result.exit_code, 0) << result.errors;
}

}  // namespace
}  // namespace vornu::test
