#include <gtest/gtest.h>

#include "shell/vornu_main.h"
#include "tests/support/background_game.h"

namespace vornu::test {
namespace {

// Thousands of pauses while the script computes and waits: each one must find the
// script at rest between instructions (never half-way through the pair below),
// nothing may change while it rests, and every release must go through.
TEST(PauseProtocol, SurvivesThousandsOfPausesWhileTheScriptWorks) {
    TestGame game;
    game.AddScript("start", R"(
    loop:
        inc n100
        add n102, 3, n102
        wait 2
        timer_start 0
        eq n104, 0, n103
        branch n103, loop, +0
        end
    )");
    game.Write();
    BackgroundGame running(game);
    int32_t last = -1;
    constexpr int kPauses = 3000;
    for (int i = 0; i < kPauses; ++i) {
        running.Pause();
        ASSERT_EQ(running.runtime().script_thread.state(), kScriptParked);
        int32_t counter = running.Number(100);
        int32_t sum = running.Number(102);
        ASSERT_TRUE(sum == 3 * counter || sum == 3 * (counter - 1)) << counter << " " << sum;
        ASSERT_GE(counter, last);
        last = counter;
        std::this_thread::yield();
        ASSERT_EQ(running.Number(100), counter);  // parked means parked
        if (i == kPauses - 1) {
            running.Number(104) = 1;  // tell the script to end
        }
        running.Resume();
        if (i % 64 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    EXPECT_EQ(running.Join(), 0);
    EXPECT_FALSE(running.runtime().error.raised);
    EXPECT_GT(running.Number(100), 0);
}

// A pause inside a timed wait is honoured there; the parked time counts toward the
// wait but not toward the script's timers.
TEST(PauseProtocol, PausedTimeCountsForTheWaitButNotForTimers) {
    TestGame game;
    game.AddScript("start", R"(
        timer_start 0
        set 1, n100
        wait 200000
        timer_read 0, n101
        set 1, n102
        end
    )");
    game.Write();
    BackgroundGame running(game);
    // Parked inside the wait itself, not at the poll before it.
    for (;;) {
        running.Pause();
        if (running.Number(100) == 1 && running.runtime().machine.instruction_number == 704) {
            break;
        }
        running.Resume();
    }
    ASSERT_EQ(running.Number(102), 0) << "the wait ended before the pause";
    running.platform().clock.Advance(10000);  // ten seconds in a menu, say
    running.Resume();
    EXPECT_EQ(running.Join(), 0);
    EXPECT_GE(running.Number(101), 190000);
    EXPECT_LE(running.Number(101), 190002);
}

// After the end or an error the script thread is parked for good: a release from
// the window thread (after a screenshot, say) must not wake it.
TEST(PauseProtocol, ParkedForGoodIgnoresReleases) {
    TestGame game;
    game.AddScript("start", "set 1, n100\ndiv 1, 0, n101\nset 2, n100\nend\n");
    game.Write();
    auto platform = std::make_unique<HeadlessPlatform>();
    Runtime runtime(platform->platform, game.dir());
    // Run the start-up by hand up to the script thread, without the message loop.
    std::thread window([&] { RunGame(runtime); });
    while (!runtime.error.raised.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    while (runtime.script_thread.state() != kScriptParked) {
        std::this_thread::yield();
    }
    runtime.script_thread.Release();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(runtime.script_thread.state(), kScriptParked);
    window.join();  // the error dialog's answer ends the program
    EXPECT_EQ(runtime.machine.globals.numbers[100], 1);
}

}  // namespace
}  // namespace vornu::test
