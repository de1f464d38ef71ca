#pragma once

#include <cstdint>
#include <vector>

#include "graphics/formats/rgba_picture.h"

namespace vornu::test {

// A picture of one colour (0x00BBGGRR) and one opacity, as a picture entry.
std::vector<uint8_t> SolidPictureEntry(int32_t width, int32_t height, uint32_t colour,
                                       uint8_t alpha = 255);

// A picture entry from any RGBA picture.
std::vector<uint8_t> PictureEntry(const RgbaPicture& picture);

}  // namespace vornu::test
