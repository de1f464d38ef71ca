#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "effects/image_effect.h"
#include "graphics/bitmap.h"

namespace vornu {

// A numbered sprite of the scene (an Image), and the record of a message window,
// which has the same layout. Its current Bitmap is its own, or an entry of a
// graphic list that it only watches: when that entry goes, the Image simply has
// no picture until its next animation step.
struct ImageRecord {
    int32_t first_frame = 0;
    int32_t last_frame = 0;
    int32_t current_frame = 0;
    int32_t frame_step = 0;
    int32_t wrap = 0;
    int32_t frame_interval = 1;
    int32_t interval_countdown = 1;
    ImageEffect effect;
    uint8_t animating = 0;
    uint8_t effect_active = 0;
    uint8_t owns_bitmap = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t visible = 0;
    int32_t layer = 0;
    int32_t fixed = 0;
    uint8_t hide_with_messages = 0;
    int32_t clip_left = 0;
    int32_t clip_top = 0;
    int32_t clip_right = 0;
    int32_t clip_bottom = 0;
    std::array<uint8_t, 40> reserved{};
    int32_t frames_list = -1;  // a slot of the graphic-list table, or -1 for none

    std::shared_ptr<Bitmap> own_bitmap;  // when owns_bitmap
    std::weak_ptr<Bitmap> frame_bitmap;  // a graphic-list entry otherwise

    Bitmap* current_bitmap() const {
        return owns_bitmap ? own_bitmap.get() : frame_bitmap.lock().get();
    }

    void SetOwnBitmap(std::shared_ptr<Bitmap> bitmap) {
        own_bitmap = std::move(bitmap);
        frame_bitmap.reset();
        owns_bitmap = own_bitmap != nullptr;
    }

    void SetFrameBitmap(const std::shared_ptr<Bitmap>& bitmap) {
        own_bitmap.reset();
        owns_bitmap = 0;
        frame_bitmap = bitmap;
    }
};

}  // namespace vornu
