#pragma once

#include <cstdint>
#include <vector>

#include "graphics/formats/picture_codec.h"

namespace vornu {

// A picture in plain 8-bit red, green, blue, alpha bytes, row by row from the
// top: the form pictures take between PNG files and archive entries.
struct RgbaPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;  // 4 bytes per pixel, no padding

    static RgbaPicture Create(int32_t width, int32_t height) {
        RgbaPicture picture;
        picture.width = width;
        picture.height = height;
        picture.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
        return picture;
    }

    // True when some pixel is not fully opaque.
    bool HasTranslucency() const;
};

// Reads the channels back out of a decoded picture; exact when it was decoded
// with 8-bit channels (32 or 24 bits per pixel). Alpha is 255 without a mask.
RgbaPicture RgbaFromPicture(const DecodedPicture& picture, const PixelFormat& format);

}  // namespace vornu
