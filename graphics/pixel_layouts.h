#pragma once

#include <cstdint>

#include "graphics/formats/pixel_format.h"

namespace vornu {

// The layouts the vector kernels take: 8-bit channels in the low three bytes of a
// 4-byte pixel, in any order; 5-6-5 in a 2-byte one, red and blue either way.
// Other layouts are drawn by the portable loops.

inline bool IsByteMask(uint32_t mask) {
    return mask == 0xFF || mask == 0xFF00 || mask == 0xFF0000;
}

inline bool IsByteLayout(const PixelFormat& format) {
    return IsByteMask(format.red_mask) && IsByteMask(format.green_mask) &&
           IsByteMask(format.blue_mask) &&
           (format.red_mask | format.green_mask | format.blue_mask) == 0xFFFFFF;
}

inline bool IsLayout565(const PixelFormat& format) {
    return format.green_mask == 0x07E0 &&
           ((format.red_mask == 0xF800 && format.blue_mask == 0x001F) ||
            (format.red_mask == 0x001F && format.blue_mask == 0xF800));
}

// A key with bits above the pixel's size can never match a pixel: the vector
// compares, which see only the pixel's bits, must not be used with it.
inline bool KeyFitsPixel(uint32_t key_pixel, int bytes_per_pixel) {
    return bytes_per_pixel >= 4 || (key_pixel >> (8 * bytes_per_pixel)) == 0;
}

}  // namespace vornu
