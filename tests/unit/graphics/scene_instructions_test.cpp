/*
 * Runs short scripts in a headless game and checks the image, graphic list, screen and picture
 * text instructions. SceneGame prepares the game, a test may add more archive entries, and
 * BuildAndRun then carries it out; entries have to be added before that call. Results come back as
 * the last frame shown, as the numbers a script stored in its n variables, or as the error text.
 * The SceneAtDepth tests repeat at 16, 24 and 32 bits and convert their expected colours for the
 * same depth, while the others stay at 32.
 */
#include <gtest/gtest.h>

#include "graphics/formats/pixel_format.h"
#include "tests/support/pictures.h"
#include "tests/support/test_game.h"

namespace vornu::test {
namespace {

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;

// A game at the given depth (fullscreen, so the depth is the configured one)
// with a few solid pictures in its archive.
TestGame SceneGame(int depth, const std::string& script) {
    TestGame game;
    game.config.colour_depth = depth;
    game.config.screen_width = 64;
    game.config.screen_height = 48;
    game.settings.fullscreen = 1;
    game.AddGraphicEntry("red", SolidPictureEntry(16, 16, kRed));
    game.AddGraphicEntry("green", SolidPictureEntry(16, 16, kGreen));
    game.AddGraphicEntry("blue", SolidPictureEntry(16, 8, kBlue));
    // The mask value 128 makes this the one partly transparent picture;
    // MaskedPicturesBlendOverTheScene depends on that number.
    game.AddGraphicEntry("half", SolidPictureEntry(8, 8, kWhite, 128));
    game.AddScript("start", script);
    return game;
}

class SceneAtDepth : public testing::TestWithParam<int> {
protected:
    // Expected pixels go through the format of the depth under test, so one colour constant serves
    // all three depths.
    uint32_t Pixel(uint32_t colour) const {
        return ColorToPixel(PixelFormat::ForDepth(GetParam(), 0xFF00FF), colour);
    }
};

TEST_P(SceneAtDepth, DrawOrderIsLayerThenBottomEdgeThenNumber) {
    TestGame game = SceneGame(GetParam(), R"(
        image_load 1, "green", 0, 0, 5, 0     ; a higher layer wins wherever it is
        image_load 2, "red", 8, 8, 2, 0
        image_load 3, "red", 30, 0, 3, 0      ; same layer: the lower bottom edge is drawn later
        image_load 4, "blue", 30, 10, 3, 0
        image_load 5, "red", 50, 0, 4, 0      ; equal keys: the higher number is drawn later
        image_load 6, "green", 50, 0, 4, 0
        image_visible 1, 1
        image_visible 2, 1
        image_visible 3, 1
        image_visible 4, 1
        image_visible 5, 1
        image_visible 6, 1
        frame 0
        end
    )");
    HeadlessRun run = BuildAndRun(game);
    // Stops the test here, since the frame and the numbers of a script that broke off would only
    // add misleading failures.
    ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
    Surface frame = run.platform->screen.LastFrame();
    ASSERT_EQ(frame.width, 64);
    // Image 1 covers 0 to 15 both ways and image 2 covers 8 to 23, so (10, 10) lies in both. Image
    // 2 ends lower and has the higher number, yet layer 5 beats layer 2: the later keys count only
    // when the layers are equal.
    EXPECT_EQ(frame.Get(10, 10), Pixel(kGreen));
    EXPECT_EQ(frame.Get(20, 20), Pixel(kRed));
    EXPECT_EQ(frame.Get(32, 12), Pixel(kBlue));  // bottom edge 18 over 16
    // Images 5 and 6 share position, size and layer, which leaves only the number to decide.
    EXPECT_EQ(frame.Get(52, 2), Pixel(kGreen));
    EXPECT_EQ(frame.Get(63, 47), 0u);  // the rest is black
}

TEST_P(SceneAtDepth, ScreenAndClipRectangleAndScrollClipping) {
    TestGame game = SceneGame(GetParam(), R"(
        image_load 1, "red", -8, -8, 0, 0     ; half off the top-left corner, scrolled
        image_load 2, "green", 56, 40, 0, 1   ; half off the bottom-right corner, fixed
        image_load 3, "blue", 20, 20, 0, 1
        image_clip 3, 24, 20, 4, 100          ; only columns 24 to 27 remain
        image_visible 1, 1
        image_visible 2, 1
        image_visible 3, 1
        scroll_x 2, 0
        scroll_x 2, 0                         ; accumulates to 4
        scroll_y -4, 1
        get_scroll_x n100
        frame 0
        end
    )");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
    EXPECT_EQ(run.Number(100), 4);
    Surface frame = run.platform->screen.LastFrame();
    // Image 1 at (-8 - 4, -8 + 4): columns 0..3, rows 0..11.
    EXPECT_EQ(frame.Get(3, 11), Pixel(kRed));
    // Column 4 and row 12 are the first outside image 1, so a scroll that is off by one pixel
    // shows here.
    EXPECT_EQ(frame.Get(4, 5), 0u);
    EXPECT_EQ(frame.Get(2, 12), 0u);
    // Images 2 and 3 end in 1 in image_load and ignore the scroll: image 2 still begins at column
    // 56, which leaves (55, 47) black.
    EXPECT_EQ(frame.Get(63, 47), Pixel(kGreen));
    EXPECT_EQ(frame.Get(55, 47), 0u);
    EXPECT_EQ(frame.Get(23, 21), 0u);
    EXPECT_EQ(frame.Get(24, 21), Pixel(kBlue));
    // The last pixel of image 3 that survives. The clip is 100 high but only narrows the picture,
    // which ends at row 27 by itself.
    EXPECT_EQ(frame.Get(27, 27), Pixel(kBlue));
    EXPECT_EQ(frame.Get(28, 21), 0u);
}

TEST_P(SceneAtDepth, MaskedPicturesBlendOverTheScene) {
    TestGame game = SceneGame(GetParam(), R"(
        image_load 1, "red", 0, 0, 0, 1
        image_load 2, "half", 4, 4, 1, 1
        image_visible 1, 1
        image_visible 2, 1
        frame 0
        end
    )");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
    Surface frame = run.platform->screen.LastFrame();
    PixelFormat format = PixelFormat::ForDepth(GetParam(), 0xFF00FF);
    uint32_t s = Pixel(kWhite);
    uint32_t d = Pixel(kRed);
    uint32_t expected = 0;
    for (uint32_t mask : {format.red_mask, format.green_mask, format.blue_mask}) {
        // Each channel is blended in place with weights 128 and 127, shifted down by 8 and masked
        // to drop the bits that fall below it. At 32 bits red gives (255 * 128 + 255 * 127) >> 8 =
        // 254, green and blue (255 * 128) >> 8 = 127, so 0xFE7F7F. Red loses one step although
        // both pictures are full red, because the weights add up to 255 and not 256. The largest
        // sum, 0xFF0000 * 255, still fits in 32 bits.
        expected += (((s & mask) * 128 + (d & mask) * 127) >> 8) & mask;
    }
    EXPECT_EQ(frame.Get(5, 5), expected);
    // (2, 2) lies outside the half picture, which starts at (4, 4), so the red there is unchanged.
    EXPECT_EQ(frame.Get(2, 2), d);
}

TEST_P(SceneAtDepth, ScreenOperationsDrawOnTheBackBufferUntilTheNextFrame) {
    TestGame game = SceneGame(GetParam(), R"(
        screen_clear 0x0000FF
        screen_fill -10, -10, 20, 20, 0x00FF00
        present
        end
    )");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
    Surface frame = run.platform->screen.LastFrame();
    // The fill starts at -10 and is 20 wide and high, so after clipping it ends at 9; (10, 10)
    // keeps the red of screen_clear. The script shows this with present and never runs a frame
    // instruction.
    EXPECT_EQ(frame.Get(9, 9), Pixel(kGreen));
    EXPECT_EQ(frame.Get(10, 10), Pixel(kRed));
}

INSTANTIATE_TEST_SUITE_P(Depths, SceneAtDepth, testing::Values(16, 24, 32));

TEST(Images, ListFramesAnimateAndVanishWhenTheirEntryGoes) {
    TestGame game = SceneGame(32, R"(
        glist_new 3
        glist_add 3, "red"
        glist_add 3, "green"
        glist_add 3, "blue"
        image_new_frames 1, 0, 0, 0, 1
        image_frames 1, 3
        image_animate 1, 0, 3, 1, 0, -1
        image_visible 1, 1
        pic_width 0, 1, n100           ; frame 0: red, 16 wide
        frame 1
        frame 1                        ; frames 1, 2: blue is 8 high
        pic_height 0, 1, n101
        glist_remove 3, 2              ; the shown entry goes: nothing is drawn
        pic_width 0, 1, n102
        image_animating 1, n103
        frame 1                        ; without a picture it is not drawn, nor stepped
        image_animate 1, 0, 2, 1, 0, -1
        pic_width 0, 1, n104           ; a new animation shows the first frame again
        glist_new 3                    ; re-created: its old pictures are gone too
        pic_width 0, 1, n105
        image_delete 0                 ; the screen image stays
        pic_width 0, 0, n106
        end
    )");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
    EXPECT_EQ(run.Number(100), 16);
    EXPECT_EQ(run.Number(101), 8);
    // With its list entry removed the image has no picture and reports width 0, but its animation
    // is not over: image_animating still gives 1.
    EXPECT_EQ(run.Number(102), 0);
    EXPECT_EQ(run.Number(103), 1);
    EXPECT_EQ(run.Number(104), 16);
    EXPECT_EQ(run.Number(105), 0);
    // Image 0 is the screen image, so its width is the configured 64. image_delete 0 leaves it
    // usable.
    EXPECT_EQ(run.Number(106), 64);
}

TEST(Images, CreationSizesAndTheirErrors) {
    struct Case {
        const char* code;
        const char* message;  // empty: no error
        int32_t width;        // n100 after the code
    };
    // A width of 0 becomes 1, while a negative one creates nothing and leaves the earlier image, 7
    // wide, in place. An image made without a picture has width 0. Numbers 0 and 21 are refused
    // for new images, and the name "Missing" appears in lower case in its message.
    const Case cases[] = {
        {"image_new 1, 0, 0, 0, 5, 0, 0\npic_width 0, 1, n100", "", 1},
        {"image_new 1, 0, 0, 7, 5, 0, 0\nimage_new 1, 0, 0, -1, 5, 0, 0\npic_width 0, 1, n100", "",
         7},
        {"image_new_frames 2, 0, 0, 0, 0\npic_width 0, 2, n100", "", 0},
        {"image_new_system 2, 0, 0, 0, 3, 0, 0\npic_width 0, 2, n100", "", 0},
        {"image_new 21, 0, 0, 1, 1, 0, 0",
         "作成できる範囲を超えた番号21の\r\nイメージを作成しようとしました", 0},
        {"image_new 0, 0, 0, 1, 1, 0, 0", "作成できる範囲を超えた番号0の", 0},
        {"image_x 4, 1, 1", "作成されていない番号4の\r\nイメージにアクセスされました", 0},
        {"pic_width 0, 30, n100", "作成されていない番号30の\r\nイメージ", 0},
        {"pic_width 2, 0, n100", "作成されていない番号2の\r\nグラフィックリスト", 0},
        {"glist_new 11",
         "作成できる範囲を超えた番号11の\r\nグラフィックリストを作成しようとしました", 0},
        {"image_load 1, \"Missing\", 0, 0, 0, 0", "ファイル\r\nmissing.bmp\r\nが開けませんでした",
         0},
        {"image_load 1, \"broken\", 0, 0, 0, 0", "番号1のイメージが作成できませんでした", 0},
        {"235", "定義されていない番号235の", 0},
    };
    for (const Case& c : cases) {
        std::string source = std::string(c.code) + "\nend\n";
        // This case has no instruction name to write, so its code is only a marker and the script
        // holds raw bytes instead; 0xEB is 235.
        if (std::string_view(c.code) == "235") {
            source = ".bytes EB 00\nend\n";
        }
        TestGame game = SceneGame(32, source);
        // Every case gets this entry, but only the one that loads "broken" reads it.
        game.AddGraphicEntry("broken", {0, 1, 1, 2, 4, 1, 0, 0, 4, 0, 4, 0});
        HeadlessRun run = BuildAndRun(game);
        if (std::string_view(c.message).empty()) {
            EXPECT_FALSE(run.runtime->error.raised) << c.code << ": " << run.ErrorText();
            EXPECT_EQ(run.Number(100), c.width) << c.code;
        } else {
            // A search and not a comparison, because the table holds just a part of some messages.
            // The width is not checked when an error is expected.
            EXPECT_NE(run.ErrorText().find(c.message), std::string::npos)
                << c.code << ": " << run.ErrorText();
        }
    }
}

TEST(GraphicLists, InsertRemoveCountAndSplit) {
    // 100 by 48 in cells of 32 by 16 gives 3 whole columns and 3 rows, so 9 entries; the 4 columns
    // left over are dropped.
    RgbaPicture sheet = RgbaPicture::Create(100, 48);
    TestGame game = SceneGame(32, R"(
        glist_new 0
        glist_add_blank 0, 4, 4
        glist_add_blank 0, 5, 5
        glist_add_blank 0, 6, 6
        glist_insert_blank 0, 0, 3, 3      ; becomes entry 0
        glist_insert_blank 0, 10, 9, 9     ; past the end: appended
        glist_add_blank 0, 0, 5            ; a blank of no size is ignored
        glist_insert 0, -1, "red"          ; a negative position loads nothing
        glist_count 0, n100
        glist_remove 0, 5                  ; one past the end removes the last
        glist_remove 0, 7                  ; further does nothing
        glist_count 0, n101
        glist_split 1, "sheet", 32, 16
        glist_count 1, n103
        glist_split 1, "red", 32, 32
        glist_count 1, n104
        glist_count 2, n105
        end
    )");
    game.AddGraphicEntry("sheet", PictureEntry(sheet));
    HeadlessRun run = BuildAndRun(game);
    // glist_count 2 names a list that does not exist.
    EXPECT_NE(run.ErrorText().find("作成されていない番号2の"), std::string::npos)
        << run.ErrorText();
    // Three blanks, one inserted at the front and one appended make 5. The blank of no size and
    // the negative position add nothing.
    EXPECT_EQ(run.Number(100), 5);
    EXPECT_EQ(run.Number(101), 4);
    EXPECT_EQ(run.Number(103), 9);
    // The 16 by 16 picture holds no whole 32 by 32 cell. The second split replaces the 9 entries
    // of the first, and neither needs a glist_new before it.
    EXPECT_EQ(run.Number(104), 0);
}

}  // namespace
}  // namespace vornu::test

namespace vornu::test {
namespace {

TEST(PictureText, DrawsWithThePictureTextSettings) {
    TestGame game = SceneGame(32, R"(
        image_new 1, 0, 0, 40, 24, 0, 0
        pictext_size 16
        pictext_colour 0x00FFFF
        pictext_shadow 0x000080
        pic_text 0, 1, 2, 2, "Aあ"
        image_visible 1, 1
        frame 0
        end
    )");
    HeadlessRun run = BuildAndRun(game);
    ASSERT_FALSE(run.runtime->error.raised) << run.ErrorText();
    Surface frame = run.platform->screen.LastFrame();
    PixelFormat format = PixelFormat::ForDepth(32, 0xFF00FF);
    // Pixels are counted, not compared by position, so the test does not depend on the exact
    // shapes of the glyphs.
    int text = 0;
    int shadow = 0;
    int other = 0;
    for (int32_t y = 0; y < 24; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            uint32_t pixel = frame.Get(x, y);
            // Each comparison adds 0 or 1.
            text += pixel == ColorToPixel(format, 0x00FFFF);
            shadow += pixel == ColorToPixel(format, 0x000080);
            other += pixel != 0 && pixel != ColorToPixel(format, 0x00FFFF) &&
                     pixel != ColorToPixel(format, 0x000080);
        }
    }
    // Monochrome text and its shadow on the transparent picture (black behind it).
    EXPECT_GT(text, 20);
    EXPECT_GT(shadow, 10);
    // A smoothed edge would produce a colour in between and be counted here.
    EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace vornu::test
