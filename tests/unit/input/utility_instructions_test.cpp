#include <gtest/gtest.h>

#include "input/random_below.h"
#include "tests/support/test_game.h"

namespace vornu::test {
namespace {

struct TextCase {
    const char* code;  // leaves its result in s100
    std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.code;
}

class TextResult : public testing::TestWithParam<TextCase> {};

TEST_P(TextResult, IsAsExpected) {
    HeadlessRun run = RunScript(std::string(GetParam().code) + "\nend\n");
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.String(100), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    FormatNumber, TextResult,
    testing::Values(TextCase{"format_number 7, s100, 3, 1", "  7"},
                    TextCase{"format_number 7, s100, 3, 0", "007"},
                    TextCase{"format_number 7, s100, 0, 0", "7"},
                    TextCase{"format_number -5, s100, 4, 0", "-005"},
                    TextCase{"format_number -5, s100, 4, 1", "  -5"},
                    TextCase{"format_number 123456, s100, 3, 0", "123456"},
                    TextCase{"format_number 7, s100, -3, 0", "7  "},
                    // A field wider than the slot keeps its first 100 characters.
                    TextCase{"format_number 1, s100, 2000000000, 0", std::string(100, '0')},
                    TextCase{"format_number -1, s100, -105, 1", "-1" + std::string(98, ' ')}));

INSTANTIATE_TEST_SUITE_P(
    Substring, TextResult,
    testing::Values(TextCase{"substr \"abcde\", 3, 10, s100", "de"},
                    TextCase{"substr \"abcde\", 9, 1, s100", ""},
                    TextCase{"substr \"abcde\", 5, 1, s100", ""},
                    TextCase{"substr \"abcde\", -2, 2, s100", "ab"},
                    TextCase{"substr \"abcde\", 1, 0, s100", ""},
                    TextCase{"substr \"abcde\", 1, -3, s100", ""},
                    TextCase{"scopy \"abcde\", s100\nsubstr s100, 1, 3, s100", "bcd"},
                    TextCase{"first_byte \"xyz\", s100", "x"},
                    TextCase{"scopy \"old\", s100\nfirst_byte \"\", s100", ""}));

INSTANTIATE_TEST_SUITE_P(
    FullWidth, TextResult,
    testing::Values(TextCase{"scopy \"a1 B\", s100\nto_full_width s100",
                             "\x82\x81\x82\x50\x81\x40\x82\x61"},
                    TextCase{"scopy \"+-z9Z0\", s100\nto_full_width s100",
                             "\x81\x7B\x81\x7C\x82\x9A\x82\x58\x82\x79\x82\x4F"},
                    // Double-byte characters stay, even one whose second byte looks like a letter.
                    TextCase{"scopy \"\\x82\\xA0\\x83\\x41a\", s100\nto_full_width s100",
                             "\x82\xA0\x83\x41\x82\x81"},
                    TextCase{"scopy \"*!\", s100\nto_full_width s100", "*!"},
                    // A lead byte that ends the text stays alone.
                    TextCase{"scopy \"a\\x82\", s100\nto_full_width s100", "\x82\x81\x82"}));

std::string FullWidthOfStarAndFiftyLetters() {
    std::string text = "*";
    for (int i = 0; i < 49; ++i) {
        text += "\x82\x81";
    }
    return text;
}

TEST(FullWidth, KeepsToTheSlotWithoutSplittingACharacter) {
    HeadlessRun run =
        RunScript("scopy \"*" + std::string(50, 'a') + "\", s100\nto_full_width s100\nend\n");
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.String(100), FullWidthOfStarAndFiftyLetters());
    EXPECT_EQ(run.String(101), "");  // the next variable is untouched
}

struct NumberCase {
    const char* code;  // leaves its result in n100
    int32_t expected;
};

void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << c.code;
}

class NumberResult : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberResult, IsAsExpected) {
    HeadlessRun run = RunScript(std::string(GetParam().code) + "\nend\n");
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.Number(100), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Utilities, NumberResult,
    testing::Values(NumberCase{"rgb 255, 0, 0, n100", 255},
                    NumberCase{"rgb 0, 0, 255, n100", 16711680},
                    NumberCase{"rgb 257, -1, 0, n100", 0xFF01},
                    NumberCase{"strlen \"abc\", n100", 3}, NumberCase{"strlen \"\", n100", 0},
                    NumberCase{"point_in_rect 10, 10, 10, 10, 5, 5, n100", 1},
                    NumberCase{"point_in_rect 14, 14, 10, 10, 5, 5, n100", 1},
                    NumberCase{"point_in_rect 15, 12, 10, 10, 5, 5, n100", 0},
                    NumberCase{"point_in_rect 12, 15, 10, 10, 5, 5, n100", 0},
                    NumberCase{"point_in_rect 9, 12, 10, 10, 5, 5, n100", 0},
                    // 505 with n = 0 has no remainder to take: 0, and no error.
                    NumberCase{"random 0, n100", 0}, NumberCase{"random 1, n100", 0}));

INSTANTIATE_TEST_SUITE_P(
    Bits, NumberResult,
    testing::Values(NumberCase{"bit_set n100, 31", INT32_MIN}, NumberCase{"bit_set n100, 0", 1},
                    // A numeric variable is 4 bytes; bits past them and below 0 do nothing.
                    NumberCase{"bit_set n100, 32\nbit_test n101, 0, n100", 0},
                    NumberCase{"set 5, n100\nbit_set n100, -1", 5},
                    NumberCase{"set -1, n100\nbit_clear n100, 31", INT32_MAX},
                    NumberCase{"set -1, n101\nbit_test n100, 32, n100", 0},
                    NumberCase{"bit_test 5, 2, n100", 1}, NumberCase{"bit_test 5, 1, n100", 0},
                    NumberCase{"bit_test -1, -1, n100", 0},
                    NumberCase{"bit_test \"A\", 6, n100", 1},
                    // An array element's bits run on through the elements after it.
                    NumberCase{"bit_set na0[8], 33\nset na0[9], n100", 2},
                    NumberCase{"bit_set na0[9], 32\nbit_test na0[8], 64, n100", 0},
                    NumberCase{"set 4, na0[9]\nbit_test na0[7], 66, n100", 1},
                    // String slots are 101 bytes; a string array's slots follow each other.
                    NumberCase{"bit_set s100, 0\nstrlen s100, n100", 1},
                    NumberCase{"bit_set s100, 808\nstrlen s101, n100", 0},
                    NumberCase{"bit_set sa0[3], 808\nstrlen sa0[4], n100", 1},
                    NumberCase{"bit_set sa0[4], 808\nstrlen sa1[0], n100", 0},
                    NumberCase{"bit_set sa0[4], 808\nbit_test sa0[4], 808, n100", 0}));

// 528: the cheapest sum of entry costs from the start cell.
TEST(DistanceMap, FillsTheCheapestPaths) {
    struct Case {
        const char* setup;  // dist in na0, costs in na1
        const char* call;
        std::vector<int32_t> expected;  // na0 from element 0
    };
    const Case kCases[] = {
        {"set_cells na0[0], 0, 999999, 999999\nset_cells na1[0], 1, 1, 1",
         "distance_map na0[0], na1[0], 1, 3, 0, 0, 0",
         {0, 1, 2}},
        // A wall is a large cost: the way round is cheaper.
        {"set_cells na0[0], 9999, 9999, 9999, 9999, 9999, 9999\n"
         "set_cells na1[0], 1, 50, 1, 1, 1, 1",
         "distance_map na0[0], na1[0], 2, 3, 0, 0, 0",
         {0, 50, 4, 1, 2, 3}},
        // The start keeps its value unless a cheaper way leads back into it.
        {"set_cells na0[0], 9999, 9999\nset_cells na1[0], 1, 1",
         "distance_map na0[0], na1[0], 1, 2, 0, 1, 10",
         {11, 10}},
        {"set_cells na0[0], 9999, 0\nset_cells na1[0], 1, 1",
         "distance_map na0[0], na1[0], 1, 2, 0, 0, 10",
         {1, 0}},
        {"set_cells na0[0], 9999, 9999\nset_cells na1[0], 1, 1",
         "distance_map na0[0], na1[0], 1, 2, 0, 0, 10",
         {10, 11}},
        // No rows: only the start cell is written.
        {"set_cells na0[0], 5, 5, 5", "distance_map na0[0], na1[0], 0, 3, 0, 2, 7", {5, 5, 7}},
        // The arrays may start anywhere; the grid starts there.
        {"set_cells na0[5], 9999, 9999\nset_cells na1[5], 3, 3",
         "distance_map na0[5], na1[5], 2, 1, 0, 0, 1",
         {0, 0, 0, 0, 0, 1, 4}},
    };
    for (const Case& c : kCases) {
        HeadlessRun run = RunScript(std::string(c.setup) + "\n" + c.call + "\nend\n");
        ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
        const std::vector<int32_t>& dist = run.runtime->machine.globals.numeric_arrays[0];
        EXPECT_EQ(std::vector<int32_t>(dist.begin(), dist.begin() + c.expected.size()), c.expected)
            << c.call;
    }
}

TEST(DistanceMap, AGridBeyondItsArraysIsTheBoundsError) {
    // na2 has 5 elements; the start cell must lie in dist as well.
    for (const char* call : {"distance_map na2[0], na0[0], 2, 3, 0, 0, 0",
                             "distance_map na0[0], na2[0], 2, 3, 0, 0, 0",
                             "distance_map na2[0], na0[0], 0, 3, 2, 0, 0"}) {
        HeadlessRun run = RunScript(std::string(call) + "\nend\n");
        EXPECT_NE(run.ErrorText().find("配列"), std::string::npos) << call << run.ErrorText();
    }
}

TEST(RandomBelow, ReseedsFromTheCounterAndTheTick) {
    RandomCounter random;
    // Seed 69 × 1000; the first output is thrown away.
    EXPECT_EQ(DrawReseededRandom(random, 1000), 9616);
    EXPECT_EQ(random.counter, 69);
    random.counter = 29950;  // 30019 goes back to 19
    EXPECT_EQ(DrawReseededRandom(random, 7), 28233);
    EXPECT_EQ(random.counter, 19);
    random.counter = 0;
    EXPECT_EQ(RandomBelow(random, 1000, 100), 9616 % 100);
    random.counter = 0;
    EXPECT_EQ(RandomBelow(random, 1000, -100), 16);  // the remainder keeps the draw's sign
    EXPECT_EQ(RandomBelow(random, 1000, 0), 0);
}

}  // namespace
}  // namespace vornu::test
