#include <gtest/gtest.h>

#include <functional>

#include "graphics/formats/pixel_format.h"
#include "tests/unit/graphics/interaction_fixture.h"

namespace vornu::test {
namespace {

// The decide list ends a wait only once it is up again: a single press cannot
// end two waits.
TEST(ClickWait, EndsOnTheDecideListOnceItIsReleased) {
    TestGame game = InteractionGame(R"(
        click_wait
        set 1, n100
        click_wait
        set 2, n100
        end
    )");
    int32_t while_held = -1;
    int32_t after_release = -1;
    InputTimeline input;
    input.Key(kClickWait, 20, kEnter, true)
        .Then(kClickWait, 20, [&](Runtime& r) { while_held = r.machine.globals.numbers[100]; })
        .Key(0, 0, kEnter, false)
        .Then(kClickWait, 20, [&](Runtime& r) { after_release = r.machine.globals.numbers[100]; })
        .Press(kClickWait, 10, kEnter);
    HeadlessRun run = input.Run(game);
    ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
    EXPECT_EQ(while_held, 0);
    EXPECT_EQ(after_release, 1);
    EXPECT_EQ(run.Number(100), 2);
}

// The skip list held, or text skip on, lets every wait pass at once.
TEST(ClickWait, SkipListAndTextSkipEndEveryWaitAtOnce) {
    struct Case {
        const char* script;
        bool skip_key_held;
    };
    const Case cases[] = {
        {"click_wait\nclick_wait_clear\nclick_wait\nset 1, n100\nend\n", true},
        {"text_skip 5\nget_text_skip n101\nclick_wait\nclick_wait\nset 1, n100\n"
         "text_skip 0\nget_text_skip n102\ntext_skip 1\nend\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TestGame game = InteractionGame(c.script);
        RunOptions options;
        options.timeout = std::chrono::milliseconds(5000);
        options.prepare = [&](HeadlessPlatform& platform) {
            platform.input.SetKey(kControl, c.skip_key_held);
        };
        HeadlessRun run = BuildAndRun(game, options);
        ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.Number(100), 1);
        if (!c.skip_key_held) {
            EXPECT_EQ(run.Number(101), 1);
            EXPECT_EQ(run.Number(102), 0);
            // The menu item's check mark follows the flag.
            EXPECT_TRUE(run.runtime->text.text_skip.load());
            EXPECT_TRUE(run.runtime->menu.text_skip);
        }
    }
}

// The menu button (10, 10)-(50, 30) runs the menu, the skip button
// (60, 10)-(100, 30) turns text skip on, each only for a release inside it.
TEST(ClickWait, OnScreenButtonsCountOnlyAReleaseInside) {
    struct Case {
        const char* name;
        int32_t press_x;
        int32_t release_x;
        bool menu_runs;
        bool skip_on;  // the wait then ends without the decide list
    };
    const Case cases[] = {
        {"menu, released outside", 20, 300, false, false},
        {"menu, released inside", 20, 45, true, false},
        {"skip, released inside", 70, 70, false, true},
        {"skip, released outside", 70, 120, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game = InteractionGame(R"(
            image_load 2, "red", 0, 0, 0, 1
            image_visible 2, 1
            image_hide_with_messages 2
            menu_script "menu"
            menu_button_rect 10, 10, 40, 20
            skip_button_rect 60, 10, 40, 20
            click_wait
            image_get_visible 2, n103
            get_text_skip n104
            end
        )");
        game.AddScript("menu", R"(
            .numeric_vars 1
            .numeric_array 10
            inc n101
            image_get_visible 2, n102
            return
        )");
        InputTimeline input;
        input.Mouse(kClickWait, 10, c.press_x, 20)
            .Key(0, 10, kLeftButton, true)
            .Mouse(0, 10, c.release_x, 20)
            .Key(0, 10, kLeftButton, false);
        if (!c.skip_on) {
            input.Mouse(kClickWait, 10, 300, 300).Press(kClickWait, 10, kEnter);
        }
        HeadlessRun run = input.Run(game);
        ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
        EXPECT_EQ(run.Number(101), c.menu_runs ? 1 : 0);
        if (c.menu_runs) {
            EXPECT_EQ(run.Number(102), 0);  // hidden with the messages while the menu ran
        }
        EXPECT_EQ(run.Number(103), 1);
        EXPECT_EQ(run.Number(104), c.skip_on ? 1 : 0);
        EXPECT_EQ(run.runtime->menu.text_skip, c.skip_on);
    }
}

// A region's script runs to its end inside the wait, which then goes on; the
// pressed Image shows while the button is down inside; a cleared region and
// numbers outside 0 to 9 do nothing.
TEST(ClickWait, ClickRegionsRunTheirScriptsAndTheWaitGoesOn) {
    TestGame game = InteractionGame(R"(
        image_load 5, "blue", 200, 200, 0, 1
        region_set 3, "region", -1, 100, 100, 50, 50
        region_set 4, "", -1, 300, 300, 10, 10      ; no name: inactive
        region_name 4, "other"
        region_rect 4, 200, 200, 20, 20
        region_image 4, 5
        region_set 10, "other", -1, 0, 0, 640, 480  ; names nothing
        region_clear -1
        region_name 99, "other"
        click_wait
        set 1, n100
        region_clear 3
        click_wait
        end
    )");
    game.AddScript("region", ".numeric_vars 1\n.numeric_array 10\ninc n102\nreturn\n");
    game.AddScript("other", ".numeric_vars 1\n.numeric_array 10\ninc n103\nreturn\n");
    int32_t waiting_after_region = -1;
    uint32_t pressed_pixel = 0;
    uint32_t released_pixel = 0;
    uint32_t blue = 0;
    InputTimeline input;
    input.Mouse(kClickWait, 10, 120, 120)
        .Press(0, 10, kLeftButton)
        .Then(kClickWait, 10,
              [&](Runtime& r) { waiting_after_region = r.machine.globals.numbers[100]; })
        .Mouse(0, 0, 205, 205)
        .Key(0, 10, kLeftButton, true)
        .Then(0, 10,
              [&](Runtime& r) {
                  pressed_pixel = r.display.back_buffer.Get(205, 205);
                  blue = ColorToPixel(r.display.format, kBlue);
              })
        .Key(0, 0, kLeftButton, false)
        .Then(kClickWait, 10,
              [&](Runtime& r) { released_pixel = r.display.back_buffer.Get(205, 205); })
        .Press(kClickWait, 10, kEnter)
        // The cleared region: the press is an ordinary decide click.
        .Mouse(kClickWait, 10, 120, 120)
        .Press(kClickWait, 10, kLeftButton);
    HeadlessRun run = input.Run(game);
    ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
    EXPECT_EQ(waiting_after_region, 0);
    EXPECT_EQ(run.Number(102), 1);
    EXPECT_EQ(run.Number(103), 1);
    EXPECT_EQ(pressed_pixel, blue);
    EXPECT_NE(released_pixel, blue);  // Image 5 itself is not visible
}

// Without a menu script the cancel list hides the windows and the flagged
// Images; the scene, 160 pixels wider than the screen, is dragged left by 50,
// then as far as it goes; cancel again brings everything back.
TEST(ClickWait, HideModeDragsTheSceneWithinItsRange) {
    TestGame game = InteractionGame(R"(
        image_load 1, "red", 0, 0, 0, 1
        image_visible 1, 1
        image_hide_with_messages 1
        drag_range 800, 400
        wait 1
        click_wait
        get_scroll_x n100
        get_scroll_y n101
        image_get_visible 1, n102
        end
    )");
    int32_t window_hidden = -1;
    int32_t image_hidden = -1;
    int32_t scroll_after_50 = -1;
    int32_t scroll_at_end = -1;
    int32_t window_back = -1;
    auto scroll = [](Runtime& r) { return r.scene.scroll_x; };
    InputTimeline input;
    input.Then(kWait, 0, [](Runtime& r) { MakeWindow(r, 1, 0, 300, 640, 180, true); })
        .Press(kClickWait, 10, kEscape)
        .Then(kClickWait, 20,
              [&](Runtime& r) {
                  window_hidden = r.scene.message_windows[1]->visible;
                  image_hidden = r.scene.images[1]->visible;
              })
        .Mouse(0, 0, 300, 200)
        .Key(0, 10, kLeftButton, true)
        .Mouse(0, 10, 280, 190)
        .Mouse(0, 10, 250, 180)
        .Then(0, 10, [&](Runtime& r) { scroll_after_50 = scroll(r); })
        .Mouse(0, 10, 0, 180)
        .Then(0, 10, [&](Runtime& r) { scroll_at_end = scroll(r); })
        .Key(0, 10, kLeftButton, false)
        .Press(0, 10, kEscape)
        .Then(kClickWait, 20,
              [&](Runtime& r) { window_back = r.scene.message_windows[1]->visible; })
        .Press(kClickWait, 10, kEnter);
    HeadlessRun run = input.Run(game);
    ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
    EXPECT_EQ(window_hidden, 0);
    EXPECT_EQ(image_hidden, 0);
    EXPECT_EQ(scroll_after_50, 50);
    EXPECT_EQ(scroll_at_end, 160);
    EXPECT_EQ(window_back, 1);
    EXPECT_EQ(run.Number(100), 160);
    EXPECT_EQ(run.Number(101), 0);  // the scene is not taller than the screen
    EXPECT_EQ(run.Number(102), 1);
}

// The cursor's frames swing at the current window's bottom-right corner and
// are drawn by the refreshes; without a current window it stays where it was,
// and a list number outside the table gives it no frames at all.
TEST(ClickWait, CursorSitsAtTheCurrentWindowsCorner) {
    struct Case {
        const char* name;
        int32_t list;
        bool with_window;
        int32_t x, y;  // the cursor's position during the wait
        bool drawn;
    };
    const Case cases[] = {
        {"window", 1, true, 284, 284, true},
        {"no current window", 1, false, 0, 0, true},
        {"list outside the table", 99, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game = InteractionGame(
            "glist_new 1\nglist_add 1, \"blue\"\nglist_add 1, \"red\"\n"
            "clickwait_frames " +
            std::to_string(c.list) + "\nwait 1\nclick_wait\nclick_wait_clear\nwait 1\nend\n");
        int32_t x = -1;
        int32_t y = -1;
        int32_t animating = -1;
        uint32_t pixel = 0;
        uint32_t red = 0;
        int32_t cleared_visible = -1;
        int32_t cleared_cursor_y = -1;
        InputTimeline input;
        input
            .Then(kWait, 0,
                  [&](Runtime& r) {
                      if (c.with_window) {
                          MakeWindow(r, 1, 100, 200, 200, 100, true);
                          r.text.current_window = 1;
                          r.text.ruby.line_height_px = 6;
                      }
                  })
            .Then(kClickWait, 60,
                  [&](Runtime& r) {
                      const ImageRecord& cursor = *r.scene.message_windows[0];
                      x = cursor.x;
                      y = cursor.y;
                      animating = cursor.animating;
                      pixel = r.display.back_buffer.Get(x + 5, y + 5);
                      red = ColorToPixel(r.display.format, kRed);
                  })
            .Press(kClickWait, 0, kEnter)
            .Press(kClickWaitClear, 10, kEnter)
            .Then(kWait, 0, [&](Runtime& r) {
                if (c.with_window) {
                    cleared_visible = r.scene.message_windows[1]->visible;
                    cleared_cursor_y = r.text.cursor_y;
                }
            });
        HeadlessRun run = input.Run(game);
        ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(animating, c.drawn ? 1 : 0);
        // 60 ms in, one refresh has stepped the cursor from its first entry to its
        // second and drawn it.
        EXPECT_EQ(pixel, c.drawn ? red : 0u);
        if (c.with_window) {
            // 908 cleared the page after its wait.
            EXPECT_EQ(cleared_visible, 0);
            EXPECT_EQ(cleared_cursor_y, 6);
        }
    }
}

// A menu script that drops its callers has nothing to return to: it carries on
// as the game's script.
TEST(ClickWait, AMenuScriptThatDropsItsCallersTakesOver) {
    TestGame game = InteractionGame("menu_script \"menu\"\nclick_wait\nset 1, n100\nend\n");
    game.AddScript("menu", R"(
        .numeric_vars 1
        .numeric_array 10
        drop_callers
        set 7, n101
        end
    )");
    InputTimeline input;
    input.Press(kClickWait, 10, kEscape);
    HeadlessRun run = input.Run(game);
    ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.Number(101), 7);
    EXPECT_EQ(run.Number(100), 0);
}

// The window thread can park the script thread in every loop of the waits: the
// close box, which pauses the game to ask, ends each of these for good.
TEST(ClickWait, EveryWaitLoopAnswersAPauseRequest) {
    struct Case {
        const char* name;
        const char* script;
        std::function<void(InputTimeline&)> play;
    };
    const Case cases[] = {
        {"click wait", "click_wait\nend\n", [](InputTimeline&) {}},
        {"decide list held", "click_wait\nend\n",
         [](InputTimeline& in) { in.Key(kClickWait, 10, kEnter, true); }},
        {"button held", "menu_button_rect 0, 0, 50, 50\nclick_wait\nend\n",
         [](InputTimeline& in) { in.Mouse(kClickWait, 10, 10, 10).Key(0, 10, kLeftButton, true); }},
        {"hide mode", "drag_range 700, 480\nclick_wait\nend\n",
         [](InputTimeline& in) {
             in.Press(kClickWait, 10, kEscape).Mouse(0, 10, 10, 10).Key(0, 10, kLeftButton, true);
         }},
        {"choice", "choice_window 1\nwait 1\nchoose n100, 0\nend\n",
         [](InputTimeline& in) {
             in.Then(kWait, 0, [](Runtime& r) {
                 MakeWindow(r, 1, 0, 0, 100, 100, false);
                 r.interaction.choice_count = 2;
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game = InteractionGame(c.script);
        InputTimeline input;
        c.play(input);
        RunOptions options;
        options.timeout = std::chrono::milliseconds(300);
        HeadlessRun run = input.Run(game, options);
        EXPECT_TRUE(run.timed_out);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.boxes().size(), 1u);  // the exit confirmation
        EXPECT_FALSE(run.runtime->error.raised) << run.ErrorText();
    }
}

}  // namespace
}  // namespace vornu::test
