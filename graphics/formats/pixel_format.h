#pragma once

#include <cstdint>

namespace vornu {

// The display's pixel format: every picture, the back buffer and all pixel
// arithmetic use it. Pixels are stored little-endian in 2, 3 or 4 bytes.
struct PixelFormat {
    uint32_t red_mask = 0;
    uint32_t green_mask = 0;
    uint32_t blue_mask = 0;
    int16_t red_shift = 0;
    int16_t green_shift = 0;
    int16_t blue_shift = 0;
    uint32_t red_max = 0;
    uint32_t green_max = 0;
    uint32_t blue_max = 0;
    uint32_t transparent_pixel = 0;
    int bytes_per_pixel = 4;

    // 16 bits: 5-6-5; 24 bits: blue, green, red in memory; 32 bits: the same plus
    // an unused byte. The shifts and maxima are derived from the masks.
    static PixelFormat ForDepth(int depth_bits, uint32_t transparent_colour);
    static PixelFormat FromMasks(uint32_t red, uint32_t green, uint32_t blue, int bytes_per_pixel,
                                 uint32_t transparent_colour);
};

// A 0x00BBGGRR colour as a pixel: each channel scaled to its maximum with
// truncating integer arithmetic and shifted into place.
inline uint32_t ColorToPixel(const PixelFormat& format, uint32_t colour) {
    uint32_t r = colour & 0xFF;
    uint32_t g = (colour >> 8) & 0xFF;
    uint32_t b = (colour >> 16) & 0xFF;
    return ((r * format.red_max / 255) << format.red_shift) +
           ((g * format.green_max / 255) << format.green_shift) +
           ((b * format.blue_max / 255) << format.blue_shift);
}

// The same for three channel bytes, as pictures store them.
inline uint32_t RgbToPixel(const PixelFormat& format, uint32_t r, uint32_t g, uint32_t b) {
    return ((r * format.red_max / 255) << format.red_shift) +
           ((g * format.green_max / 255) << format.green_shift) +
           ((b * format.blue_max / 255) << format.blue_shift);
}

}  // namespace vornu
