/*
 * Runs short scripts in a headless game and compares the global variables they leave behind with
 * results worked out by hand. The table-driven cases each put one number in n100, while the string
 * tests read s100 to s102 and keep their comparison flags in n100 to n102. A script error does not
 * change the exit code, which stays 0, so the division test searches the error text as well.
 */
#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace vornu::test {
namespace {

struct ArithmeticCase {
    const char* code;  // leaves its result in n100
    int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the script text for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const ArithmeticCase& c, std::ostream* out) {
    *out << c.code;
}

class Arithmetic : public testing::TestWithParam<ArithmeticCase> {};

TEST_P(Arithmetic, ComputesAsThirtyTwoBitIntegers) {
    std::string source = std::string(GetParam().code) + "\nend\n";
    HeadlessRun run = RunScript(source);
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.Number(100), GetParam().expected) << GetParam().code;
}

// Results wrap at 32 bits: 65536 * 65536 is 2^32, which leaves 0. Division truncates toward zero,
// so -7 / 2 is -3 with remainder -1. INT32_MIN divided by -1 is undefined in plain C++, so the
// cases pin it to INT32_MIN with remainder 0. Only the low five bits of a shift count matter: 33
// acts as 1 and gives 2.
INSTANTIATE_TEST_SUITE_P(
    Group0, Arithmetic,
    testing::Values(
        ArithmeticCase{"add 2147483647, 1, n100", INT32_MIN},
        ArithmeticCase{"sub -2147483648, 1, n100", INT32_MAX},
        ArithmeticCase{"mul 65536, 65536, n100", 0}, ArithmeticCase{"mul -3, 7, n100", -21},
        ArithmeticCase{"div -7, 2, n100", -3}, ArithmeticCase{"mod -7, 2, n100", -1},
        ArithmeticCase{"div -2147483648, -1, n100", INT32_MIN},
        ArithmeticCase{"mod -2147483648, -1, n100", 0},
        ArithmeticCase{"set -7, n100\nmodby 2, n100", -1},
        ArithmeticCase{"set -2147483648, n100\ndivby -1, n100", INT32_MIN},
        ArithmeticCase{"set -2147483648, n100\nmodby -1, n100", 0},
        ArithmeticCase{"set 9, n100\ndivby -2, n100", -4}, ArithmeticCase{"and 12, 10, n100", 8},
        ArithmeticCase{"or 12, 10, n100", 14}, ArithmeticCase{"xor 12, 10, n100", 6},
        ArithmeticCase{"not 0, n100", -1}, ArithmeticCase{"lnot 5, n100", 0},
        ArithmeticCase{"lnot 0, n100", 1}, ArithmeticCase{"land 3, 0, n100", 0},
        ArithmeticCase{"lor 0, -1, n100", 1}, ArithmeticCase{"eq 4, 4, n100", 1},
        ArithmeticCase{"ne 4, 4, n100", 0}, ArithmeticCase{"lt -1, 0, n100", 1},
        ArithmeticCase{"gt -1, 0, n100", 0}, ArithmeticCase{"le 3, 3, n100", 1},
        ArithmeticCase{"ge 2, 3, n100", 0}, ArithmeticCase{"shl 1, 33, n100", 2},
        ArithmeticCase{"shl 1, 31, n100", INT32_MIN}, ArithmeticCase{"sar -8, 1, n100", -4},
        ArithmeticCase{"set 2147483647, n100\ninc n100", INT32_MIN},
        ArithmeticCase{"set -2147483648, n100\ndec n100", INT32_MAX},
        ArithmeticCase{"set 5, n100\naddto 3, n100", 8},
        ArithmeticCase{"set 5, n100\nsubfrom 3, n100", 2},
        ArithmeticCase{"set 5, n100\nmulby 3, n100", 15},
        // The result may name an input: inputs are read before it is written.
        ArithmeticCase{"set 5, n100\nadd n100, 2, n100", 7},
        ArithmeticCase{"set 5, n100\nsub 1, n100, n100", -4}));

// A string variable holds at most 100 bytes, so 60 + 60 keeps all the x's and 40 of the y's, and
// 70 + 70 keeps 100 z's. The comparisons run before the append, while s101 is still "abc".
// Appending a variable to itself must double it once, without reading the part just added.
TEST(Strings, ConcatenationCopyComparisonAndAppend) {
    std::string sixty(60, 'x');
    std::string source = "concat \"" + sixty + "\", \"" + std::string(60, 'y') +
                         "\", s100\n"
                         "scopy \"abc\", s101\n"
                         "seq s101, \"abc\", n100\n"
                         "sne s101, \"abd\", n101\n"
                         "seq s101, \"ab\", n102\n"
                         "append s101, s101\n"
                         "scopy \"" +
                         std::string(70, 'z') +
                         "\", s102\n"
                         "append s102, s102\n"
                         "end\n";
    HeadlessRun run = RunScript(source);
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.String(100), sixty + std::string(40, 'y'));
    EXPECT_EQ(run.Number(100), 1);
    EXPECT_EQ(run.Number(101), 1);
    EXPECT_EQ(run.Number(102), 0);
    EXPECT_EQ(run.String(101), "abcabc");
    EXPECT_EQ(run.String(102), std::string(100, 'z'));
}

TEST(Strings, TheCutMaySplitADoubleByteCharacter) {
    // 99 one-byte characters and then "あ" (0x82 0xA0): only its lead byte fits.
    HeadlessRun run = RunScript("concat \"" + std::string(99, 'a') + "\", \"あ\", s100\nend\n");
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    // The limit counts bytes, not characters: 99 + 2 is 101, so the trail byte is dropped.
    EXPECT_EQ(run.String(100), std::string(99, 'a') + "\x82");
}

TEST(Arithmetic, DivisionByZeroIsAnErrorAndLeavesTheResultAlone) {
    struct Case {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"div 1, 0, n100", "０による除算が行われました"},
        {"divby 0, n100", "０による除算が行われました"},
        {"mod 1, 0, n100", "０による剰余演算が行われました"},
        {"modby 0, n100", "０による剰余演算が行われました"},
    };
    for (const Case& c : cases) {
        // Presetting 42 tells an untouched result apart from one that was cleared to 0.
        HeadlessRun run = RunScript(std::string("set 42, n100\n") + c.code + "\nend\n");
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_NE(run.ErrorText().find(c.message), std::string::npos) << c.code;
        EXPECT_EQ(run.Number(100), 42) << c.code;
    }
}

}  // namespace
}  // namespace vornu::test
