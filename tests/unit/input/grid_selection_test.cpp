/*
 * Runs a small script that lets the player choose a cell of a grid, and checks the chosen column
 * and row together with the highlight image. The script stores its results in numbered variables,
 * which the tests read once it has ended. Where the input can stay the same throughout, it is set
 * before the run and the whole game runs in one call. Where it has to change on the way, the game
 * runs in the background while the test moves the pointer or releases keys, waiting between steps
 * for the script to have polled.
 */
#include <gtest/gtest.h>

#include "tests/support/background_game.h"
#include "tests/unit/input/input_test_support.h"

namespace vornu::test {
namespace {

// A 3 × 2 grid of 100-pixel cells from (100, 50); Image 1 is the highlight.
// KeyList 1 (Z) decides, 2 (X) cancels, 3 to 6 are the arrow keys.
TestGame GridGame(int32_t cancel_allowed, const char* grid = "100, 50, 300, 200, 3, 2") {
    // The grid text is pasted into the script as left, top, width, height, columns and rows. The
    // default gives cells of 300 / 3 by 200 / 2 pixels.
    TestGame game;
    SetKeyList(game, 1, {'Z'});
    SetKeyList(game, 2, {'X'});
    SetKeyList(game, 3, {VK_UP});
    SetKeyList(game, 4, {VK_DOWN});
    SetKeyList(game, 5, {VK_LEFT});
    SetKeyList(game, 6, {VK_RIGHT});
    // The highlight starts at (7, 8), which is no cell's corner, so finding it there afterwards
    // shows that it was not placed on a cell.
    game.AddScript("start",
                   "image_new 1, 7, 8, 100, 100, 0, 0\n"
                   "select_grid " +
                       std::string(grid) + ", 1, " + std::to_string(cancel_allowed) +
                       ", n100, n101\n"
                       "image_get_visible 1, n102\n"
                       "image_get_x 1, n103\n"
                       "image_get_y 1, n104\n"
                       "end\n");
    game.Write();
    return game;
}

// The pointer and keys as they are before the script starts. RunGrid leaves them unchanged, so a
// listed key counts as down in every round.
struct Start {
    int32_t mouse_x, mouse_y;
    std::vector<int> keys;
};

HeadlessRun RunGrid(TestGame& game, const Start& start) {
    return RunHeadless(game, {.prepare = [&](HeadlessPlatform& platform) {
                           platform.input.set_mouse(start.mouse_x, start.mouse_y);
                           for (int key : start.keys) {
                               platform.input.SetKey(key, true);
                           }
                       }});
}

TEST(GridSelection, DecidesOnTheCellUnderThePointer) {
    struct Case {
        const char* name;
        Start start;
        int32_t cancel_allowed;
        int32_t column, row, image_x, image_y;
    };
    // The cell is the pointer's distance from the grid's corner divided by the cell size. For
    // (250, 200) that is 150 / 100 = 1 in both directions, and the highlight goes to 100 + 100 =
    // 200 and 50 + 100 = 150. For (-10, 100) the column is -110 / 100 = -1, outside the grid, so Z
    // has no effect and X cancels with -1 for both results.
    const Case kCases[] = {
        {"inside", {250, 200, {'Z'}}, 0, 1, 1, 200, 150},
        {"the last cell's last pixel", {399, 249, {'Z'}}, 0, 2, 1, 300, 150},
        // Truncating division: less than a cell left of or above the grid is cell 0.
        {"a little left and above", {50, 10, {'Z'}}, 0, 0, 0, 100, 50},
        // Deciding comes before cancelling in every round...
        {"decide and cancel", {150, 100, {'Z', 'X'}}, 1, 0, 0, 100, 50},
        // ... but a cell outside the grid can never be decided on.
        {"more than a cell left", {-10, 100, {'Z', 'X'}}, 1, -1, -1, 7, 8},
        {"right of the grid", {400, 100, {'Z', 'X'}}, 1, -1, -1, 7, 8},
    };
    for (const Case& c : kCases) {
        TestGame game = GridGame(c.cancel_allowed);
        HeadlessRun run = RunGrid(game, c.start);
        ASSERT_EQ(run.exit_code, 0) << c.name << run.ErrorText();
        EXPECT_EQ(run.Number(100), c.column) << c.name;
        EXPECT_EQ(run.Number(101), c.row) << c.name;
        EXPECT_EQ(run.Number(102), 0) << c.name << ": the highlight is hidden afterwards";
        EXPECT_EQ(run.Number(103), c.image_x) << c.name;
        EXPECT_EQ(run.Number(104), c.image_y) << c.name;
    }
}

TEST(GridSelection, AGridWithoutCellsGivesNoCellAtOnce) {
    // Either a count is zero or negative, or the division leaves cells of no size: a width of 2
    // over 3 columns gives 0, as does a height of 1 over 2 rows.
    for (const char* grid :
         {"100, 50, 300, 200, 0, 2", "100, 50, 300, 200, 3, 0", "100, 50, 2, 200, 3, 2",
          "100, 50, 300, 1, 3, 2", "100, 50, 300, 200, -3, 2"}) {
        TestGame game = GridGame(0, grid);
        HeadlessRun run = RunGrid(game, {150, 100, {'Z'}});
        ASSERT_EQ(run.exit_code, 0) << grid << run.ErrorText();
        // Cancelling is not allowed here, so a grid that waited for a valid cell could not be left
        // and the run would time out.
        EXPECT_FALSE(run.timed_out) << grid;
        EXPECT_EQ(run.Number(100), -1) << grid;
        EXPECT_EQ(run.Number(101), -1) << grid;
        EXPECT_EQ(run.Number(103), 7) << grid << ": the highlight was not moved";
    }
}

TEST(GridSelection, CancelIsIgnoredWhenNotAllowed) {
    TestGame game = GridGame(0);
    // Both keys are down, but the pointer is far left of the grid. Z cannot decide there, so if X
    // counted, the script would end at once with -1.
    BackgroundGame running(game, [](HeadlessPlatform& platform) {
        platform.input.set_mouse(-500, 100);
        platform.input.SetKey('X', true);
        platform.input.SetKey('Z', true);
    });
    HeadlessPlatform& platform = running.platform();
    ASSERT_TRUE(LetScriptPoll(platform, 50));
    // Z is still held, so moving the pointer onto a cell is enough to end the choice: (350 - 100)
    // / 100 = 2 and (60 - 50) / 100 = 0.
    platform.input.set_mouse(350, 60);
    EXPECT_EQ(running.Join(), 0);
    EXPECT_EQ(running.Number(100), 2);
    EXPECT_EQ(running.Number(101), 0);
}

// A direction key moves the pointer by exactly one cell, however long it is held;
// keys of several lists held together add up, each from where the pointer was.
TEST(GridSelection, DirectionKeysMoveThePointerOneCell) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        // The pointer positions asked of the window, in order. Each starts from the one before:
        // down takes (150, 100) to (150, 200), and right then takes that to (250, 200).
        std::vector<std::pair<int32_t, int32_t>> warps;
        int32_t column, row;
    };
    const Case kCases[] = {
        {"right", {VK_RIGHT}, {{250, 100}}, 1, 0},
        {"down", {VK_DOWN}, {{150, 200}}, 0, 1},
        {"down and right", {VK_DOWN, VK_RIGHT}, {{150, 200}, {250, 200}}, 1, 1},
        // Half a cell above the grid still counts as its first row.
        {"up", {VK_UP}, {{150, 0}}, 0, 0},
    };
    for (const Case& c : kCases) {
        TestGame game = GridGame(1);
        BackgroundGame running(game, [&](HeadlessPlatform& platform) {
            // The middle of cell (0, 0), so one step of 100 pixels lands in the middle of the next
            // cell.
            platform.input.set_mouse(150, 100);
            for (int key : c.keys) {
                platform.input.SetKey(key, true);
            }
        });
        HeadlessPlatform& platform = running.platform();
        ASSERT_TRUE(LetScriptPoll(platform, 100)) << c.name;
        EXPECT_TRUE(platform.main_window.warps().empty()) << c.name << ": moved before release";
        // The lists are taken in order 3, 4, 5, 6, each moving once it is let go.
        for (size_t i = 0; i < c.keys.size(); ++i) {
            // A case must name its keys in list order. The script waits for the earlier list to be
            // let go first, so releasing a later one before it would bring no move and this wait
            // would fail.
            platform.input.SetKey(c.keys[i], false);
            ASSERT_TRUE(WaitUntil([&] { return platform.main_window.warps().size() == i + 1; }))
                << c.name;
        }
        // Leaves time for a second, unwanted move to appear before Z ends the choice; the count of
        // moves is checked again afterwards.
        ASSERT_TRUE(LetScriptPoll(platform, 20));
        platform.input.SetKey('Z', true);
        EXPECT_EQ(running.Join(), 0);
        std::vector<HeadlessMainWindow::Warp> warps = platform.main_window.warps();
        ASSERT_EQ(warps.size(), c.warps.size()) << c.name;
        for (size_t i = 0; i < warps.size(); ++i) {
            EXPECT_EQ(warps[i].x, c.warps[i].first) << c.name << " move " << i;
            EXPECT_EQ(warps[i].y, c.warps[i].second) << c.name << " move " << i;
        }
        EXPECT_EQ(running.Number(100), c.column) << c.name;
        EXPECT_EQ(running.Number(101), c.row) << c.name;
    }
}

}  // namespace
}  // namespace vornu::test
