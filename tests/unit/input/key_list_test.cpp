/*
 * Checks how scripts see keys, mouse buttons, the joystick and the pointer, and how they edit the
 * key lists that group input codes. Tests with unchanging input inject it before the run and read
 * the script's numbered variables afterwards. The held state outlasts a release until the window
 * thread handles a message, so those tests run the game in the background and take turns with the
 * script through signal keys and pointer moves. The remaining tests cover list numbers out of
 * range and requests to show or hide the cursor.
 */
#include <gtest/gtest.h>

#include "input/key_lists.h"
#include "tests/support/background_game.h"
#include "tests/unit/input/input_test_support.h"

namespace vornu::test {
namespace {

// What the script sees of one injected state: KeyList 8 holds the left button,
// KeyList 1 the Z key; both are down.
struct PollCase {
    const char* name;
    // These values and the pointer position are injected before the script runs.
    bool fullscreen;
    bool focused;
    bool moving;
    int32_t mouse_x, mouse_y;
    // Expected in n100 to n104, in this order. The first input is a code, or 0 when nothing counts
    // as down.
    int32_t button_list_down, key_list_down, first_input, read_x, read_y;
};

TEST(InputPolls, FollowTheForegroundGameAreaAndMovingRules) {
    // In a window the button counts inside the game area alone, which ends before x = 640 and y =
    // 480, while Z counts wherever the pointer is. The first input is the lowest code that counts,
    // so it is the button where that is accepted and Z otherwise. The position reads -1, -1 while
    // the window is moved or in the background, even in fullscreen.
    const PollCase kCases[] = {
        {"window, over the game", false, true, false, 100, 100, 1, 1, VK_LBUTTON, 100, 100},
        {"window, right of it", false, true, false, 640, 100, 0, 1, 'Z', 640, 100},
        {"window, left of it", false, true, false, -1, 5, 0, 1, 'Z', -1, 5},
        {"window, below it", false, true, false, 100, 480, 0, 1, 'Z', 100, 480},
        {"window, pointer away", false, true, false, kPointerAway, kPointerAway, 0, 1, 'Z',
         kPointerAway, kPointerAway},
        {"window, being moved", false, true, true, 100, 100, 0, 1, 'Z', -1, -1},
        {"window, in the background", false, false, false, 100, 100, 0, 0, 0, -1, -1},
        {"fullscreen, anywhere", true, true, false, 700, 100, 1, 1, VK_LBUTTON, 700, 100},
        {"fullscreen, moving", true, true, true, 700, 100, 1, 1, VK_LBUTTON, -1, -1},
        // KeyLists are never down in the background; single codes are in fullscreen.
        {"fullscreen, in the background", true, false, false, 700, 100, 0, 0, VK_LBUTTON, -1, -1},
    };
    for (const PollCase& c : kCases) {
        TestGame game;
        game.settings.fullscreen = c.fullscreen ? 1 : 0;
        SetKeyList(game, 8, {VK_LBUTTON});
        SetKeyList(game, 1, {'Z'});
        game.AddScript("start",
                       "keys_down 8, n100\nkeys_down 1, n101\nfirst_input n102\n"
                       "mouse_position n103, n104\nend\n");
        HeadlessRun run = BuildAndRun(game, {.prepare = [&](HeadlessPlatform& platform) {
                                          // Both inputs are down in every case, so a 0 in the
                                          // results comes from the rules and not from a missing
                                          // press.
                                          platform.input.SetKey(VK_LBUTTON, true);
                                          platform.input.SetKey('Z', true);
                                          platform.input.set_focused(c.focused);
                                          platform.input.set_moving(c.moving);
                                          platform.input.set_mouse(c.mouse_x, c.mouse_y);
                                      }});
        ASSERT_EQ(run.exit_code, 0) << c.name << run.ErrorText();
        EXPECT_EQ(run.Number(100), c.button_list_down) << c.name;
        EXPECT_EQ(run.Number(101), c.key_list_down) << c.name;
        EXPECT_EQ(run.Number(102), c.first_input) << c.name;
        EXPECT_EQ(run.Number(103), c.read_x) << c.name;
        EXPECT_EQ(run.Number(104), c.read_y) << c.name;
    }
}

TEST(InputPolls, JoystickCodesFollowTheAxisThresholdsAndButtons) {
    struct Case {
        bool present;
        int32_t x, y;
        int button;  // -1 for none
        int32_t first_input;
    };
    // An axis counts from 401 on, in either direction; 400 is still at rest. The vertical axis
    // gives 256 and 257, the horizontal one 258 and 259, and buttons follow from 260, so button 19
    // is 260 + 19 = 279. Without a joystick, neither axes nor buttons count.
    const Case kCases[] = {
        {true, 0, -401, -1, 256}, {true, 0, -400, -1, 0},   {true, 0, 401, -1, 257},
        {true, 0, 400, -1, 0},    {true, -401, 0, -1, 258}, {true, 401, 0, -1, 259},
        {true, 400, -400, -1, 0}, {true, 0, 0, 0, 260},     {true, 0, 0, 19, 279},
        {false, 0, -1000, 0, 0},
    };
    for (const Case& c : kCases) {
        HeadlessRun run =
            RunScript("first_input n100\nend\n", {.prepare = [&](HeadlessPlatform& p) {
                          p.input.set_joystick_present(c.present);
                          p.input.set_joystick_axes(c.x, c.y);
                          p.input.SetJoystickButton(c.button, true);
                      }});
        EXPECT_EQ(run.Number(100), c.first_input) << c.x << "," << c.y << " button " << c.button;
    }
}

TEST(InputPolls, AKeyHeldInTheBackgroundIsSeenOnceTheWindowIsInFront) {
    TestGame game;
    SetKeyList(game, 1, {'Z'});
    // The first poll is stored separately, and the loop ends when a later poll finds the key down.
    // The script therefore cannot finish while the window stays in the background.
    game.AddScript("start",
                   "keys_down 1, n100\n"
                   "wait:\n keys_down 1, n101\n branch n101, done, wait\n"
                   "done:\n end\n");
    game.Write();
    BackgroundGame running(game, [](HeadlessPlatform& platform) {
        platform.input.set_focused(false);
        platform.input.SetKey('Z', true);
    });
    ASSERT_TRUE(LetScriptPoll(running.platform(), 50));
    // Polling in the background does not mark the key as held either, although it has been down
    // from the start.
    EXPECT_FALSE(running.runtime().input.held.Has('Z'));
    running.platform().input.set_focused(true);
    EXPECT_EQ(running.Join(), 0);
    EXPECT_EQ(running.Number(100), 0);
    EXPECT_EQ(running.Number(101), 1);
    // The poll that found the key down also recorded it as held.
    EXPECT_TRUE(running.runtime().input.held.Has('Z'));
}

// A released input stays held until the window thread handles its next message.
TEST(InputPolls, HeldStaysUntilTheWindowThreadsNextMessage) {
    TestGame game;
    // One list holds both the key and the joystick button, so the same script serves all the cases
    // below. Lists 9 and 10 are signals from the test to the script.
    SetKeyList(game, 1, {'Z', kJoystickButton0 + 3});
    SetKeyList(game, 9, {'B'});
    SetKeyList(game, 10, {'C'});
    // The script stops twice. B lets it read the held state after the release, and the pointer
    // move then reports that n102 has been stored. C lets it read the state again once the test
    // has delivered a message.
    game.AddScript("start",
                   "keys_down 1, n100\n"
                   "keys_held 1, n101\n"
                   "w1:\n keys_down 9, n109\n branch n109, next, w1\n"
                   "next:\n keys_held 1, n102\n"
                   " mouse_move 0, 0\n"  // tells the test
                   "w2:\n keys_down 10, n109\n branch n109, last, w2\n"
                   "last:\n keys_held 1, n103\n"
                   " end\n");
    game.Write();
    struct Case {
        const char* name;
        std::function<void(HeadlessPlatform&)> press, release;
    };
    const Case kCases[] = {
        {"a key", [](HeadlessPlatform& p) { p.input.SetKey('Z', true); },
         [](HeadlessPlatform& p) { p.input.SetKey('Z', false); }},
        {"a joystick button",
         [](HeadlessPlatform& p) {
             p.input.set_joystick_present(true);
             p.input.SetJoystickButton(3, true);
         },
         [](HeadlessPlatform& p) { p.input.SetJoystickButton(3, false); }},
        // A pad pulled out while its button is down lets go of it too.
        {"a pad pulled out",
         [](HeadlessPlatform& p) {
             // The release below takes away the joystick and leaves the button set, so losing the
             // device is what has to end the hold.
             p.input.set_joystick_present(true);
             p.input.SetJoystickButton(3, true);
         },
         [](HeadlessPlatform& p) { p.input.set_joystick_present(false); }},
    };
    for (const Case& c : kCases) {
        BackgroundGame running(game, c.press);
        HeadlessPlatform& platform = running.platform();
        // The release must not come before the script's first poll, or n100 would be 0. Once the
        // code shows up as held, that poll has found it. Whether n101 is then read before or after
        // the release makes no difference, since the code stays held.
        ASSERT_TRUE(WaitUntil([&] {
            return running.runtime().input.held.SharesWith(running.runtime().settings.key_lists[1]);
        })) << c.name;
        c.release(platform);
        platform.input.SetKey('B', true);
        // The pointer move follows the read of n102 in the script. A message delivered before it
        // could end the hold too early and turn n102 into 0.
        ASSERT_TRUE(WaitUntil([&] { return platform.main_window.warps().size() == 1; })) << c.name;
        DeliverMessage(platform);
        platform.input.SetKey('C', true);
        EXPECT_EQ(running.Join(), 0);
        EXPECT_EQ(running.Number(100), 1) << c.name;
        EXPECT_EQ(running.Number(101), 1) << c.name;
        EXPECT_EQ(running.Number(102), 1) << c.name << ": released, but no message yet";
        EXPECT_EQ(running.Number(103), 0) << c.name;
    }
}

TEST(KeyListEdits, ChangeWhatTheListsHold) {
    TestGame game;
    game.AddScript("start",
                   "keylist_clear 1\n"
                   "keylist_add 1, 65\n"
                   "keys_down 1, n100\n"
                   "keylist_remove 1, 65\n"
                   "keys_down 1, n101\n"
                   "keys_held 1, n102\n"
                   // Code 300 lies beyond list 1's bytes, where list 2's code 20 is.
                   "keylist_clear 2\n"
                   "keylist_add 1, 300\n"
                   "keys_down 2, n103\n"
                   "keylist_add -1, 65\n"
                   "keys_down -1, n104\n"
                   "keylist_add 30, 65\n"
                   "keys_held 30, n105\n"
                   "end\n");
    HeadlessRun run = BuildAndRun(game, {.prepare = [](HeadlessPlatform& platform) {
                                      // Code 65 is the A key and VK_CAPITAL is code 20. A list
                                      // covers 280 codes, so code 300 in list 1 would fall on code
                                      // 300 - 280 = 20 of list 2 if it were written past the end.
                                      // With that key down, n103 would then be 1.
                                      platform.input.SetKey('A', true);
                                      platform.input.SetKey(VK_CAPITAL, true);
                                  }});
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.Number(100), 1);
    EXPECT_EQ(run.Number(101), 0);
    // A is still recorded as held from the first poll, but the list no longer contains it: a held
    // query goes by what the list contains at that moment.
    EXPECT_EQ(run.Number(102), 0);
    EXPECT_EQ(run.Number(103), 0);
    // A negative list number is passed over without an error: nothing is added and the query gives
    // 0, even with A down.
    EXPECT_EQ(run.Number(104), 0);
    EXPECT_EQ(run.Number(105), 1);  // A is still held from the first poll
    EXPECT_TRUE(KeyListHas(run.runtime->settings.key_lists[30], 'A'));
}

TEST(KeyListEdits, ListsAboveThirtyAreAnError) {
    // Every command that takes a list number is tried in a script of its own, so each one has to
    // raise the error itself. List 30 is still valid and 31 is the first that is not.
    for (const char* code : {"keys_down 31, n100", "keys_held 31, n100", "keylist_clear 31",
                             "keylist_add 31, 1", "keylist_remove 99, 1"}) {
        HeadlessRun run = RunScript(std::string(code) + "\nend\n");
        EXPECT_NE(run.ErrorText().find("キーリストの番号が３０を超えました"), std::string::npos)
            << code;
    }
}

TEST(Mouse, MovesThePointerAndAsksTheWindowThreadToShowOrHideIt) {
    HeadlessRun run = RunScript(
        "mouse_move 123, 45\nmouse_position n100, n101\n"
        // The same as before asks nothing; any non-zero number shows.
        "cursor_show 1\ncursor_show 0\ncursor_show 0\ncursor_show 7\ncursor_show 0\nend\n");
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    std::vector<HeadlessMainWindow::Warp> warps = run.platform->main_window.warps();
    // Reading the position back moves nothing, so the one move comes from the script's own
    // command.
    ASSERT_EQ(warps.size(), 1u);
    EXPECT_EQ(warps[0].x, 123);
    EXPECT_EQ(warps[0].y, 45);
    EXPECT_EQ(run.Number(100), 123);
    EXPECT_EQ(run.Number(101), 45);
    // The cursor is visible at the start, so the first 1 changes nothing. The requests come from
    // the first 0, the 7 and the last 0; the repeated 0 adds none.
    EXPECT_EQ(run.platform->main_window.cursor_requests(), 3);
    EXPECT_FALSE(run.platform->main_window.cursor_shown());
    // The runtime keeps its own record of the cursor, which has to agree with the window's state
    // once the requests are done.
    EXPECT_FALSE(run.runtime->input.cursor_visible);
}

}  // namespace
}  // namespace vornu::test
