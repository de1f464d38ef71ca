/*
 * Derives a pixel format's shifts and channel maxima from its three colour masks, then encodes the
 * transparent colour with them.
 */
#include "graphics/formats/pixel_format.h"

namespace vornu {

namespace {

// Finds the mask's lowest set bit and keeps what stands from there up as the maximum: 0x07E0 gives
// shift 5 and maximum 63. A zero mask leaves early, since the search for a set bit would not end.
void Channel(uint32_t mask, int16_t& shift, uint32_t& max) {
    shift = 0;
    if (mask == 0) {
        max = 0;
        return;
    }
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    max = mask >> shift;
}

}  // namespace

PixelFormat PixelFormat::FromMasks(uint32_t red, uint32_t green, uint32_t blue, int bytes_per_pixel,
                                   uint32_t transparent_colour) {
    PixelFormat format;
    format.red_mask = red;
    format.green_mask = green;
    format.blue_mask = blue;
    format.bytes_per_pixel = bytes_per_pixel;
    Channel(red, format.red_shift, format.red_max);
    Channel(green, format.green_shift, format.green_max);
    Channel(blue, format.blue_shift, format.blue_max);
    // Must come last: ColorToPixel reads the shifts and maxima filled in above.
    format.transparent_pixel = ColorToPixel(format, transparent_colour);
    return format;
}

PixelFormat PixelFormat::ForDepth(int depth_bits, uint32_t transparent_colour) {
    if (depth_bits == 16) {
        return FromMasks(0xF800, 0x07E0, 0x001F, 2, transparent_colour);
    }
    return FromMasks(0xFF0000, 0x00FF00, 0x0000FF, depth_bits == 24 ? 3 : 4, transparent_colour);
}

}  // namespace vornu
