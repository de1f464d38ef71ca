// Where the text instructions put characters: the cursor after a script, and the
// window's pixels against the same characters drawn directly at the expected
// places, so that nothing here depends on the shapes of the glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/bitmap_operations.h"
#include "graphics/ruby_layout.h"
#include "graphics/text_drawing.h"
#include "platform/portable/cp932.h"
#include "script/instruction_handlers.h"
#include "tests/support/script_runtime.h"
#include "tests/unit/graphics/pixel_test_support.h"

namespace vornu::test {
namespace {

// These two repeat the size that kPrelude passes to msgwin_new. If they differ, the expected page
// and the real one have different pixel counts and no comparison can match.
constexpr int32_t kWindowWidth = 200;
constexpr int32_t kWindowHeight = 120;
// Has to equal the ruby_height of kPrelude, since the expected ruby is drawn with it.
constexpr int32_t kRubyLine = 10;

// A fresh window, font size 16, ruby line height 10, the page cleared.
const std::string kPrelude = R"(
    msgwin_new 1, 0, 0, 200, 120
    font_size 16
    ruby_height 10
    msgwin_select 1
)";

// One expected character with its top-left drawing position. The default size is the font_size of
// kPrelude, so only characters written after a text_size need to name one.
struct Placed {
    int32_t x;
    int32_t y;
    std::string character;  // UTF-8
    int32_t size = 16;
};

struct Point {
    int32_t x;
    int32_t y;
    bool operator==(const Point&) const = default;
};

// Lets a failed cursor comparison print coordinates instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Point& point) {
    return out << "(" << point.x << ", " << point.y << ")";
}

// Runs script fragments in a real runtime and builds the page they should leave with a font engine
// of its own. The runtime lives as long as one test, so state set directly on it, such as
// text_skip or choice_window, carries over from one Run to the next.
class MessageLayout : public testing::Test {
protected:
    // The prelude comes first each time, so every body starts with a new window 1, size 16 and the
    // cursor at (0, 10), even when one test runs several bodies.
    bool Run(const std::string& body) { return game_.Run(kPrelude + body + "\nend\n"); }

    Point cursor() const { return {game_.runtime->text.cursor_x, game_.runtime->text.cursor_y}; }

    const Surface& page() const { return game_.window(1)->current_bitmap()->surface; }

    Bitmap Blank() const {
        return SolidBitmap(game_.format(), kWindowWidth, kWindowHeight,
                           game_.format().transparent_pixel);
    }

    // The page that drawing these characters at these places gives.
    Bitmap Expected(const std::vector<Placed>& characters) {
        // Starts from a page of transparent pixels, as a new window has, so a stray pixel anywhere
        // in the window fails the comparison as surely as a missing character.
        Bitmap bitmap = Blank();
        for (const Placed& placed : characters) {
            MessageStyle style;
            style.size_px = placed.size;
            DrawMessageChar(engine_, game_.format(), bitmap, placed.x, placed.y,
                            Cp932Literal(placed.character), style);
        }
        return bitmap;
    }

    ScriptRuntime game_;
    FontEngine engine_;
};

// Each case checks the cursor, the whole page and the window's visibility, since a wrong advance
// after the last character would show only in the cursor.
TEST_F(MessageLayout, AdvancesBreaksLinesAndKeepsTheTallestSizeOfALine) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<Placed> characters;
        Point cursor;
    };
    // A line break moves down by the line's tallest size plus the ruby line: 16 + 10 takes y from
    // 10 to 36, 62 and 88. With a character of 24 in the line the step is 34, so 10 becomes 44.
    // Going back to 16 by text_size does not shrink it, hence 78 and 112 in the carriage return
    // case.
    const Case cases[] = {
        {"half a size after one byte, a size after two",
         R"(text "AB字" { no_newline })",
         {{0, 10, "A"}, {8, 10, "B"}, {16, 10, "字"}},
         {32, 10}},
        {"a text ends its line",
         R"(text "AB字")",
         {{0, 10, "A"}, {8, 10, "B"}, {16, 10, "字"}},
         {0, 36}},
        {"three lines by carriage returns",
         R"(text "一\r\n二\r\n三")",
         {{0, 10, "一"}, {0, 36, "二"}, {0, 62, "三"}},
         {0, 88}},
        {"three lines by three texts",
         R"(
            text "一"
            text "二"
            text "三")",
         {{0, 10, "一"}, {0, 36, "二"}, {0, 62, "三"}},
         {0, 88}},
        {"905 keeps the line open for the next text only",
         R"(
            text "あ" { no_newline }
            text "い"
            text "う")",
         {{0, 10, "あ"}, {16, 10, "い"}, {0, 36, "う"}},
         {0, 62}},
        {"a size raised mid-line lowers the next line",
         R"(
            text "あ" { text_size 24 } "い"
            text "う")",
         {{0, 10, "あ"}, {16, 10, "い", 24}, {0, 44, "う", 24}},
         {0, 78}},
        {"a carriage return keeps the line height",
         R"(text "あ" { text_size 24 } "い" { text_size 16 } "\r\nう\r\nえ")",
         {{0, 10, "あ"}, {16, 10, "い", 24}, {0, 44, "う"}, {0, 78, "え"}},
         {0, 112}},
        {"an embedded block runs and the text goes on",
         R"(text "a" { msg_cursor 50, 50 } "b")",
         {{0, 10, "a"}, {50, 50, "b"}},
         {0, 76}},
        {"910 writes the at sign",
         R"(text "a" { put_at } "b")",
         {{0, 10, "a"}, {8, 10, "@"}, {16, 10, "b"}},
         {0, 36}},
        {"906 with 0 or less writes nothing",
         R"(
            put_number 0
            put_number -7)",
         {},
         {0, 10}},
        {"906 with 120 writes 1, 2 and 0 and breaks no line",
         R"(put_number 120)",
         {{0, 10, "1"}, {8, 10, "2"}, {16, 10, "0"}},
         {24, 10}},
        {"907 writes one- and two-byte characters",
         R"(put_string "a字")",
         {{0, 10, "a"}, {8, 10, "字"}},
         {24, 10}},
        {"907 stops at a lead byte that ends its string",
         R"(put_string "a\x82")",
         {{0, 10, "a"}},
         {8, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Run(c.body));
        ASSERT_EQ(game_.ErrorText(), "");
        EXPECT_EQ(cursor(), c.cursor);
        EXPECT_EQ(AllPixels(page()), AllPixels(Expected(c.characters).surface));
        // Only the text instruction shows the window. The bodies that just use put_number or
        // put_string do not contain the word, and their window stays hidden although characters
        // are drawn on it.
        EXPECT_EQ(game_.window(1)->visible, c.body.find("text") != std::string::npos ? 1 : 0);
    }
}

TEST_F(MessageLayout, ALeadByteBeforeTheEndOfATextDrawsNothingAndReadsNoFurther) {
    // 900 with the complemented bytes "A", 0x82, 0: the 0 ends the text, and the
    // instruction after it runs.
    ASSERT_TRUE(Run(R"(
        .bytes 84 03 BE 7D FF
        set 7, n100)"));
    ASSERT_EQ(game_.ErrorText(), "");
    // The 7 proves that reading resumed right after the terminating 0: had the lead byte taken the
    // 0 as its second half, the set would have been swallowed as text.
    EXPECT_EQ(game_.Number(100), 7);
    EXPECT_EQ(cursor(), (Point{0, 36}));
    EXPECT_EQ(AllPixels(page()), AllPixels(Expected({{0, 10, "A"}}).surface));
}

// The same clear is tried as the last thing in a text and with a character after it. In the first
// case the page is left hidden, blank and at its first line; in the second the new character
// starts at (0, 10) and the text ends with its usual line break.
TEST_F(MessageLayout, AClickWaitWithPageClearEndsTheTextOrStartsANewPage) {
    game_.runtime->text.text_skip = true;  // the click waits end at once
    ASSERT_TRUE(Run(R"(text "あ" { click_wait_clear })"));
    ASSERT_EQ(game_.ErrorText(), "");
    EXPECT_EQ(cursor(), (Point{0, 10}));  // no line break after the clear
    EXPECT_EQ(game_.window(1)->visible, 0);
    EXPECT_EQ(AllPixels(page()), AllPixels(Blank().surface));

    // Text after the clear is a new page, shown.
    ASSERT_TRUE(Run(R"(text "あ" { click_wait_clear } "い")"));
    ASSERT_EQ(game_.ErrorText(), "");
    EXPECT_EQ(cursor(), (Point{0, 36}));
    EXPECT_EQ(game_.window(1)->visible, 1);
    EXPECT_EQ(AllPixels(page()), AllPixels(Expected({{0, 10, "い"}}).surface));
}

// Tests the arithmetic of PlaceRuby alone, without a window or a font. The cursor stands after the
// base, so each expected first_x begins by stepping back over base_count × size pixels.
TEST(RubyLayout, SharesOutTheBaseOrCentresOverIt) {
    struct Case {
        int32_t base_count;
        int32_t ruby_count;
        int32_t size;
        int32_t ruby_line;
        RubyPlacement placement;  // from the cursor at (100, 50)
    };
    // A ruby character needs one pixel less than the ruby line. For three base characters and two
    // ruby ones, 48 ≥ 2 × 9, so the pitch is 48 / 2 = 24. The spare 24 − 9 = 15 halves to 7, and
    // the first character goes to 100 − 48 + 7 = 59. The y is the cursor's less the ruby line, 50
    // − 10 = 40.
    const Case cases[] = {
        // 32 < 4 × 9: nine apart, the 36 pixels centred over the 32.
        {2, 4, 16, 10, {100 - 32 - 2, 40, 9}},
        // 32 ≥ 3 × 9: a third of the base each, the spare pixel split (truncated).
        {2, 3, 16, 10, {100 - 32 + 0, 40, 10}},
        {3, 2, 16, 10, {100 - 48 + 7, 40, 24}},
        // Exactly wide enough.
        {2, 4, 16, 9, {100 - 32 + 0, 41, 8}},
        // A negative offset halves towards zero.
        {1, 3, 16, 10, {100 - 16 - 5, 40, 9}},
    };
    for (const Case& c : cases) {
        RubyPlacement placement =
            PlaceRuby(100, 50, c.base_count, c.ruby_count, c.size, c.ruby_line);
        EXPECT_EQ(placement.first_x, c.placement.first_x) << c.base_count << "/" << c.ruby_count;
        EXPECT_EQ(placement.y, c.placement.y) << c.base_count << "/" << c.ruby_count;
        EXPECT_EQ(placement.pitch, c.placement.pitch) << c.base_count << "/" << c.ruby_count;
    }
}

// The ruby instruction runs with the cursor at 40 + 2 × 16 = 72, and the character after it has to
// land at exactly that x. The final y, 30 + 26 = 56, shows that ruby does not add to the line
// height either.
TEST_F(MessageLayout, RubyGoesOverItsBaseWithoutMovingTheCursor) {
    ASSERT_TRUE(Run(R"(
        msg_cursor 40, 30
        ruby_colour 0x0000FF
        text "漢字" { ruby 2, "かんじな" } "だ")"));
    ASSERT_EQ(game_.ErrorText(), "");
    Bitmap expected = Expected({{40, 30, "漢"}, {56, 30, "字"}, {72, 30, "だ"}});
    RubyStyle ruby;
    // Only the line height and the colour are set; the other ruby settings stay at their defaults
    // because the script leaves them alone too.
    ruby.line_height_px = kRubyLine;
    ruby.colour = 0x0000FF;
    // Four over two characters of 16: nine apart from 72 − 32 − 2, ten above.
    const char* kana[] = {"か", "ん", "じ", "な"};
    for (int i = 0; i < 4; ++i) {
        DrawRubyChar(engine_, game_.format(), expected, 38 + 9 * i, 20, Cp932Literal(kana[i]),
                     ruby);
    }
    EXPECT_EQ(AllPixels(page()), AllPixels(expected.surface));
    EXPECT_EQ(cursor(), (Point{0, 56}));
}

TEST_F(MessageLayout, RubyWithoutCharactersOrWithoutARubyLineDrawsNothing) {
    // The second body sets the cursor to (0, 10) itself, so that one expected page serves both
    // although its ruby line differs.
    for (const char* body : {
             R"(text "漢字" { ruby 2, "" } "だ")",
             R"(
                ruby_height 1
                msg_cursor 0, 10
                text "漢字" { ruby 2, "かんじ" } "だ")",
         }) {
        SCOPED_TRACE(body);
        ASSERT_TRUE(Run(body));
        ASSERT_EQ(game_.ErrorText(), "");
        EXPECT_EQ(AllPixels(page()),
                  AllPixels(Expected({{0, 10, "漢"}, {16, 10, "字"}, {32, 10, "だ"}}).surface));
    }
}

// Window 1, which the prelude selects, is made the choice window before the script runs. The
// instructions are the ordinary ones; what changes is that lines are counted, the window stays
// hidden and the slow speed causes no refresh.
TEST_F(MessageLayout, ChoiceLinesCountLinesAndNeitherShowNorPace) {
    game_.runtime->interaction.choice_window = 1;
    ASSERT_TRUE(Run(R"(
        msg_speed 3
        text "はい\r\nいいえ"
        text_size 24
        text "a" { put_number 12 }
        put_string "b"
        put_number 3)"));
    ASSERT_EQ(game_.ErrorText(), "");
    Runtime& runtime = *game_.runtime;
    // The first text holds two lines and the second one; the number written inside the second text
    // and the put_string and put_number after it add none.
    EXPECT_EQ(runtime.interaction.choice_count, 3);
    EXPECT_EQ(game_.window(1)->visible, 0);
    EXPECT_EQ(game_.platform->screen.frames(), 0);
    // Every line is a font size and a ruby line below the one before; 901 does
    // nothing in the choice window.
    EXPECT_EQ(AllPixels(page()), AllPixels(Expected({{0, 10, "は"},
                                                     {16, 10, "い"},
                                                     {0, 36, "い"},
                                                     {16, 36, "い"},
                                                     {32, 36, "え"},
                                                     {0, 62, "a"},
                                                     {8, 62, "1"},
                                                     {16, 62, "2"},
                                                     {0, 88, "b"},
                                                     {8, 88, "3"}})
                                               .surface));
    // put_string and put_number do not end their line, so the cursor stays behind the two
    // half-width characters, at 8 + 8.
    EXPECT_EQ(cursor(), (Point{16, 88}));

    ASSERT_TRUE(Run("msg_clear"));
    EXPECT_EQ(runtime.interaction.choice_count, 0);
}

}  // namespace
}  // namespace vornu::test
