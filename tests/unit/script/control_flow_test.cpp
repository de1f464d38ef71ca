/*
 * Runs scripts that jump, call and return, and works out the path they took from marker values
 * left in global variables. Globals outlive the script frames, so a callee can record what it
 * received and the test can read it after the run. Failing scripts are recognised by their error
 * text or the raised flag, and where a depth limit is tested, the last depth that works is run
 * beside the first that fails.
 */
#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace vornu::test {
namespace {

// A callee that may receive values: local numeric variable 0 and array 0.
constexpr const char* kCalleeHead = ".numeric_vars 1\n.numeric_array 10\n";

// ifz runs the next instruction when its value is 0 and skips it otherwise, so the first goto
// jumps over the write to n100 and the second goto is passed over. branch and gosub_if take their
// first offset for a non-zero value and the second for 0.
TEST(ControlFlow, ConditionalSkipBranchAndGosub) {
    HeadlessRun run = RunScript(R"(
        ifz 0
        goto taken
        set 1, n100          ; skipped
    taken:
        ifz 5
        goto +6              ; not taken: 100 with a non-zero value skips this goto
        set 2, n101
        branch 1, yes, no
    yes:
        set 3, n102
        goto after
    no:
        set 4, n102
    after:
        gosub_if 1, 0, sub   ; the chosen offset is 0: nothing happens
        gosub_if 0, 0, sub
        gosub sub
        end
    sub:
        inc n103
        return
    )");
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.Number(100), 0);
    EXPECT_EQ(run.Number(101), 2);
    EXPECT_EQ(run.Number(102), 3);
    // One call comes from gosub_if with the value 0 and one from the plain gosub.
    EXPECT_EQ(run.Number(103), 2);
}

// A start value of 50 makes exactly 50 gosubs: n100 is 49 at the first test and 0 when the last
// gosub is made, and the next pass sees -1 and branches to bottom. Each return lands just after
// its gosub, which is bottom again, so the levels unwind one by one. The final return finds no
// gosub left and ends the program, which is why there is no end instruction.
TEST(ControlFlow, FiftyGosubLevelsWorkAndTheFiftyFirstFails) {
    const char* source = R"(
        set %d, n100          ; one gosub per step down to 0
    deeper:
        dec n100
        lt n100, 0, n101
        branch n101, bottom, +0
        gosub deeper
    bottom:
        inc n102
        return
    )";
    char text[512];
    // The script doubles as a printf format, so a literal percent sign in it would have to be
    // written twice.
    std::snprintf(text, sizeof(text), source, 50);
    HeadlessRun fits = RunScript(text);
    EXPECT_FALSE(fits.runtime->error.raised) << fits.ErrorText();
    EXPECT_EQ(fits.exit_code, 0);
    std::snprintf(text, sizeof(text), source, 51);
    HeadlessRun too_deep = RunScript(text);
    EXPECT_NE(too_deep.ErrorText().find("gosubによる階層が５０を超えました"), std::string::npos)
        << too_deep.ErrorText();
}

// The callee's first local number receives the count of values passed, here 2, and its first local
// array receives the values themselves. The elements after them read as 0. The name is written
// "Callee" but finds "callee", because script lookup ignores ASCII case.
TEST(ScriptCalls, GosubFilePassesValuesAndReturnsToTheCaller) {
    TestGame game;
    game.AddScript("start", R"(
        gosubfile "Callee", 7, -3
        set 1, n110
        end
    )");
    game.AddScript("callee", std::string(kCalleeHead) + R"(
        set n200, n100
        set na3[0], n101
        set na3[1], n102
        set na3[2], n103
        set na3[9], n104
        gosub inner
        return               ; back to the caller: the gosub stack is empty again
    inner:
        set 1, n105
        return
    )");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.Number(100), 2);
    EXPECT_EQ(run.Number(101), 7);
    EXPECT_EQ(run.Number(102), -3);
    EXPECT_EQ(run.Number(103), 0);
    EXPECT_EQ(run.Number(104), 0);
    EXPECT_EQ(run.Number(105), 1);
    // Set only after the gosubfile, so it shows that the caller resumed.
    EXPECT_EQ(run.Number(110), 1);
}

// The return in "last" goes straight to "start", since "middle" was replaced and no longer has a
// frame to return to. Three values are passed, so index 2 holds the last one and index 3 is still
// 0.
TEST(ScriptCalls, GotoFileReplacesTheScriptAndKeepsItsCaller) {
    TestGame game;
    game.AddScript("start", R"(
        gosubfile "middle"
        set 1, n110
        end
    )");
    game.AddScript("middle", std::string(kCalleeHead) + "gotofile \"last\", 1, 2, 3\n");
    game.AddScript("last", std::string(kCalleeHead) + R"(
        set n200, n100
        set na3[2], n101
        set na3[3], n102
        return
    )");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.Number(100), 3);
    EXPECT_EQ(run.Number(101), 3);
    EXPECT_EQ(run.Number(102), 0);
    EXPECT_EQ(run.Number(110), 1);
}

// "start" makes the first call, and each "again" lowers n100 and calls itself while it is above 0.
// Starting from 50 that gives 50 nested frames, the deepest seeing 0, and each adds 1 to n102 on
// its way out. Starting from 51, the last call is refused and the message names the script it
// tried to open.
TEST(ScriptCalls, FiftyNestedGosubFilesWorkAndTheFiftyFirstFails) {
    for (int limit : {50, 51}) {
        TestGame game;
        game.AddScript("start",
                       "set " + std::to_string(limit) + ", n100\ngosubfile \"again\"\nend\n");
        game.AddScript("again", std::string(kCalleeHead) + R"(
            dec n100
            gt n100, 0, n101
            branch n101, +0, done
            gosubfile "again"
        done:
            inc n102
            return
        )");
        HeadlessRun run = BuildAndRun(game);
        if (limit == 50) {
            EXPECT_FALSE(run.runtime->error.raised) << run.ErrorText();
            EXPECT_EQ(run.Number(102), 50);
        } else {
            EXPECT_NE(run.ErrorText().find(
                          "againを開こうとして\r\ngosubfileによる階層が５０を超えました"),
                      std::string::npos)
                << run.ErrorText();
        }
    }
}

TEST(ScriptCalls, MissingScriptsAndTooManyValuesAreErrors) {
    struct Case {
        const char* code;
        const char* message;
    };
    // File errors repeat the name as the script spelled it, with .BIN added. Eleven values reach
    // index 10, the first one past a ten-element array. Slot numbers 10 and -1 get the same
    // wording as slot 3, which is merely empty.
    const Case cases[] = {
        {"gosubfile \"Nowhere\"", "ファイル\r\nNowhere.BIN\r\nが開けませんでした"},
        {"gotofile \"nowhere\", 1", "ファイル\r\nnowhere.BIN\r\nが開けませんでした"},
        {"slot_load 0, \"nowhere\"", "nowhere.BIN"},
        {"gosubfile \"start\", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11",
         "大きさが10で確保されている\r\n0番目のローカル数値配列変数の\r\n10番目の要素"},
        {"slot_call 3", "読み込まれていない番号3の\r\nファイルにアクセスされました"},
        {"slot_call 10", "読み込まれていない番号10の"},
        {"slot_load -1, \"start\"", "読み込まれていない番号-1の"},
    };
    for (const Case& c : cases) {
        HeadlessRun run = RunScript(std::string(c.code) + "\nend\n");
        EXPECT_NE(run.ErrorText().find(c.message), std::string::npos) << c.code << "\n"
                                                                      << run.ErrorText();
    }
}

// Unloading and loading again gives the counter fresh local variables, so n200 goes from 0 to 1 in
// the last call and n100 ends at 1. The global n101 counts the calls that really entered the
// script: three before the reload and one after it. If the slot_call inside the counter were
// carried out, it would enter itself again and the count would be higher.
TEST(LoadedFileSlots, KeepTheirVariablesBetweenCallsAndSurviveReturn) {
    TestGame game;
    game.AddScript("start", R"(
        slot_load 2, "Counter"
        slot_call 2
        slot_call 2
        slot_call 2
        slot_unload 2
        slot_unload 2        ; an empty slot stays as it is
        slot_load 2, "counter"
        slot_call 2
        end
    )");
    game.AddScript("counter", R"(
        .numeric_vars 1
        inc n200
        set n200, n100
        inc n101
        slot_call 2          ; a running slot is not entered again
        return
    )");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.Number(100), 1);  // reloaded: its variables start again
    EXPECT_EQ(run.Number(101), 4);
}

// After drop_callers nothing remains of "start", so its write to n100 is never reached and n100
// keeps 0.
TEST(ScriptCalls, DropCallersMakesTheCurrentFrameTheRoot) {
    TestGame game;
    game.AddScript("start", "gosubfile \"child\"\nset 1, n100\nend\n");
    game.AddScript("child", std::string(kCalleeHead) + R"(
        drop_callers
        set 2, n101
        return               ; now the root: this ends the program
    )");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_FALSE(run.runtime->error.raised);
    EXPECT_EQ(run.Number(100), 0);
    EXPECT_EQ(run.Number(101), 2);
}

// na0 has ten elements, so three values fit from index 7 but not from index 8. The same holds for
// two strings in the five slots of sa0 from index 3, and for two values from n198, which end
// exactly at n199, the last global. An empty value list stores nothing.
TEST(ListAssignment, StoresConsecutiveCellsAndStopsAtTheEndOfTheStorage) {
    HeadlessRun run = RunScript(R"(
        set_cells na0[7], 1, 2, 3
        set_cells na1[0]
        set_strings sa0[3], "a", "b"
        set_cells n198, 5, 6          ; plain globals lie back to back
        end
    )");
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    const auto& arrays = run.runtime->machine.globals.numeric_arrays;
    EXPECT_EQ(arrays[0][7], 1);
    EXPECT_EQ(arrays[0][9], 3);
    EXPECT_EQ(arrays[1][0], 0);
    EXPECT_EQ(SlotText(run.runtime->machine.globals.string_arrays[0][4].data()), "b");
    EXPECT_EQ(run.Number(199), 6);

    const char* overflows[] = {
        "set_cells na0[8], 1, 2, 3",
        "set_strings sa1[2], \"a\", \"b\"",
        "set_cells n199, 5, 6",
        "set_cells 0, 1, 2",
    };
    // n100 must still be 0, which shows that the script did not go on to the instruction after the
    // failed one. A literal as the destination has no room for two values and fails like the
    // others.
    for (const char* code : overflows) {
        HeadlessRun failed = RunScript(std::string(code) + "\nset 1, n100\nend\n");
        EXPECT_TRUE(failed.runtime->error.raised) << code;
        EXPECT_EQ(failed.Number(100), 0) << code;
        EXPECT_NE(failed.ErrorText().find("で確保されている"), std::string::npos) << code;
    }
}

// Returning from the root frame also releases it, so both frame pointers are null afterwards, and
// the code behind the return is not run.
TEST(End, ReturnFromTheRootEndsTheProgram) {
    HeadlessRun run = RunScript("set 1, n100\nreturn\nset 2, n100\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_FALSE(run.runtime->error.raised);
    EXPECT_EQ(run.Number(100), 1);
    EXPECT_EQ(run.runtime->machine.current, nullptr);
    EXPECT_EQ(run.runtime->machine.root, nullptr);
}

}  // namespace
}  // namespace vornu::test
