#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/graphic_list.h"
#include "graphics/image_record.h"

namespace vornu {

// The settings of text drawn into pictures.
struct PictureTextSettings {
    int32_t size = 16;
    uint32_t colour = 0xFFFFFF;
    int32_t weight = 900;
    int32_t shadow_colour = -1;
    int32_t face = 0;
};

// Everything the frames are composed from: the Image table (slot 0 is the screen
// image), the message-window table (slot 0 is the click-wait cursor), the graphic
// lists and the scroll offset. Tables are sized once at start-up.
struct Scene {
    std::vector<std::unique_ptr<ImageRecord>> images;
    std::vector<std::unique_ptr<ImageRecord>> message_windows;
    std::vector<std::unique_ptr<GraphicList>> graphic_lists;
    int32_t scroll_x = 0;
    int32_t scroll_y = 0;
    PictureTextSettings picture_text;

    ImageRecord* image(int32_t number) const {
        return number >= 0 && static_cast<size_t>(number) < images.size()
                   ? images[static_cast<size_t>(number)].get()
                   : nullptr;
    }
    GraphicList* graphic_list(int32_t number) const {
        return number >= 0 && static_cast<size_t>(number) < graphic_lists.size()
                   ? graphic_lists[static_cast<size_t>(number)].get()
                   : nullptr;
    }
};

}  // namespace vornu
