// The message-window instructions of group 8, the text settings, and their
// runtime errors.
#include <gtest/gtest.h>

#include <string>

#include "graphics/text_drawing.h"
#include "platform/portable/cp932.h"
#include "tests/support/script_runtime.h"
#include "tests/support/test_game.h"
#include "tests/unit/graphics/pixel_test_support.h"

namespace vornu::test {
namespace {

// One script goes through the window instructions in sequence, and the state is examined only at
// the end. Window 1 is replaced, written to and moved, window 2 is selected but never written to,
// and window 3 is created and deleted.
TEST(MessageWindows, CreateReplaceMoveSelectAndDelete) {
    ScriptRuntime game;  // windows 1 to 5
    ASSERT_TRUE(game.Run(R"(
        msgwin_new 2, 30, 40, 0, 7      ; a width below 1 becomes 1
        msgwin_new 1, 1, 1, 50, 20
        msgwin_new 1, 10, 20, 64, 32    ; replaced
        msgwin_new 3, 5, 5, 8, 8
        msgwin_new 3, 6, 6, -1, 8       ; a negative size creates nothing
        ruby_height 4
        msgwin_select 1
        text "x"
        msgwin_x 5, 0
        msgwin_y -3, 1
        msgwin_select 2
        msgwin_delete 3
        msgwin_delete 0                 ; the click-wait cursor stays
        msgwin_delete 9
        msg_speed 2
        get_msg_speed n100
        msg_ignore 77
        end
    )"));
    // No error here also means that a negative size and the deletion of windows 0 and 9 are
    // quietly ignored.
    ASSERT_EQ(game.ErrorText(), "");
    const PixelFormat& format = game.format();
    ImageRecord* one = game.window(1);
    ASSERT_NE(one, nullptr);
    // A second argument of 0 moves by the given amount, 10 + 5 = 15, while 1 sets the position
    // itself, which is why y is -3 and not 17.
    EXPECT_EQ(one->x, 15);
    EXPECT_EQ(one->y, -3);
    EXPECT_EQ(one->layer, 1);
    EXPECT_EQ(one->fixed, 1);
    EXPECT_EQ(one->visible, 1);  // shown by its text, and no page clear since
    ASSERT_NE(one->current_bitmap(), nullptr);
    EXPECT_EQ(one->current_bitmap()->width, 64);
    EXPECT_EQ(one->current_bitmap()->height, 32);

    ImageRecord* two = game.window(2);
    ASSERT_NE(two, nullptr);
    // Selecting a window does not show it; window 1 became visible only through its text.
    EXPECT_EQ(two->visible, 0);
    EXPECT_EQ(two->current_bitmap()->width, 1);
    EXPECT_EQ(two->current_bitmap()->height, 7);
    for (uint32_t pixel : AllPixels(two->current_bitmap()->surface)) {
        EXPECT_EQ(pixel, format.transparent_pixel);
    }
    EXPECT_EQ(game.window(3), nullptr);
    EXPECT_NE(game.window(0), nullptr);

    const TextState& text = game.runtime->text;
    EXPECT_EQ(text.current_window, 2);
    EXPECT_EQ(text.cursor_x, 0);  // 805 clears the page
    // A cleared page starts one ruby line down, and ruby_height is 4.
    EXPECT_EQ(text.cursor_y, 4);
    EXPECT_TRUE(text.newline_pending);
    EXPECT_EQ(game.Number(100), 2);
    EXPECT_EQ(text.stored_827, 77);
}

// Gives every setting a value of its own, so that one applied to the wrong field changes the
// pixels. The expected page is drawn directly with the same values and compared whole.
TEST(MessageWindows, TextSettingsReachTheCharacters) {
    ScriptRuntime game;
    ASSERT_TRUE(game.Run(R"(
        msgwin_new 1, 0, 0, 80, 60
        msgwin_select 1
        font_size 20
        text_colour 0x00FF00
        shadow_colour 0xFF0000
        font_face 1
        ruby_height 12
        ruby_size 10
        ruby_colour 0x0000FF
        ruby_shadow 0x00FFFF
        msg_cursor 4, 20
        text "字" { ruby 1, "じ" } { text_colour_now 0xFFFFFF }"あ" { no_newline }
        end
    )"));
    ASSERT_EQ(game.ErrorText(), "");
    FontEngine engine;
    Bitmap expected = SolidBitmap(game.format(), 80, 60, game.format().transparent_pixel);
    // The values follow the script's font_size, text_colour, shadow_colour and font_face; the ruby
    // style below likewise takes height, size, colour and shadow in that order.
    MessageStyle style{20, 0x00FF00, 0xFF0000, 1};
    DrawMessageChar(engine, game.format(), expected, 4, 20, Cp932Literal("字"), style);
    RubyStyle ruby{12, 10, 0x0000FF, 0x00FFFF};
    // One over one of 20: all of it, centred: 24 − 20 + (20 − 12 + 1) / 2.
    DrawRubyChar(engine, game.format(), expected, 8, 8, Cp932Literal("じ"), ruby);
    // The colour changes between the two characters, so only the second is white. It stands at 4 +
    // 20 = 24, which also shows that the ruby did not move the cursor.
    style.colour = 0xFFFFFF;
    DrawMessageChar(engine, game.format(), expected, 24, 20, Cp932Literal("あ"), style);
    EXPECT_EQ(AllPixels(game.window(1)->current_bitmap()->surface), AllPixels(expected.surface));
}

// Before any window is chosen, both the current and the choice window are -1:
// that names no window, so 901 is not the choice window's and takes effect.
TEST(MessageWindows, TheTextSizeIsSetBeforeAnyWindowIsChosen) {
    ScriptRuntime game;
    ASSERT_TRUE(game.Run(R"(
        text_size 24
        end
    )"));
    ASSERT_EQ(game.ErrorText(), "");
    EXPECT_EQ(game.runtime->text.style.size_px, 24);
}

// The captured picture has to contain the image at (10, 10) but not the message window, although
// that is visible and has text when the capture runs.
TEST(MessageWindows, CaptureTakesTheImagesIntoTheScreenImage) {
    ScriptRuntime game;
    ASSERT_TRUE(game.Run(R"(
        image_new 1, 10, 10, 4, 4, 0, 1
        pic_fill 0, 1, 0, 0, 4, 4, 0x0000FF
        image_visible 1, 1
        msgwin_new 1, 0, 0, 20, 20
        msgwin_select 1
        text "a"
        capture_scene
        end
    )"));
    ASSERT_EQ(game.ErrorText(), "");
    const Surface& scene = game.runtime->scene.images[0]->current_bitmap()->surface;
    EXPECT_EQ(scene.Get(11, 11), ColorToPixel(game.format(), 0x0000FF));
    EXPECT_EQ(scene.Get(9, 9), 0u);
    // No message window in the captured scene.
    for (int32_t y = 0; y < 20; ++y) {
        // Stops at column 10, where the image begins, so in these columns anything other than 0
        // could only have come from the window.
        for (int32_t x = 0; x < 10; ++x) {
            ASSERT_EQ(scene.Get(x, y), 0u) << x << ", " << y;
        }
    }
}

// Runs a complete game instead of a fragment, so the speed comes from the game's settings. The
// script reads it back and writes it as a character, which ties the number on the page to the
// setting.
TEST(MessageWindows, AGameWritesAtThePlayersSpeedAndTheNextFrameShowsTheText) {
    TestGame game;
    game.config.screen_width = 64;
    game.config.screen_height = 48;
    game.settings.fullscreen = 1;
    game.settings.message_speed = 2;
    game.AddScript("start", R"(
        get_msg_speed n100
        msgwin_new 1, 8, 8, 48, 32
        ruby_height 6
        msgwin_select 1
        text "字" { ruby 1, "じ" } { put_number n100 } "\r\n" { put_at }
        msg_speed 0
        text "a"
        frame 0
        end
    )");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
    EXPECT_EQ(run.Number(100), 2);
    // A refresh after the two paced characters (neither the line break at this
    // speed nor 910's at sign refreshes), then the frame.
    EXPECT_EQ(run.platform->screen.frames(), 3);
    Surface frame = run.platform->screen.LastFrame();
    PixelFormat format = PixelFormat::ForDepth(32, game.config.transparent_colour);
    int white = 0;
    for (int32_t y = 0; y < frame.height; ++y) {
        for (int32_t x = 0; x < frame.width; ++x) {
            // The window covers x from 8 to 55 and y from 8 to 39. White pixels may appear only
            // there, and every other pixel on the screen has to be 0.
            bool inside = x >= 8 && y >= 8 && x < 56 && y < 40;
            if (frame.Get(x, y) == ColorToPixel(format, 0xFFFFFF)) {
                ++white;
                EXPECT_TRUE(inside) << x << ", " << y;
            } else {
                EXPECT_EQ(frame.Get(x, y), 0u) << x << ", " << y;
            }
        }
    }
    // Makes sure that text really reached the frame; an all-black frame would satisfy the loop
    // above.
    EXPECT_GT(white, 60);
}

TEST(MessageWindows, RuntimeErrors) {
    struct Case {
        std::string body;
        std::string message;  // UTF-8, part of the error text
    };
    // Windows 1 to 5 can be created, so 0 and 6 lie just outside on either side. -1 is the current
    // window before one is selected. Deleting the selected window leaves its number current, which
    // is why those messages name 1.
    const Case cases[] = {
        {"msgwin_new 0, 0, 0, 8, 8", "作成できる範囲を超えた番号0の\r\nメッセージウィンドウを"},
        {"msgwin_new 6, 0, 0, 8, 8", "作成できる範囲を超えた番号6の\r\nメッセージウィンドウを"},
        {"msgwin_x 3, 1", "作成されていない番号-1の\r\nメッセージウィンドウ"},
        {"msgwin_select 4", "作成されていない番号4の\r\nメッセージウィンドウ"},
        {"msgwin_new 1, 0, 0, 8, 8\nmsgwin_select 1\nmsgwin_delete 1\nmsgwin_y 3, 0",
         "作成されていない番号1の\r\nメッセージウィンドウ"},
        {"msg_clear", "作成されていない番号-1の\r\nメッセージウィンドウ"},
        {"text \"a\"",
         "アクセスできない番号-1の\r\nメッセージウィンドウに\r\nメッセージを書き込もう"},
        {"msgwin_new 1, 0, 0, 8, 8\nmsgwin_select 1\nmsgwin_delete 1\ntext \"a\"",
         "アクセスできない番号1の\r\nメッセージウィンドウに"},
    };
    for (const Case& c : cases) {
        // A new runtime for each case, so that neither an earlier error nor an earlier window
        // influences the next one.
        ScriptRuntime game;
        // Run returns true even when the script raises a runtime error, so the error text has to
        // be examined separately.
        ASSERT_TRUE(game.Run(c.body + "\nset 1, n100\nend"));
        EXPECT_NE(game.ErrorText().find(c.message), std::string::npos) << c.body << "\n"
                                                                       << game.ErrorText();
        // The set after the failing instruction must not run: an error stops the script where it
        // occurs.
        EXPECT_EQ(game.Number(100), 0) << c.body;
    }
}

TEST(MessageWindows, TextRunningPastTheInstructionsIsARuntimeError) {
    ScriptRuntime game;
    // 900 and "ab" with no end: the code ends inside the text, so the run's stop
    // (at the last two bytes) is never an instruction's start.
    ASSERT_TRUE(game.Run("msgwin_new 1, 0, 0, 8, 8\nmsgwin_select 1\n.bytes 84 03 9E 9D"));
    // The message has to name the script in which the code ran out.
    EXPECT_NE(game.ErrorText().find("test.BIN"), std::string::npos) << game.ErrorText();
}

}  // namespace
}  // namespace vornu::test
