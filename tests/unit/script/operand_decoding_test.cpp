/*
 * Runs scripts that use each kind of operand and checks which variable, array element or literal
 * they reached. Further cases go just outside the valid ranges and look for the matching error
 * message. The dispatch tests then compare the instruction index with the handler table and feed
 * in numbers and jumps that lead nowhere. A script error still ends with exit code 0, so the error
 * text is what tells the outcomes apart.
 */
#include <gtest/gtest.h>

#include "script/formats/instruction_table.h"
#include "script/formats/script_entry.h"
#include "script/instruction_handlers.h"
#include "tests/support/test_game.h"

namespace vornu::test {
namespace {

// The test game has 200 global numeric and 120 string variables, numeric arrays of
// 10, 20 and 5 elements and string arrays of 5 and 3.

TEST(Operands, GlobalAndLocalNumberingShareOneSpace) {
    // Local numbers follow directly after the globals: with 200 global numbers n200 is local 0,
    // and with 120 global strings s120 is. Arrays work the same way, so three numeric and two
    // string arrays make na3 and sa2 the first local ones. n100 receives 8 + 9 = 17.
    HeadlessRun run = RunScript(R"(
        .numeric_vars 2
        .string_vars 1
        .numeric_array 4
        .string_array 2
        set 7, n199          ; the last global
        set 8, n200          ; local 0
        set 9, n201          ; local 1
        add n200, n201, n100
        set 11, na3[3]       ; local numeric array 0
        set na3[3], n101
        scopy "local", s120
        scopy s120, s100
        scopy "element", sa2[1]
        scopy sa2[1], s101
        end
    )");
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.Number(199), 7);
    EXPECT_EQ(run.Number(100), 17);
    EXPECT_EQ(run.Number(101), 11);
    EXPECT_EQ(run.String(100), "local");
    EXPECT_EQ(run.String(101), "element");
}

// -128 is the lowest value of a signed byte, and -70000 needs more than 16 bits. An index can
// itself be a variable or an array element: na0[0] holds 1, so na1[na0[0]] is na1[1].
TEST(Operands, ImmediatesOfEverySizeAndNestedIndexes) {
    HeadlessRun run = RunScript(R"(
        set -128, n100
        set 300.w, n101
        set -70000, n102
        set 5.d, n103
        set 2, n104
        set 42, na1[n104]
        set na1[2], n105
        set 1, na0[0]
        set 77, na1[na0[0]]
        set na1[1], n106
        end
    )");
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.Number(100), -128);
    EXPECT_EQ(run.Number(101), 300);
    EXPECT_EQ(run.Number(102), -70000);
    EXPECT_EQ(run.Number(103), 5);
    EXPECT_EQ(run.Number(105), 42);
    EXPECT_EQ(run.Number(106), 77);
}

TEST(Operands, AnOddTypeByteConsumesOneByteAndKeepsTheBinding) {
    // Slot 2 of the second instruction keeps the binding the first one gave it.
    HeadlessRun run = RunScript(R"(
        set 5, n100
        add 1, n100, n101   ; slot 2 is bound to n100
        add 2, ?2, n102     ; the type-2 operand leaves slot 2 on n100
        end
    )");
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    // 2 plus the 5 still reached through slot 2. Had the odd operand taken more or less than its
    // one byte, the destination after it would have been decoded wrongly.
    EXPECT_EQ(run.Number(102), 7);
}

// The second literal has 103 bytes, of which the first 100 are kept. The decoder still has to step
// over the other three, or it would read them as the next instruction.
TEST(Operands, AHundredByteLiteralFitsItsSlotAndLongerOnesAreCut) {
    std::string hundred(100, 'a');
    HeadlessRun run = RunScript("scopy \"" + hundred + "\", s100\nscopy \"" + hundred +
                                "bcd\", s101\nset 1, n100\nend\n");
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.String(100), hundred);
    EXPECT_EQ(run.String(101), hundred);
    EXPECT_EQ(run.Number(100), 1);  // the stream stayed in step after the long literal
}

struct BoundsCase {
    const char* code;
    const char* message;  // the message's part after the script name and instruction
};

class Bounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(Bounds, OutOfRangeAccessesAreRuntimeErrors) {
    // The declarations give each case one local number, n200, two local numeric arrays of five,
    // na3 and na4, and one local string array of two, sa2.
    std::string source = std::string(
                             ".numeric_vars 1\n.numeric_array 5\n.numeric_array 5\n"
                             ".string_array 2\n") +
                         GetParam().code + "\nend\n";
    HeadlessRun run = RunScript(source);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.ErrorText().find(GetParam().message), std::string::npos)
        << GetParam().code << "\n"
        << run.ErrorText();
}

// The index equal to the size is the first one refused, and negative indexes are refused too.
// Messages count local arrays from 0 after the globals, so na9 becomes local array 6, which does
// not exist and is reported with size 0. n201 is one past the only local number, and n-1 is
// reported against the 200 globals.
INSTANTIATE_TEST_SUITE_P(
    ArraysAndVariables, Bounds,
    testing::Values(
        BoundsCase{"set 1, na0[10]",
                   "大きさが10で確保されている\r\n0番目のグローバル数値配列変数の\r\n10番目の要素"},
        BoundsCase{"set 1, na2[-1]",
                   "大きさが5で確保されている\r\n2番目のグローバル数値配列変数の\r\n-1番目の要素"},
        // Local array 1 is raw array number 4 with three global numeric arrays.
        BoundsCase{"set 7, n100\nset 1, na4[n100]",
                   "大きさが5で確保されている\r\n1番目のローカル数値配列変数の\r\n7番目の要素"},
        BoundsCase{"scopy \"x\", sa1[3]",
                   "大きさが3で確保されている\r\n1番目のグローバル文字列配列変数の\r\n3番目の要素"},
        BoundsCase{"scopy \"x\", sa2[2]",
                   "大きさが2で確保されている\r\n0番目のローカル文字列配列変数の\r\n2番目の要素"},
        BoundsCase{"set 1, na9[0]",
                   "大きさが0で確保されている\r\n6番目のローカル数値配列変数の\r\n0番目の要素"},
        BoundsCase{"set 1, n201", "1番目のローカル数値配列変数"},
        BoundsCase{"set 1, n-1", "大きさが200で確保されている"},
        BoundsCase{"scopy \"x\", s120", "番目のローカル文字列配列変数"}));

TEST(Dispatch, EveryNumberTheIndexDoesNotListIsUndefined) {
    const int undefined[] = {0,   34,  101, 107, 119, 144, 149, 155, 157, 159,  235,  244,
                             409, 508, 510, 519, 620, 699, 828, 911, 998, 1000, 1234, -5};
    for (int number : undefined) {
        ASSERT_EQ(FindInstruction(number), nullptr) << number;
        std::string source = std::to_string(number);
        // Assembled by hand: the number alone.
        TestGame game;
        // The number is stored as a signed 16-bit value, low byte first: -5 becomes 0xFFFB and is
        // written as FB FF. The message must show -5 again, so the sign has to survive decoding.
        uint16_t raw = static_cast<uint16_t>(static_cast<int16_t>(number));
        std::vector<uint8_t> code = {static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8)};
        ScriptEntry entry;
        entry.code = code;
        game.AddScriptEntry("start", SerializeScriptEntry(entry));
        HeadlessRun run = BuildAndRun(game);
        EXPECT_NE(run.ErrorText().find("定義されていない番号" + std::to_string(number) + "の"),
                  std::string::npos)
            << run.ErrorText();
    }
}

// The block end is in the index but has no handler, so it is left out here. A number added to the
// index without a handler, or the other way round, fails this test.
TEST(Dispatch, TheHandlerTableCoversTheIndexExactly) {
    const HandlerTable& handlers = Handlers();
    for (int number = 0; number < kInstructionNumberLimit; ++number) {
        bool listed = FindInstruction(number) != nullptr && number != kBlockEnd;
        EXPECT_EQ(handlers[static_cast<size_t>(number)] != nullptr, listed) << number;
    }
}

TEST(Dispatch, ABlockEndInTheMainStreamDoesNothing) {
    HeadlessRun run = RunScript("endblock\nset 3, n100\nendblock\nend\n");
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    EXPECT_EQ(run.Number(100), 3);
}

// Leaving the code, forwards, backwards or in the middle of an operand, is reported with the same
// message as a script file that cannot be opened, naming the running script.
TEST(Dispatch, RunningOffTheEndOfTheCodeIsAnError) {
    struct Case {
        const char* code;
    };
    const Case cases[] = {
        {"set 1, n100"},      // no end: the next read leaves the code
        {"goto +1000\nend"},  // a jump out of the code
        {"goto -1000\nend"},
        {".bytes 01 00 01"},  // "add" with its operands cut off
    };
    for (const Case& c : cases) {
        HeadlessRun run = RunScript(c.code);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_NE(run.ErrorText().find("ファイル\r\nstart.BIN\r\nが開けませんでした"),
                  std::string::npos)
            << c.code << ": " << run.ErrorText();
    }
}

}  // namespace
}  // namespace vornu::test
