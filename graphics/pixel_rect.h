#pragma once

#include <cstdint>

#include "graphics/formats/surface.h"

namespace vornu {

// Left, top, right, bottom; right and bottom exclusive.
struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int64_t width() const { return int64_t{right} - left; }
    int64_t height() const { return int64_t{bottom} - top; }
    bool empty() const { return right <= left || bottom <= top; }
};

// What a lock or a blit accepts: a non-empty rectangle that lies wholly inside.
inline bool LiesInside(const PixelRect& rect, const Surface& surface) {
    return !rect.empty() && rect.left >= 0 && rect.top >= 0 && rect.right <= surface.width &&
           rect.bottom <= surface.height;
}

// Bounds that guard every pixel loop: a pixel size we draw and rows that fit the buffer.
inline bool IsSound(const Surface& surface) {
    if (surface.width <= 0 || surface.height <= 0) {
        return false;
    }
    if (surface.bytes_per_pixel < 2 || surface.bytes_per_pixel > 4) {
        return false;
    }
    size_t row_bytes =
        static_cast<size_t>(surface.width) * static_cast<size_t>(surface.bytes_per_pixel);
    if (surface.pitch < row_bytes) {
        return false;
    }
    return surface.pixels.size() / surface.pitch >= static_cast<size_t>(surface.height) - 1 &&
           surface.pixels.size() - (static_cast<size_t>(surface.height) - 1) * surface.pitch >=
               row_bytes;
}

}  // namespace vornu
