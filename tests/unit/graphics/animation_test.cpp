/*
 * Plays an image through a list of frames and checks which frame is current after every step.
 * SetAnimation chooses the range, step, end behaviour and starting frame; StepAnimation then moves
 * the image on, at a pace set by its frame interval. The fixture puts the list in slot 2 and
 * points the image at it, which SetAnimation needs to succeed.
 */
#include <gtest/gtest.h>

#include "graphics/images.h"
#include "platform/headless/headless_platform.h"
#include "shell/runtime.h"

namespace vornu {
namespace {

// An Image animated over a list of six blank frames, each a different width so
// that the shown frame can be told from its picture.
class Animation : public testing::Test {
protected:
    Animation() : runtime_(platform_.platform, ".") {
        runtime_.scene.graphic_lists.resize(4);
        auto list = std::make_unique<GraphicList>();
        for (int i = 0; i < 6; ++i) {
            auto bitmap = std::make_shared<Bitmap>();
            bitmap->width = 10 + i;
            list->entries.push_back(bitmap);
        }
        runtime_.scene.graphic_lists[2] = std::move(list);
        image_.frames_list = 2;
    }

    // The result starts with the frame before any step, so it has count + 1 entries. Each step
    // also checks that the picture shown belongs to the current frame.
    std::vector<int32_t> Steps(int count) {
        std::vector<int32_t> frames{image_.current_frame};
        for (int i = 0; i < count; ++i) {
            StepAnimation(runtime_, image_);
            frames.push_back(image_.current_frame);
            EXPECT_EQ(image_.current_bitmap()->width, 10 + image_.current_frame);
        }
        return frames;
    }

    HeadlessPlatform platform_;
    Runtime runtime_;
    ImageRecord image_;
};

TEST_F(Animation, SwingsBackOrWrapsAtTheEndsOfTheRange) {
    ASSERT_TRUE(SetAnimation(runtime_, image_, 1, 4, 1, 0, -1));
    EXPECT_EQ(Steps(8), (std::vector<int32_t>{1, 2, 3, 4, 3, 2, 1, 2, 3}));
    ASSERT_TRUE(SetAnimation(runtime_, image_, 1, 4, 1, 1, -1));
    EXPECT_EQ(Steps(5), (std::vector<int32_t>{1, 2, 3, 4, 1, 2}));
    ASSERT_TRUE(SetAnimation(runtime_, image_, 1, 4, -1, 1, -1));
    EXPECT_EQ(Steps(5), (std::vector<int32_t>{4, 3, 2, 1, 4, 3}));
    // Starts at 3 within 0 to 5. After 5, a step of 2 would leave the range, so it turns back to 3
    // and then 1.
    ASSERT_TRUE(SetAnimation(runtime_, image_, 0, 6, 2, 0, 3));
    EXPECT_EQ(Steps(3), (std::vector<int32_t>{3, 5, 3, 1}));
}

TEST_F(Animation, TheIntervalCountsAdvancingFramesAndZeroFreezes) {
    image_.frame_interval = 3;
    ASSERT_TRUE(SetAnimation(runtime_, image_, 0, 3, 1, 1, -1));
    // An interval of 3 changes the frame on every third step, here the third and the sixth.
    EXPECT_EQ(Steps(7), (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 2, 2}));
    image_.frame_interval = 0;
    EXPECT_EQ(Steps(2), (std::vector<int32_t>{2, 2, 2}));
}

TEST_F(Animation, RefusesRangesItCannotPlayAndClampsToTheList) {
    // A value that no refused call would set, to show that a refusal leaves the image as it was.
    image_.current_frame = 4;
    EXPECT_FALSE(SetAnimation(runtime_, image_, 1, 4, 1, 0, 5));  // start outside
    EXPECT_FALSE(SetAnimation(runtime_, image_, -1, 4, 1, 0, -1));
    EXPECT_FALSE(SetAnimation(runtime_, image_, 0, -1, 1, 0, -1));
    EXPECT_EQ(image_.current_frame, 4);
    ImageRecord without_list;
    EXPECT_FALSE(SetAnimation(runtime_, without_list, 0, 2, 1, 0, -1));
    // A range past the list shows its last entry; a step of 0 is no animation.
    ASSERT_TRUE(SetAnimation(runtime_, image_, 8, 3, 0, 0, -1));
    EXPECT_EQ(image_.animating, 0);
    EXPECT_EQ(image_.current_bitmap()->width, 15);
}

}  // namespace
}  // namespace vornu
