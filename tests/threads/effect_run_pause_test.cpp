#include <gtest/gtest.h>

#include "effects/effect_stepping.h"
#include "tests/support/background_game.h"

namespace vornu::test {
namespace {

// Parks the script thread somewhere inside instruction 399.
void PauseInsideTheRun(BackgroundGame& running) {
    for (;;) {
        running.Pause();
        if (running.runtime().machine.instruction_number == 399) {
            return;
        }
        running.Resume();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A zoom that cannot reach its end keeps 399 composing; the window thread must
// still get the script parked, a minute spent parked must not turn into catch-up
// steps, and the run ends once the effect is gone.
TEST(EffectRunPause, AnEndlessRunAnswersPausesAndEndsWhenItsEffectGoes) {
    TestGame game;
    game.config.screen_width = 64;
    game.config.screen_height = 48;
    game.AddScript("start", R"(
        image_new 1, 0, 0, 16, 12, 0, 1
        image_visible 1, 1
        fx_zoom 1, 0, 1000000000, 1, -1, 0, 0
        fx_run 1, 500
        set 1, n100
        end
    )");
    game.Write();
    BackgroundGame running(game);
    ImageRecord* image = nullptr;
    for (int i = 0; i < 20; ++i) {
        PauseInsideTheRun(running);
        ASSERT_EQ(running.runtime().script_thread.state(), kScriptParked);
        image = running.runtime().scene.image(1);
        ASSERT_NE(image, nullptr);
        int32_t steps = image->effect.p[5];
        running.platform().clock.Advance(60000);
        running.Resume();
        PauseInsideTheRun(running);
        // At most a frame interval's worth of steps, and a frame, have passed.
        EXPECT_LE(image->effect.p[5] - steps, 1000) << "pause " << i;
        running.Resume();
    }
    PauseInsideTheRun(running);
    EXPECT_EQ(running.Number(100), 0);
    ClearEffect(*image);
    running.Resume();
    EXPECT_EQ(running.Join(), 0);
    EXPECT_EQ(running.Number(100), 1);
}

}  // namespace
}  // namespace vornu::test
