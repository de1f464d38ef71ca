#include <gtest/gtest.h>

#include "script/error_messages.h"
#include "tests/support/test_game.h"

namespace vornu::test {
namespace {

TEST(RuntimeErrors, TheTextNamesScriptAndInstructionByteForByte) {
    // A division by zero at the fourth instruction of the root script.
    HeadlessRun run =
        RunScript("set 1, n100\nset 0, n101\nset 2, n102\ndiv n100, n101, n102\nend\n");
    EXPECT_EQ(run.exit_code, 0);
    // "start\r\n命令 4\r\n\r\n０による除算が行われました" in CP932.
    const std::string expected =
        "start\r\n\x96\xbd\x97\xdf 4\r\n\r\n"
        "\x82\x4f\x82\xc9\x82\xe6\x82\xe9\x8f\x9c\x8e\x5a\x82\xaa\x8d\x73\x82\xed\x82\xea\x82\xdc"
        "\x82\xb5\x82\xbd";
    EXPECT_EQ(run.runtime->error.text, expected);
    EXPECT_EQ(run.Number(102), 2);
    // The dialog showed it with caption "エラー" and the program ended after it.
    std::vector<MessageBoxRequest> boxes = run.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "\x83\x47\x83\x89\x81\x5b");
    EXPECT_EQ(boxes[0].text, expected);
    ASSERT_EQ(boxes[0].button_labels.size(), 1u);
    EXPECT_EQ(boxes[0].button_labels[0], "\x82\x6e\x82\x6a");  // "ＯＫ"
}

TEST(RuntimeErrors, EveryTemplateHasItsArgumentsInOrder) {
    for (int code : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,  14, 15,
                     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 99, 100, 101}) {
        EXPECT_FALSE(RuntimeErrorTemplate(code).empty()) << code;
    }
    for (int code : {0, 26, 29, 31, 98, 102}) {
        EXPECT_TRUE(RuntimeErrorTemplate(code).empty()) << code;
    }
    EXPECT_EQ(Utf8(FormatRuntimeErrorMessage(22, "5", "2", "7")),
              "大きさが5で確保されている\r\n2番目のローカル数値配列変数の\r\n7番目の要素にアクセス"
              "されました");
}

TEST(RuntimeErrors, CodeNinetyNineShowsItsMessageAlone) {
    EXPECT_EQ(Utf8(ComposeRuntimeErrorText(99, "start", 201, {}, {}, {})),
              "作業に必要なメモリが足りませんでした");
}

TEST(RuntimeErrors, LongTextsAreCutTo199Bytes) {
    std::string long_name(150, 'n');
    std::string text = ComposeRuntimeErrorText(1, "start", 120, long_name, {}, {});
    ASSERT_EQ(text.size(), 199u);
    EXPECT_EQ(text.substr(0, 15), "start\r\n" + Cp932("命令") + " 120");
    // The message itself is cut to 199 before it is composed.
    EXPECT_EQ(FormatRuntimeErrorMessage(1, std::string(300, 'x'), {}, {}).size(), 199u);
}

TEST(RuntimeErrors, TheScriptStaysParkedAndNothingAfterTheErrorRuns) {
    HeadlessRun run = RunScript("mod 1, 0, n100\nset 5, n101\nend\n");
    EXPECT_TRUE(run.runtime->error.raised);
    EXPECT_EQ(run.Number(101), 0);
    EXPECT_EQ(run.exit_code, 0);  // the dialog's button ends the program normally
}

}  // namespace
}  // namespace vornu::test
