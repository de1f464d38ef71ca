/*
 * Unpacks a decoded picture from the display's pixel format into separate channel bytes, and tells
 * whether such a picture has translucent pixels.
 */
#include "graphics/formats/rgba_picture.h"

namespace vornu {

bool RgbaPicture::HasTranslucency() const {
    // Starts at 3 because alpha is the fourth byte of each pixel; an empty picture gives false.
    for (size_t at = 3; at < rgba.size(); at += 4) {
        if (rgba[at] != 255) {
            return true;
        }
    }
    return false;
}

RgbaPicture RgbaFromPicture(const DecodedPicture& picture, const PixelFormat& format) {
    const Surface& surface = picture.surface;
    RgbaPicture out = RgbaPicture::Create(surface.width, surface.height);
    uint8_t* rgba = out.rgba.data();
    size_t at = 0;
    for (int32_t y = 0; y < surface.height; ++y) {
        for (int32_t x = 0; x < surface.width; ++x) {
            uint32_t pixel = surface.Get(x, y);
            // Channels are shifted down but not rescaled, so a full 5-bit red comes out as 31.
            rgba[0] = static_cast<uint8_t>((pixel & format.red_mask) >> format.red_shift);
            rgba[1] = static_cast<uint8_t>((pixel & format.green_mask) >> format.green_shift);
            rgba[2] = static_cast<uint8_t>((pixel & format.blue_mask) >> format.blue_shift);
            // The mask is read by a running pixel count, so it needs one entry per pixel in row
            // order, without padding.
            rgba[3] = picture.has_alpha ? picture.alpha_mask[at] : 255;
            rgba += 4;
            ++at;
        }
    }
    return out;
}

}  // namespace vornu
