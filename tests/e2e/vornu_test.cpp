/*
 * Starts the built vornu program as a separate process and checks what can be observed from
 * outside: exit status, standard output and error, windows, the file it leaves behind and the
 * processor time it uses. A test that needs a display makes a session first and stops there if it
 * is not ok, then takes its process options from that session. Programs that must be watched while
 * they run go through BackgroundProcess; the others use RunProcess, which returns only after the
 * end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "script/formats/file_bytes.h"
#include "tests/support/vornu_session.h"

namespace vornu::test {
namespace {

// The script's own proof that it ran: a data file holding 42.
constexpr const char* kWriteResult = R"(
    fopen 0, "result.dat", 1
    fwrite_n 0, 42, 1
    fclose 0
)";

TEST(VornuEndToEnd, AScriptThatEndsExitsZero) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    TestGame game;
    game.AddScript("start", std::string(kWriteResult) + "end\n");
    game.Write();
    ProcessResult result = RunProcess(session.Options("vornu", {game.dir().string()}, "/"));
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    // The number is stored as four bytes, lowest first, so 42 becomes 2A 00 00 00 in hex. An exit
    // status of 0 alone would not show that the script's instructions ran.
    EXPECT_EQ(ReadFileBytes(game.dir() / "result.dat"), (std::vector<uint8_t>{42, 0, 0, 0}));
}

TEST(VornuEndToEnd, ASecondCopyEndsAtOnceAndShowsNothing) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    TestGame game;
    game.AddScript("start", "wait 4000\nend\n");
    game.Write();
    BackgroundProcess first(session.Options("vornu", {}, game.dir()));
    // The second copy may start only after the first one's window is up, otherwise it would not be
    // certain which of the two came first.
    ASSERT_FALSE(session.WaitForWindow(first.pid(), std::chrono::milliseconds(15000)).empty());
    auto started = std::chrono::steady_clock::now();
    ProcessResult second = RunProcess(session.Options("vornu", {}, game.dir()));
    EXPECT_EQ(second.exit_code, 255);  // -1
    EXPECT_EQ(second.errors, "");
    // A second copy that ran the script would spend at least the 4000 ms of its wait, so a limit
    // of three seconds tells the two cases apart.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(first.Wait(std::chrono::milliseconds(30000)).exit_code, 0);
}

TEST(VornuEndToEnd, AMissingSystemIniShowsItsMessageAndExitsOne) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    TempDir empty;
    BackgroundProcess vornu(session.Options("vornu", {empty.path().string()}, "/"));
    // The message box waits for its button: Return presses it.
    std::string box = session.WaitForAnyWindow(std::chrono::milliseconds(15000));
    ASSERT_FALSE(box.empty());
    session.PressKey(box, "Return");
    ProcessResult result = vornu.Wait(std::chrono::milliseconds(15000));
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.errors, "エラー: system.iniファイルが開けませんでした\n");

    // Without any display the message reaches the terminal alone.
    ProcessOptions headless = session.Options("vornu", {empty.path().string()}, "/");
    // This replaces an inherited DISPLAY for the child alone; the test's own environment stays as
    // it is.
    headless.environment["DISPLAY"] = ":9999";
    ProcessResult terminal = RunProcess(headless);
    EXPECT_EQ(terminal.exit_code, 1);
    EXPECT_EQ(terminal.errors, "エラー: system.iniファイルが開けませんでした\n");
}

TEST(VornuEndToEnd, ATimedWaitLeavesTheProcessorAlone) {
    VornuSession session;
    ASSERT_TRUE(session.ok());
    TestGame game;
    game.AddScript("start", "set 1, n100\nwait 5000\nend\n");
    game.Write();
    BackgroundProcess vornu(session.Options("vornu", {}, game.dir()));
    ASSERT_FALSE(session.WaitForWindow(vornu.pid(), std::chrono::milliseconds(15000)).empty());
    // Start-up work uses processor time too, so it gets half a second to settle before the first
    // reading. Both pauses take 3.5 seconds together, which fits into the script's wait of 5
    // seconds, so the process still exists at the second reading.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double before = CpuSecondsOf(vornu.pid());
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    double after = CpuSecondsOf(vornu.pid());
    ProcessResult result = vornu.Wait(std::chrono::milliseconds(20000));
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    // Less than 5 % of one core over the three seconds.
    EXPECT_LT(after - before, 0.15) << "cpu seconds " << before << " -> " << after;
}

TEST(VornuEndToEnd, HelpAndVersion) {
    ProcessResult help = RunProcess({{BuiltProgram("vornu").string(), "--help"}});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.output.find("GAME_DIR"), std::string::npos);
    ProcessResult version = RunProcess({{BuiltProgram("vornu").string(), "--version"}});
    EXPECT_EQ(version.exit_code, 0);
    // A search backwards from position 0 can match only at the very start, which makes this a test
    // for a prefix.
    EXPECT_EQ(version.output.rfind("vornu ", 0), 0u);
    ProcessResult unknown = RunProcess({{BuiltProgram("vornu").string(), "--fullscreen"}});
    EXPECT_NE(unknown.exit_code, 0);
}

}  // namespace
}  // namespace vornu::test
