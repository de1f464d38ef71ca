/*
 * Runs short scripts of rlist_ instructions in a headless game and checks which rectangle a hit
 * test reports. The parameterised cases share one test body, which creates list 0 ahead of the
 * case's own code, appends the end instruction and compares n100 with the expected index. The
 * error cases build their scripts without that first step, so the only lists they have are those
 * they create themselves.
 */
#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace vornu::test {
namespace {

struct HitCase {
    const char* code;  // list 0 exists; the code leaves its answer in n100
    // Zero-based position in list order, or -1 when no rectangle holds the point.
    int32_t expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the script in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.code;
}

class RectListHit : public testing::TestWithParam<HitCase> {};

TEST_P(RectListHit, FindsTheFirstRectangleHoldingThePoint) {
    HeadlessRun run = RunScript("rlist_new 0\n" + std::string(GetParam().code) + "\nend\n");
    // A script that stopped on an error may not have reached its hit test, so n100 is compared
    // only after a clean exit.
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.Number(100), GetParam().expected);
}

// Right and bottom edges are exclusive: x 10 with width 5 covers 10 to 14, so 14 hits and 15
// misses. A width of 0 covers nothing, not even the rectangle's own corner.
INSTANTIATE_TEST_SUITE_P(
    Edges, RectListHit,
    testing::Values(HitCase{"rlist_hit 0, 1, 1, n100", -1},  // empty
                    HitCase{"rlist_add 0, 10, 10, 5, 5\nrlist_hit 0, 10, 10, n100", 0},
                    HitCase{"rlist_add 0, 10, 10, 5, 5\nrlist_hit 0, 14, 14, n100", 0},
                    HitCase{"rlist_add 0, 10, 10, 5, 5\nrlist_hit 0, 15, 12, n100", -1},
                    HitCase{"rlist_add 0, 10, 10, 5, 5\nrlist_hit 0, 12, 15, n100", -1},
                    HitCase{"rlist_add 0, 10, 10, 5, 5\nrlist_hit 0, 9, 12, n100", -1},
                    HitCase{"rlist_add 0, 10, 10, 0, 5\nrlist_hit 0, 10, 10, n100", -1}));

// Shifts show in the answer: inserting at index 1 moves the second rectangle to 2, so the hit at
// 12, 12 gives 2. Negative indexes differ by instruction: insert and remove ignore them, while a
// change at -4 moves the first rectangle, so the hit at 100, 100 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Edits, RectListHit,
    testing::Values(
        // Overlapping rectangles: the first in list order wins.
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_add 0, 5, 5, 10, 10\nrlist_hit 0, 6, 6, n100", 0},
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_add 0, 5, 5, 10, 10\nrlist_hit 0, 12, 12, n100",
                1},
        // 524 puts the new one before the one at the index...
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_add 0, 5, 5, 10, 10\n"
                "rlist_insert 0, 1, 50, 50, 5, 5\nrlist_hit 0, 12, 12, n100",
                2},
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_insert 0, 0, 0, 0, 20, 20\n"
                "rlist_remove 0, 1\nrlist_hit 0, 15, 15, n100",
                0},
        // ... and does nothing at the end, on an empty list or before the start.
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_insert 0, 1, 50, 50, 5, 5\n"
                "rlist_hit 0, 51, 51, n100",
                -1},
        HitCase{"rlist_insert 0, 0, 50, 50, 5, 5\nrlist_hit 0, 51, 51, n100", -1},
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_insert 0, -1, 50, 50, 5, 5\n"
                "rlist_hit 0, 51, 51, n100",
                -1},
        // 523 past the end or before the start leaves the list alone.
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_remove 0, 1\nrlist_hit 0, 1, 1, n100", 0},
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_remove 0, -1\nrlist_hit 0, 1, 1, n100", 0},
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_add 0, 0, 0, 20, 20\nrlist_remove 0, 0\n"
                "rlist_hit 0, 15, 15, n100",
                0},
        // 525 moves always, and resizes only by sizes of 1 or more.
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_change 0, 0, 5, 5, 0, 0\n"
                "rlist_hit 0, 14, 14, n100",
                0},
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_change 0, 0, 5, 5, 0, -3\n"
                "rlist_hit 0, 4, 4, n100",
                -1},
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_change 0, 0, 0, 0, 2, 30\n"
                "rlist_hit 0, 1, 25, n100",
                0},
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_add 0, 0, 0, 10, 10\n"
                "rlist_change 0, -4, 100, 100, 1, 1\nrlist_hit 0, 100, 100, n100",
                0},
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_change 0, 1, 100, 100, 1, 1\n"
                "rlist_hit 0, 100, 100, n100",
                -1},
        HitCase{"rlist_change 0, 0, 100, 100, 1, 1\nrlist_hit 0, 100, 100, n100", -1},
        // 520 on an existing list starts it afresh; 521 ignores what is not there.
        HitCase{"rlist_add 0, 0, 0, 10, 10\nrlist_new 0\nrlist_hit 0, 1, 1, n100", -1},
        HitCase{"rlist_delete 3\nrlist_delete 99\nrlist_delete -1\nrlist_hit 0, 1, 1, n100", -1},
        // The highest configured number (5 in the test game) is a list too.
        HitCase{"rlist_new 5\nrlist_add 5, 0, 0, 10, 10\nrlist_hit 5, 1, 1, n100", 0}));

TEST(RectList, NumbersOutsideTheTableAndMissingListsAreErrors) {
    struct Case {
        const char* code;
        const char* message;
    };
    const char* kMissing = "作成されていない番号";
    const char* kBeyond = "作成できる範囲を超えた番号";
    // Among these, only rlist_new gives the range message. The others call a number missing
    // whether it was never created, was deleted or lies outside the table, as 6, 7 and -1 do.
    const Case kCases[] = {
        {"rlist_new 6", kBeyond},
        {"rlist_new -1", kBeyond},
        {"rlist_add 2, 0, 0, 1, 1", kMissing},
        {"rlist_new 2\nrlist_delete 2\nrlist_hit 2, 0, 0, n100", kMissing},
        {"rlist_hit 6, 0, 0, n100", kMissing},
        {"rlist_remove -1, 0", kMissing},
        {"rlist_insert 7, 0, 0, 0, 1, 1", kMissing},
        {"rlist_change 1, 0, 0, 0, 1, 1", kMissing},
    };
    for (const Case& c : kCases) {
        HeadlessRun run = RunScript(std::string(c.code) + "\nend\n");
        std::string text = run.ErrorText();
        EXPECT_NE(text.find(c.message), std::string::npos) << c.code << ": " << text;
        EXPECT_NE(text.find("矩形リスト"), std::string::npos) << c.code << ": " << text;
    }
}

}  // namespace
}  // namespace vornu::test
