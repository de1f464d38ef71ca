/*
 * Checks elapsed-time counting in two ways: through scripts that drive numbered timers, and
 * directly on a Stopwatch with a clock set by hand. Script results come back through numeric
 * variables or the error text.
 */
#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace vornu::test {
namespace {

// The headless clock moves only while someone waits, so these times are exact.

TEST(Timers, StopAndResumeLeaveOutTheStoppedTime) {
    HeadlessRun run = RunScript(R"(
        timer_read 3, n104     ; never started: 0
        timer_start 0
        wait 500
        timer_stop 0
        wait 500
        timer_resume 0
        timer_resume 0         ; resuming a running timer changes nothing
        wait 500
        timer_read 0, n100
        timer_start 1
        wait 0
        wait -5
        timer_read 1, n101
        end
    )");
    ASSERT_EQ(run.exit_code, 0) << run.ErrorText();
    // The 500 before the stop and the 500 after the resume count; the 500 between them does not.
    EXPECT_GE(run.Number(100), 1000);
    EXPECT_LE(run.Number(100), 1002);
    EXPECT_EQ(run.Number(101), 0);  // waits of 0 or less return at once
    EXPECT_EQ(run.Number(104), 0);
}

TEST(Timers, ElapsedIsCappedAndSurvivesTheTickWrap) {
    HeadlessClock clock;
    Stopwatch stopwatch;
    clock.Set(0xFFFFFF00u);
    stopwatch.Start(clock);
    clock.Advance(0x200);
    // The ticks wrapped from 0xFFFFFF00 to 0x100, yet the unsigned difference is still 0x200.
    EXPECT_EQ(stopwatch.Elapsed(clock), 0x200);
    clock.Advance(0x90000000u);  // about 28 days
    // The full difference, 0x90000200, would not fit a signed 32-bit result.
    EXPECT_EQ(stopwatch.Elapsed(clock), 0x7FFFFFFF);
    stopwatch.Stop(clock);
    uint32_t stopped_at = clock.Ticks();
    clock.Advance(50);
    // The first resume returns the 50 ticks spent stopped; the second finds the stopwatch running
    // and leaves stop_tick alone.
    EXPECT_EQ(stopwatch.Resume(clock), 50u);
    EXPECT_EQ(stopwatch.Resume(clock), 0u);
    EXPECT_EQ(stopwatch.stop_tick, stopped_at);
}

TEST(Timers, NumbersOutsideTheTableAreErrors) {
    for (const char* code : {"timer_start 10", "timer_read -1, n100", "timer_stop 99"}) {
        HeadlessRun run = RunScript(std::string(code) + "\nend\n");
        // The text gives the index as -1 for timers 10 and 99 too.
        EXPECT_NE(
            run.ErrorText().find("大きさが10で確保されている\r\n-1番目のグローバル数値配列変数"),
            std::string::npos)
            << code << ": " << run.ErrorText();
    }
}

}  // namespace
}  // namespace vornu::test
