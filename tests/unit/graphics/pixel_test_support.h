/*
 * Builds small bitmaps with known contents and reads surfaces back as flat lists of pixels, so
 * that a test can compare a whole result in one equality. FormatFor gives the formats a common
 * transparent colour, which PatternPixel avoids and Scramble mixes in through its key argument.
 * PatternBitmap stores just what PatternPixel computes, so a test can work out the expected pixel
 * again from its position.
 */
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/bitmap_operations.h"
#include "graphics/blitter.h"
#include "graphics/formats/pixel_format.h"
#include "graphics/formats/surface.h"

namespace vornu::test {

// Magenta: 0xFF00FF at 24 and 32 bits, 0xF81F at 16.
constexpr uint32_t kTestTransparentColour = 0x00FF00FF;

inline PixelFormat FormatFor(int depth_bits) {
    return PixelFormat::ForDepth(depth_bits, kTestTransparentColour);
}

inline uint32_t PixelBits(const PixelFormat& format) {
    // Four bytes are a case of their own because shifting a 32-bit 1u by 32 is undefined; two
    // bytes give 0xFFFF.
    return format.bytes_per_pixel == 4 ? 0xFFFFFFFFu : (1u << (8 * format.bytes_per_pixel)) - 1;
}

inline Bitmap SolidBitmap(const PixelFormat& format, int32_t width, int32_t height,
                          uint32_t pixel) {
    Bitmap bitmap;
    CreateBitmap(bitmap, format, width, height, false);
    FillBlit(bitmap.surface, PixelRect{0, 0, width, height}, pixel);
    return bitmap;
}

// A different, non-transparent pixel at every position of a small picture.
inline uint32_t PatternPixel(const PixelFormat& format, int32_t x, int32_t y) {
    // (1, 0) gives 132 and (0, 1) gives 7920. At 16 bits the sum wraps, so a large picture repeats
    // values. The last mask keeps the top byte of a 32-bit pixel zero.
    uint32_t pixel = (static_cast<uint32_t>(x) * 131u + static_cast<uint32_t>(y) * 7919u + 1u) &
                     PixelBits(format) & 0x00FFFFFF;
    return pixel == format.transparent_pixel ? pixel + 1 : pixel;
}

inline Bitmap PatternBitmap(const PixelFormat& format, int32_t width, int32_t height) {
    Bitmap bitmap;
    CreateBitmap(bitmap, format, width, height, false);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            bitmap.surface.Put(x, y, PatternPixel(format, x, y));
        }
    }
    return bitmap;
}

// Random pixels of every value the size allows, with the transparent pixel mixed in.
inline void Scramble(Surface& surface, uint32_t key_pixel, std::mt19937& random) {
    uint32_t bits =
        surface.bytes_per_pixel == 4 ? 0xFFFFFFFFu : (1u << (8 * surface.bytes_per_pixel)) - 1;
    for (int32_t y = 0; y < surface.height; ++y) {
        for (int32_t x = 0; x < surface.width; ++x) {
            // Drawn in a statement of its own, before the choice below, so a given seed always
            // yields the same picture.
            uint32_t pixel = random() & bits;
            surface.Put(x, y, random() % 7 == 0 ? key_pixel : pixel);
        }
    }
}

// Every pixel of a rectangle, row by row.
inline std::vector<uint32_t> PixelsOf(const Surface& surface, const PixelRect& rect) {
    std::vector<uint32_t> pixels;
    // right and bottom are exclusive, and an empty rectangle gives an empty list. Nothing is
    // clipped here.
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            pixels.push_back(surface.Get(x, y));
        }
    }
    return pixels;
}

inline std::vector<uint32_t> AllPixels(const Surface& surface) {
    return PixelsOf(surface, PixelRect{0, 0, surface.width, surface.height});
}

}  // namespace vornu::test
