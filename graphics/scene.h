#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/graphic_list.h"
#include "graphics/image_record.h"
#include "graphics/text_drawing.h"

namespace vornu {

// Everything the frames are composed from: the Image table (slot 0 is the screen
// image), the message-window table (slot 0 is the click-wait cursor), the graphic
// lists and the scroll offset. Tables are sized once at start-up.
struct Scene {
    std::vector<std::unique_ptr<ImageRecord>> images;
    std::vector<std::unique_ptr<ImageRecord>> message_windows;
    std::vector<std::unique_ptr<GraphicList>> graphic_lists;
    int32_t scroll_x = 0;
    int32_t scroll_y = 0;
    PictureTextStyle picture_text;  // of text drawn into pictures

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
