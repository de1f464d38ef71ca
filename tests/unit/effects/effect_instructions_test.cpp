/*
 * Runs short scripts in a headless game and checks the state that the effect instructions leave in
 * the scene and in the script's numbers. Tests that look at live state go through RunAndInspect,
 * which appends a holding loop to the script and shares two numbers with it: the script sets n199
 * when it is done, and the test sets n198 to let it end. The error cases need no live scene, so
 * they run the game to its end and read the error text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/background_game.h"
#include "tests/support/test_game.h"

namespace vornu::test {
namespace {

// The limit of 40 images leaves room for the 36 that the setup test creates and puts number 41
// just outside it. The 64 × 48 screen enters into the bounds worked out for the split effects.
TestGame EffectGame(const std::string& script) {
    TestGame game;
    game.config.max_image = 40;
    game.config.screen_width = 64;
    game.config.screen_height = 48;
    game.AddScript("start", script);
    return game;
}

// The scene is gone once a game has ended, so the script holds still at its end
// (after setting n199) while `inspect` looks at the parked runtime.
constexpr const char* kHoldAtEnd = R"(
        set 1, n199
    hold:
        wait 1
        eq n198, 0, n197
        branch n197, hold, +0
        end
)";

// Runs the script on a background game and polls it until n199 is 1. The game is paused around
// every read, and `inspect` is called with the game still paused, so nothing moves while it looks.
// A script that raises an error or takes longer than 20 seconds is reported as a failure and
// `inspect` is not called.
void RunAndInspect(const std::string& script,
                   const std::function<void(Runtime&, HeadlessPlatform&)>& inspect) {
    TestGame game = EffectGame(script + kHoldAtEnd);
    game.Write();
    BackgroundGame running(game);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        // Pause comes before the check and the loop breaks without resuming, so the game is
        // already parked when `inspect` runs.
        running.Pause();
        if (running.Number(199) == 1) {
            break;
        }
        if (running.runtime().error.raised || std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the script did not reach its end: " << running.runtime().error.text;
            running.Resume();
            running.Join(std::chrono::milliseconds(0));
            return;
        }
        // Without resuming and sleeping between polls the script would get no time to reach its
        // end.
        running.Resume();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    inspect(running.runtime(), running.platform());
    // Makes the script's test of n198 against 0 fail, so it leaves the holding loop and reaches
    // `end`. It has to be written before Resume, while the game is still parked.
    running.Number(198) = 1;
    running.Resume();
    EXPECT_EQ(running.Join(), 0);
}

// The reference points into the live scene, so use it only inside `inspect`.
const ImageEffect& EffectOf(Runtime& runtime, int32_t image) {
    return runtime.scene.image(image)->effect;
}

TEST(EffectInstructions, EverySetupTakesItsOperandsAndSelectsItsKind) {
    struct Line {
        const char* mnemonic;
        const char* operands;
        int32_t kind;
    };
    // One line per setup instruction. Kind 10 appears twice because two instructions select it,
    // and 26 is absent because no instruction here selects it.
    const Line lines[] = {
        {"fx_zoom", ", 0, 100, 10, -1, 0, 0", 1},
        {"fx_stagger_hblinds", ", 10, 5", 2},
        {"fx_stagger_vblinds", ", 10, 5", 3},
        {"fx_wave", ", 5, 10, 1, 0, 0", 4},
        {"fx_fade", ", 0, 100, 10", 5},
        {"fx_hblinds", ", 5, 2", 6},
        {"fx_vblinds", ", 5, 2", 7},
        {"fx_wrap_scroll", ", 1, 1", 8},
        {"fx_tint", ", 4, 0xFF", 9},
        {"fx_iris", ", 0, 50, 5", 10},
        {"fx_iris_at", ", 0, 50, 5, 1, 1", 10},
        {"fx_wipe_top", ", 5", 11},
        {"fx_wipe_bottom", ", 5", 12},
        {"fx_mirror", "", 13},
        {"fx_mirror_lr", "", 14},
        {"fx_mirror_tb", "", 15},
        {"fx_slide_in_h", ", 5, 5, 5", 16},
        {"fx_slide_out_h", ", 5, 5, 5", 17},
        {"fx_slide_in_v", ", 5, 5, 5", 18},
        {"fx_slide_out_v", ", 5, 5, 5", 19},
        {"fx_mosaic", ", 1, 5, 1", 20},
        {"fx_tiles", ", 5, 5", 21},
        {"fx_comb_in_h", ", 5, 5, 5", 22},
        {"fx_comb_in_v", ", 5, 5, 5", 23},
        {"fx_comb_out_h", ", 5, 5, 5", 24},
        {"fx_comb_out_v", ", 5, 5, 5", 25},
        {"fx_blur", "", 27},
        {"fx_shake", ", 5, 3, 3", 28},
        {"fx_split_lr", ", 5", 29},
        {"fx_split_tb", ", 5", 30},
        {"fx_ragged_wipe", ", 5, 5, 5", 31},
        {"fx_clock_cw", ", 10", 32},
        {"fx_clock_ccw", ", 10", 33},
        {"fx_zoom_at", ", 0, 0, 0, 100, 10", 34},
        {"fx_rotate", ", 0, 100", 35},
    };
    std::string script;
    for (size_t i = 0; i < std::size(lines); ++i) {
        // Line i gets its own image, number i + 1, so the 35 lines use 1 to 35 and image 36 is
        // free for the fx_clear check.
        std::string n = std::to_string(i + 1);
        script += "image_new " + n + ", 0, 0, 16, 12, 0, 1\n";
        script += std::string(lines[i].mnemonic) + " " + n + lines[i].operands + "\n";
    }
    script += R"(
        image_effect_active 1, n100
        image_new 36, 0, 0, 16, 12, 0, 1
        fx_fade 36, 0, 100, 10
        fx_clear 36
        image_effect_active 36, n101
    )";
    RunAndInspect(script, [&](Runtime& runtime, HeadlessPlatform&) {
        for (size_t i = 0; i < std::size(lines); ++i) {
            const ImageRecord& image = *runtime.scene.image(static_cast<int32_t>(i + 1));
            EXPECT_EQ(image.effect.kind, lines[i].kind) << lines[i].mnemonic;
            // No image is made visible and the script runs no frame, so nothing has taken the
            // first-frame flag yet.
            EXPECT_EQ(image.effect.first_frame, 1) << lines[i].mnemonic;
            EXPECT_EQ(image.effect_active, 1) << lines[i].mnemonic;
        }
        // fx_clear removed the fade, so both the kind and the active state read into n101 are 0.
        EXPECT_EQ(EffectOf(runtime, 36).kind, 0);
        EXPECT_EQ(runtime.machine.globals.numbers[100], 1);
        EXPECT_EQ(runtime.machine.globals.numbers[101], 0);
    });
}

TEST(EffectInstructions, NumbersThatNameNoImageAreErrorFour) {
    struct Case {
        const char* line;
        const char* number;
    };
    // Numbers 3 and 7 are within the limit of 40 but were never created; 41, 99999 and −1 lie
    // outside it.
    const Case cases[] = {
        {"fx_clear 3", "3"},
        {"fx_fade 3, 0, 100, 10", "3"},
        {"fx_mirror 41", "41"},
        {"fx_rotate -1, 0, 10", "-1"},
        {"fx_zoom 99999, 0, 100, 10, -1, 0, 0", "99999"},
        {"fx_step 7", "7"},
    };
    for (const Case& c : cases) {
        TestGame game = EffectGame(std::string(c.line) + "\nend\n");
        HeadlessRun run = BuildAndRun(game);
        std::string expected =
            std::string("作成されていない番号") + c.number + "の\r\nイメージにアクセスされました";
        // The message carries the offending number in its middle, so a match also proves that the
        // right number was reported. Searching for it allows other text around it.
        EXPECT_NE(run.ErrorText().find(expected), std::string::npos)
            << c.line << ": " << run.ErrorText();
    }
}

TEST(EffectInstructions, StepNowIgnoresBothFlags) {
    RunAndInspect(R"(
        image_new 1, 0, 0, 16, 12, 0, 1
        fx_fade 1, 20, 100, 10
        fx_step 1                          ; the first-frame flag stays for the next frame
        fx_step 0                          ; the screen image without an effect: nothing
        image_new 2, 0, 0, 16, 12, 0, 1
        fx_mirror 2
        fx_step 2
        image_effect_active 2, n100        ; a standing filter finishes at its first step
        fx_step 2
    )",
                  [](Runtime& runtime, HeadlessPlatform&) {
                      // The fade started at 20 and one step of 10 was taken at once, giving 30,
                      // although the first-frame flag was and still is set.
                      EXPECT_EQ(EffectOf(runtime, 1).p[5], 30);
                      EXPECT_EQ(EffectOf(runtime, 1).first_frame, 1);
                      EXPECT_EQ(EffectOf(runtime, 0).kind, 0);
                      EXPECT_EQ(runtime.machine.globals.numbers[100], 0);
                      // The second fx_step ran with the effect already inactive; the filter keeps
                      // its kind and is not cleared.
                      EXPECT_EQ(EffectOf(runtime, 2).kind, 13);
                  });
}

// The parted halves of the splits and the strips of the ragged wipe keep moving
// outward, out of sight, when a frozen effect is stepped again.
TEST(EffectInstructions, StepNowMovesFrozenSplitsAndWipesOnward) {
    struct Case {
        const char* setup;
        int field;          // p index watched
        int32_t after_two;  // after two more steps
        int32_t kind;
    };
    // Image 1: 16 × 12 at (10, 8) on the 64 × 48 screen.
    const Case cases[] = {
        // Left half from 10 outward by 8 until below the lower bound 2 × 18 − 64 − 8 = −36:
        // frozen at −38 with the right half at 18 + 6 × 8.
        {"fx_split_lr 1, -8", 0, -54, 29},
        {"fx_split_lr 1, -8", 1, 18 + 8 * 8, 29},
        // Top half from 8 outward by 5 until below 2 × 14 − 48 − 6 = −26: frozen at −27.
        {"fx_split_tb 1, -5", 0, -37, 30},
        // Hiding from the left: frozen once 7 s − 3 > 16, at s = 3.
        {"fx_ragged_wipe 1, -3, 7, 4", 5, 5, 31},
    };
    // fx_run returns once the effect has frozen, so the two fx_step calls that follow act on an
    // inactive effect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        RunAndInspect(std::string(R"(
            image_new 1, 10, 8, 16, 12, 0, 1
            image_visible 1, 1
        )") + c.setup + R"(
            fx_run 0, 1
            fx_step 1
            fx_step 1
        )",
                      [&](Runtime& runtime, HeadlessPlatform&) {
                          EXPECT_EQ(runtime.scene.image(1)->effect_active, 0);
                          EXPECT_EQ(EffectOf(runtime, 1).kind, c.kind);
                          // The left half goes from −38 by 2 × 8 to −54, the top half from −27 by
                          // 2 × 5 to −37, and the step count s of the ragged wipe from 3 to 5.
                          EXPECT_EQ(EffectOf(runtime, 1).p[static_cast<size_t>(c.field)],
                                    c.after_two);
                      });
    }
}

// 399: how many frames it composes and how long it takes, by the headless clock
// (each frame sleeps 1 ms; the frame wait moves the clock 1 ms per poll).
TEST(EffectInstructions, RunComposesUntilNoEffectOnScreenRuns) {
    struct Case {
        const char* what;
        const char* setup;
        const char* run;
        // Without catching up, the counts add up as one frame for the first-frame flag, one per
        // step and one more at the end: 1 + 11 + 1 = 13 for the fade by 10. The fade by 50 needs 3
        // steps to pass 100, so 1 + 3 + 1 = 5.
        int frames;
        // This is (frames − 1) × frame time + 1: 13 frames of 20 ms take 12 × 20 + 1 = 241, since
        // the last frame is not followed by a full wait.
        int32_t elapsed_ms;
        // A fade that ends at 100 is cleared to 0, while one that ends at 40 freezes and keeps
        // kind 5. An effect that was never drawn also keeps its kind.
        int32_t kind_after;  // of Image 1
    };
    const Case cases[] = {
        {"nothing runs: two frames", "", "fx_run 5, 50", 2, 51, 0},
        // Frame 1 only takes the first-frame flag; 11 steps pass 100.
        {"a fade without catching up", "fx_fade 1, 0, 100, 10", "fx_run 0, 20", 13, 241, 0},
        {"a negative catch-up interval is none", "fx_fade 1, 0, 100, 10", "fx_run -5, 20", 13, 241,
         0},
        // 20 ms frames with a 5 ms catch-up interval: three extra steps a frame.
        {"a fade catching up", "fx_fade 1, 0, 100, 10", "fx_run 5, 20", 4, 61, 0},
        {"an invisible Image waits", "image_visible 1, 0\nfx_fade 1, 0, 100, 10", "fx_run 1, 10", 2,
         11, 5},
        {"a visible Image without a picture is never drawn",
         "image_new_frames 1, 0, 0, 0, 1\nimage_visible 1, 1\nfx_zoom 1, 0, 100, 10, -1, 0, 0",
         "fx_run 0, 10", 2, 11, 1},
        {"a whole-screen fade", "fx_fade 0, 0, 100, 50", "fx_run 0, 10", 5, 41, 0},
        {"a frozen end stops the run", "fx_fade 1, 0, 40, 20", "fx_run 0, 10", 5, 41, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The timer starts after the setup and is read right after fx_run, so n100 holds the time
        // of the run alone.
        std::string script = std::string(R"(
            image_new 1, 10, 8, 16, 12, 0, 1
            image_visible 1, 1
        )") + c.setup + "\ntimer_start 0\n" +
                             c.run + "\ntimer_read 0, n100\n";
        RunAndInspect(script, [&](Runtime& runtime, HeadlessPlatform& platform) {
            // Setup and holding loop must compose no frames of their own, or this count would no
            // longer be that of fx_run.
            EXPECT_EQ(platform.screen.frames(), c.frames);
            EXPECT_EQ(runtime.machine.globals.numbers[100], c.elapsed_ms);
            EXPECT_EQ(EffectOf(runtime, 1).kind, c.kind_after);
            EXPECT_EQ(EffectOf(runtime, 0).kind, 0);
        });
    }
}

TEST(EffectInstructions, AnInvisibleImageKeepsItsEffectWhereItWas) {
    RunAndInspect(R"(
        image_new 1, 0, 0, 16, 12, 0, 1
        fx_fade 1, 40, 100, 10
        fx_run 3, 10
        frame 1
    )",
                  [](Runtime& runtime, HeadlessPlatform&) {
                      // Neither fx_run nor a plain frame touches an image that was never made
                      // visible: the level stays at its start of 40 and the first-frame flag is
                      // still waiting.
                      EXPECT_EQ(EffectOf(runtime, 1).p[5], 40);
                      EXPECT_EQ(EffectOf(runtime, 1).first_frame, 1);
                      EXPECT_EQ(runtime.scene.image(1)->effect_active, 1);
                  });
}

}  // namespace
}  // namespace vornu::test
