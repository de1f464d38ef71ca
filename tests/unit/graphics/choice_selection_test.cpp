/*
 * Runs the script command for choosing a line, from its first wait to the value it returns, with
 * played pointer and key input. Each case names the input and the outcome, and RunChoice puts both
 * through one script: it sets up the window and line count during a wait, plays the input while
 * the choice is open, and reads the state back at the following frame. Besides the result, every
 * case must leave the screen and text skip cleaned up, even when there was nothing to choose.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/unit/graphics/interaction_fixture.h"

namespace vornu::test {
namespace {

// Choice window 1 at (100, 200), 200 wide, with ruby line height 4 and font size
// 16: the lines are 20 pixels apart from y = 202. The highlight is 24 high, so it
// is placed (24 - 20) / 2 = 2 pixels below the top of its line.
constexpr int32_t kLineY[] = {205, 225, 245};

struct ChoiceCase {
    const char* name;
    int32_t lines;
    int32_t cancellable;
    int32_t choice_window;
    std::function<void(InputTimeline&)> play;
    // Lines count from 1; 0 means cancelled, and -1 that no choice could be offered.
    int32_t result;
    int32_t highlight_y;  // where the highlight was left; -1: not checked
};

void RunChoice(const ChoiceCase& c) {
    SCOPED_TRACE(c.name);
    // Image 6 is shown and text skip turned on before the choice, so the zeros read afterwards are
    // the choice's doing.
    TestGame game = InteractionGame(
        "image_load 5, \"bar\", 0, 0, 3, 0\n"
        "image_load 6, \"red\", 0, 0, 0, 1\n"
        "image_visible 6, 1\n"
        "skip_button_image 6\n"
        "choice_highlight 5\n"
        "choice_window " +
        std::to_string(c.choice_window) +
        "\n"
        "text_skip 1\n"
        "wait 1\n"
        "choose n100, " +
        std::to_string(c.cancellable) +
        "\n"
        "image_get_y 5, n101\n"
        "image_get_visible 5, n102\n"
        "image_get_visible 6, n103\n"
        "get_text_skip n104\n"
        "frame 0\n"
        "end\n");
    // Starting at -1 makes the test fail if the last step never runs, since both values are
    // expected to be 0.
    int32_t window_visible = -1;
    int32_t count_after = -1;
    InputTimeline input;
    input.Then(kWait, 0, [&](Runtime& r) {
        MakeWindow(r, 1, 100, 200, 200, 100, false);
        r.text.current_window = 1;
        r.text.style.size_px = 16;
        r.text.ruby.line_height_px = 4;
        r.interaction.choice_count = c.lines;
    });
    c.play(input);
    input.Then(kFrame, 0, [&](Runtime& r) {
        window_visible = r.scene.message_windows[1]->visible;
        count_after = r.interaction.choice_count;
    });
    HeadlessRun run = input.Run(game);
    ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
    EXPECT_EQ(run.Number(100), c.result);
    if (c.highlight_y >= 0) {
        // For line n this is 202 + 20 * (n - 1) + 2, so 204, 224 or 244.
        EXPECT_EQ(run.Number(101), c.highlight_y);
    }
    EXPECT_EQ(run.Number(102), 0);  // the highlight is hidden again
    EXPECT_EQ(run.Number(103), 0);  // so is the skip button's Image
    EXPECT_EQ(run.Number(104), 0);  // and text skip is off
    EXPECT_EQ(window_visible, 0);
    EXPECT_EQ(count_after, 0);
}

TEST(ChoiceSelection, PointerAndKeysPickALine) {
    const ChoiceCase cases[] = {
        {"the pointer on the second line", 3, 0, 1,
         [](InputTimeline& in) { in.Mouse(0, 0, 150, kLineY[1]).Press(0, 20, kEnter); }, 2, 224},
        {"the decide list with nothing selected does nothing", 3, 0, 1,
         [](InputTimeline& in) {
             in.Press(0, 10, kEnter).Mouse(0, 20, 150, kLineY[2]).Press(0, 20, kEnter);
         },
         3, 244},
        {"previous from nothing is the last, next then wraps to the first", 3, 0, 1,
         [](InputTimeline& in) { in.Press(0, 10, kUp).Press(0, 20, kDown).Press(0, 20, kEnter); },
         1, 204},
        {"previous held repeats every 100 ms", 3, 0, 1,
         [](InputTimeline& in) {
             in.Key(0, 10, kUp, true).Key(0, 150, kUp, false).Press(0, 20, kEnter);
         },
         2, 224},
        {"the pointer leaving the lines unselects", 3, 0, 1,
         [](InputTimeline& in) {
             // The window ends at x = 300, so 350 is beside the line; the first Enter then has
             // nothing to decide.
             in.Mouse(0, 0, 150, kLineY[0])
                 .Mouse(0, 20, 350, kLineY[0])
                 .Press(0, 20, kEnter)
                 .Mouse(0, 20, 150, kLineY[0])
                 .Press(0, 20, kEnter);
         },
         1, 204},
        {"cancel when cancellable", 3, 1, 1, [](InputTimeline& in) { in.Press(0, 10, kEscape); }, 0,
         -1},
        {"cancel ignored otherwise", 3, 0, 1,
         [](InputTimeline& in) {
             in.Press(0, 10, kEscape).Press(0, 20, kDown).Press(0, 20, kEnter);
         },
         1, -1},
        {"no lines", 0, 1, 1, [](InputTimeline&) {}, -1, -1},
        {"a choice window that does not exist", 3, 1, 4, [](InputTimeline&) {}, -1, -1},
    };
    for (const ChoiceCase& c : cases) {
        RunChoice(c);
    }
}

}  // namespace
}  // namespace vornu::test
