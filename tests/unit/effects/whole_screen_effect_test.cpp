// An effect on the screen image draws the whole composed frame through it, message
// windows included.
#include "graphics/frame_composition.h"
#include "tests/unit/effects/effect_test_support.h"

namespace vornu::test {
namespace {

class WholeScreenEffect : public EffectDrawing {
protected:
    WholeScreenEffect() {
        Screen(6, 3);
        Scene& scene = runtime.scene;
        scene.images.resize(2);
        scene.message_windows.resize(2);
        scene.images[0] = Record({"......", "......", "......"}, 0, 0);
        scene.images[1] = Record({"ab"}, 1, 0);
        scene.message_windows[1] = Record({"mn"}, 0, 2);
    }

    // A visible fixed record clipped to the screen, with a picture of its own.
    std::unique_ptr<ImageRecord> Record(const std::vector<std::string>& rows, int32_t x,
                                        int32_t y) {
        Picture(rows, x, y);
        auto record = std::make_unique<ImageRecord>(image);
        record->visible = 1;
        return record;
    }

    ImageRecord& screen_image() { return *runtime.scene.images[0]; }
    Bitmap& scene_bitmap() { return *screen_image().own_bitmap; }
};

TEST_P(WholeScreenEffect, TheComposedFrameIsDrawnThroughTheScreenImagesEffect) {
    ImageRecord& screen = screen_image();
    screen.effect.kind = 28;
    screen.effect.p = {1, 0, 0, 0, 0, 0, 0, 0};
    ComposeFrame(runtime, false, false);
    // Composed on black: row 0 " ab   ", row 2 "mn    "; then shifted one to the right
    // on a black screen again.
    const uint32_t black = 0;
    const Surface& back = runtime.display.back_buffer;
    EXPECT_EQ(back.Get(0, 0), black);
    EXPECT_EQ(back.Get(1, 0), black);
    EXPECT_EQ(back.Get(2, 0), Code('a'));
    EXPECT_EQ(back.Get(3, 0), Code('b'));
    EXPECT_EQ(back.Get(0, 2), black);
    EXPECT_EQ(back.Get(1, 2), Code('m'));
    EXPECT_EQ(back.Get(2, 2), Code('n'));
    // The screen image holds the frame as it was composed.
    EXPECT_EQ(scene_bitmap().surface.Get(1, 0), Code('a'));
    EXPECT_EQ(scene_bitmap().surface.Get(0, 2), Code('m'));
}

TEST_P(WholeScreenEffect, AnAdvancingFrameShowsTheStateTheSetupStored) {
    ImageRecord& screen = screen_image();
    screen.effect.kind = 30;  // top half at y = p1, bottom half at y = p2
    screen.effect.p = {1, 2, 0, 0, 0, 0, 0, 0};
    screen.effect.first_frame = 1;
    screen.effect_active = 1;
    ComposeFrame(runtime, true, false);
    EXPECT_EQ(screen.effect.first_frame, 0);
    const Surface& back = runtime.display.back_buffer;
    EXPECT_EQ(back.Get(1, 0), 0u);
    EXPECT_EQ(back.Get(1, 1), Code('a'));  // row 0 of the frame, one lower
    EXPECT_EQ(back.Get(0, 2), 0u);         // the bottom half (rows 1, 2) starts at row 2
}

TEST_P(WholeScreenEffect, WithoutAnEffectTheScreenImageIsLeftAlone) {
    ComposeFrame(runtime, false, false);
    EXPECT_EQ(runtime.display.back_buffer.Get(1, 0), Code('a'));
    EXPECT_EQ(scene_bitmap().surface.Get(1, 0), Code('.'));
}

INSTANTIATE_TEST_SUITE_P(Depths, WholeScreenEffect, testing::Values(16, 32), DepthName);

}  // namespace
}  // namespace vornu::test
