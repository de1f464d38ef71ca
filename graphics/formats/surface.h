/*
 * Holds a picture's pixels in one owned byte vector and gives access to them by coordinates. A
 * pixel access finds the row through the pitch, then the column through the pixel size, and
 * assembles or splits the value byte by byte, so it depends neither on the machine's byte order
 * nor on alignment. Coordinates are not checked here: callers must clip first.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vornu {

// Pixels in ordinary memory in the display format: rows `pitch` bytes apart,
// each pixel `bytes_per_pixel` bytes, little-endian.
struct Surface {
    int32_t width = 0;
    int32_t height = 0;
    int bytes_per_pixel = 4;
    size_t pitch = 0;
    std::vector<uint8_t> pixels;

    static Surface Create(int32_t width, int32_t height, int bytes_per_pixel) {
        Surface surface;
        surface.width = width;
        surface.height = height;
        surface.bytes_per_pixel = bytes_per_pixel;
        // Rows made here have no padding. With 3-byte pixels and a width of 5 the pitch is 15, so
        // pixel (2, 1) starts at byte 15 + 6 = 21.
        surface.pitch = static_cast<size_t>(width) * static_cast<size_t>(bytes_per_pixel);
        surface.pixels.assign(surface.pitch * static_cast<size_t>(height), 0);
        return surface;
    }

    // Negative sizes count as empty too, so a caller can test before making any address.
    bool empty() const { return width <= 0 || height <= 0; }

    uint8_t* Row(int32_t y) { return pixels.data() + static_cast<size_t>(y) * pitch; }
    const uint8_t* Row(int32_t y) const { return pixels.data() + static_cast<size_t>(y) * pitch; }

    uint8_t* At(int32_t x, int32_t y) {
        return Row(y) + static_cast<size_t>(x) * static_cast<size_t>(bytes_per_pixel);
    }
    const uint8_t* At(int32_t x, int32_t y) const {
        return Row(y) + static_cast<size_t>(x) * static_cast<size_t>(bytes_per_pixel);
    }

    uint32_t Get(int32_t x, int32_t y) const { return LoadPixel(At(x, y), bytes_per_pixel); }
    void Put(int32_t x, int32_t y, uint32_t pixel) { StorePixel(At(x, y), bytes_per_pixel, pixel); }

    static uint32_t LoadPixel(const uint8_t* p, int bytes_per_pixel) {
        switch (bytes_per_pixel) {
            case 2:
                return static_cast<uint32_t>(p[0] | (p[1] << 8));
            case 3:
                return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            default:
                // Each byte is widened to unsigned before shifting, because a top byte of 128 or
                // more shifted by 24 does not fit a signed int.
                return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        }
    }

    // Writes only the bytes that belong to the pixel: a fourth byte written for a 3-byte pixel
    // would overwrite the start of its right neighbour, or run past the buffer at the last one.
    static void StorePixel(uint8_t* p, int bytes_per_pixel, uint32_t pixel) {
        p[0] = static_cast<uint8_t>(pixel);
        p[1] = static_cast<uint8_t>(pixel >> 8);
        if (bytes_per_pixel >= 3) {
            p[2] = static_cast<uint8_t>(pixel >> 16);
        }
        if (bytes_per_pixel == 4) {
            p[3] = static_cast<uint8_t>(pixel >> 24);
        }
    }
};

}  // namespace vornu
