// How fast text comes out: refreshes and time on the headless clock, which moves
// only when the script thread sleeps.
#include <gtest/gtest.h>

#include <string>

#include "graphics/bitmap_operations.h"
#include "graphics/formats/pixel_format.h"
#include "tests/support/script_runtime.h"

namespace vornu::test {
namespace {

constexpr int kSkipKey = 0x11;  // in key list 7

// Measures scripts by the frames presented and the milliseconds that pass on the headless clock,
// so the limits do not depend on how fast the machine runs. The constructor puts the skip key into
// key list 7, without which pressing it would have no effect on the text.
class MessagePacing : public testing::Test {
protected:
    MessagePacing() { KeyListSet(game_.runtime->settings.key_lists[7], kSkipKey, true); }

    struct Outcome {
        int refreshes;
        uint32_t elapsed_ms;
    };

    // Returns differences rather than totals, because the runtime, its clock and its frame count
    // go on from case to case. It uses EXPECT since gtest's ASSERT macros can only be used in
    // functions that return void.
    Outcome Run(const std::string& body) {
        int frames = game_.platform->screen.frames();
        uint32_t start = game_.platform->clock.Ticks();
        EXPECT_TRUE(game_.Run("msgwin_new 1, 0, 0, 100, 40\nmsgwin_select 1\n" + body + "\nend"));
        EXPECT_EQ(game_.ErrorText(), "");
        return {game_.platform->screen.frames() - frames, game_.platform->clock.Ticks() - start};
    }

    ScriptRuntime game_;
};

// The lower limit is the pause itself, characters times 50 or 100 ms. The upper one adds two
// milliseconds for each refresh: five characters at speed 2 give 250 to 260. A line break at speed
// 1 counts as one more refresh, so two characters and a break make three.
TEST_F(MessagePacing, SpeedsKeyListSevenAndTextSkip) {
    struct Case {
        const char* name;
        int speed;
        bool skip_key;
        bool text_skip;
        std::string text;
        int refreshes;
        uint32_t min_ms;
        uint32_t max_ms;  // the idle throttle and the refresh sleep a millisecond each
    };
    // An empty text marks the choice window case; the loop puts real characters in its place. The
    // doubled backslashes hand the script its own \r\n escape rather than a raw line break.
    const Case cases[] = {
        {"fastest: no refresh, no time", 0, false, false, "あいうえお", 0, 0, 0},
        {"fast: a refresh a character", 1, false, false, "あいうえお", 5, 0, 10},
        {"normal: 50 ms a character", 2, false, false, "あいうえお", 5, 250, 260},
        {"slow: 100 ms a character", 3, false, false, "あいうえお", 5, 500, 510},
        {"slow with key list 7 down: at once", 3, true, false, "あいうえお", 0, 0, 0},
        {"slow with text skip: at once", 3, false, true, "あいうえお", 0, 0, 5},
        {"fast: a line break refreshes too", 1, false, false, "あ\\r\\nい", 3, 0, 6},
        {"fast, key list 7 held: no refresh at the line break", 1, true, false, "あ\\r\\nい", 0, 0,
         0},
        {"slow: one-byte characters alike", 3, false, false, "ab", 2, 200, 204},
        {"slow in the choice window: no pacing", 3, false, false, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Key, text skip and held state are all set anew for each case, or a key pressed in one
        // would still speed up the next.
        game_.platform->input.SetKey(kSkipKey, c.skip_key);
        game_.runtime->text.text_skip = c.text_skip;
        game_.runtime->input.held.ClearAll();
        std::string text = c.text.empty() ? "あいう" : c.text;
        game_.runtime->interaction.choice_window = c.text.empty() ? 1 : -1;
        Outcome outcome = Run("msg_speed " + std::to_string(c.speed) + "\ntext \"" + text + "\"");
        EXPECT_EQ(outcome.refreshes, c.refreshes);
        EXPECT_GE(outcome.elapsed_ms, c.min_ms);
        EXPECT_LE(outcome.elapsed_ms, c.max_ms);
    }
}

// Speed 2 with 5 units lasts 2 × 5 × 10 = 100 ms. A factor of 0 or below gives no pause at all,
// rather than a huge unsigned one.
TEST_F(MessagePacing, PausesLastUnitsTimesTheSpeedTimesTen) {
    struct Case {
        const char* name;
        std::string body;
        uint32_t min_ms;
        uint32_t max_ms;
    };
    const Case cases[] = {
        {"speed 2, 5 units", "msg_speed 2\ntext_pause 5", 100, 101},
        {"speed 3, 4 units", "msg_speed 3\ntext_pause 4", 120, 121},
        {"speed 0", "msg_speed 0\ntext_pause 5", 0, 0},
        {"negative units", "msg_speed 3\ntext_pause -5", 0, 0},
        // Writing polls key list 7; while it stays held the pause is skipped.
        {"key list 7 held", "msg_speed 2\ntext \"a\"\ntext_pause 50", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trailing space matters: "text " matches the text instruction but not text_pause, so
        // the key is down only in the last case, whose pause would otherwise last 1000 ms.
        game_.platform->input.SetKey(kSkipKey, c.body.find("text ") != std::string::npos);
        Outcome outcome = Run(c.body);
        EXPECT_GE(outcome.elapsed_ms, c.min_ms);
        EXPECT_LE(outcome.elapsed_ms, c.max_ms);
    }
    game_.runtime->interaction.choice_window = 1;
    EXPECT_EQ(Run("msg_speed 3\ntext_pause 5").elapsed_ms, 0u);
}

TEST_F(MessagePacing, ARefreshShowsTheSceneAndTheWindowsButNotTheClickWaitCursor) {
    Runtime& runtime = *game_.runtime;
    const PixelFormat& format = game_.format();
    // A click-wait cursor with a picture in the top-left corner, under the window.
    auto list = std::make_unique<GraphicList>();
    auto cursor_picture = std::make_shared<Bitmap>();
    CreateBitmap(*cursor_picture, format, 8, 8, false);
    FillBitmap(*cursor_picture, format, 0, 0, -1, -1, 0x0000FF);
    list->entries.push_back(cursor_picture);
    runtime.scene.graphic_lists[1] = std::move(list);
    ImageRecord& cursor = *runtime.scene.message_windows[0];
    cursor.frames_list = 1;
    cursor.SetFrameBitmap(cursor_picture);
    // A scene in the screen image.
    FillBitmap(*runtime.scene.images[0]->current_bitmap(), format, 0, 0, -1, -1, 0x00FF00);

    // The window moves three pixels to the right, which uncovers the columns at the left edge. At
    // speed 1 the single character causes the one refresh that is examined.
    Outcome outcome = Run("msgwin_x 3, 1\nmsg_speed 1\ntext \"字\"");
    ASSERT_EQ(outcome.refreshes, 1);
    Surface frame = game_.platform->screen.LastFrame();
    const Surface& page = game_.window(1)->current_bitmap()->surface;
    int lit = 0;
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 100; ++x) {
            uint32_t pixel = page.Get(x, y);
            bool text = pixel != format.transparent_pixel;
            lit += text;
            // Transparent page pixels let the scene through, and page column x appears at screen
            // column x + 3.
            ASSERT_EQ(frame.Get(x + 3, y), text ? pixel : ColorToPixel(format, 0x00FF00))
                << x << ", " << y;
        }
    }
    // Without this the loop above would also pass for an empty page.
    EXPECT_GT(lit, 20);
    // This corner lies left of the moved window and under the cursor's 8 × 8 picture, so the
    // scene's colour here means that the cursor was not drawn.
    EXPECT_EQ(frame.Get(0, 0), ColorToPixel(format, 0x00FF00));
}

}  // namespace
}  // namespace vornu::test
