/*
 * Gives effect tests one image and a runtime without a script: Apply runs a setup by number and
 * returns whether it was accepted, and Step moves the effect on once.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "effects/effect_setups.h"
#include "effects/effect_stepping.h"
#include "platform/headless/headless_platform.h"
#include "shell/runtime.h"

namespace vornu::test {

// One Image with an 80 × 100 picture at (40, 20), fixed, on a 320 × 240 screen
// scrolled by (40, 0), outside any running game.
class EffectFixture : public testing::Test {
protected:
    EffectFixture() : runtime_(platform_.platform, ".") {
        runtime_.display.width = 320;
        runtime_.display.height = 240;
        runtime_.shell.colour_depth = 32;
        runtime_.scene.scroll_x = 40;
        bitmap_->width = 80;
        bitmap_->height = 100;
        image_.SetOwnBitmap(bitmap_);
        image_.x = 40;
        image_.y = 20;
        image_.fixed = 1;
    }

    bool Apply(int16_t number, const SetupOperands& a) {
        return SetUpEffect(runtime_, image_, number, a);
    }
    void Step() { StepEffect(runtime_, image_); }

    // Must stay above runtime_, whose constructor uses it: members are built in declaration order.
    HeadlessPlatform platform_;
    Runtime runtime_;
    // Gets a size but no pixels here; held separately so that a test can detach and reattach it.
    std::shared_ptr<Bitmap> bitmap_ = std::make_shared<Bitmap>();
    ImageRecord image_;
};

}  // namespace vornu::test
