#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/formats/pixel_format.h"
#include "graphics/pixel_access.h"

namespace vornu {

// One alpha-masked blit, checked and reduced to rows of pointers.
struct AlphaBlitRows {
    uint8_t* destination = nullptr;
    size_t destination_pitch = 0;
    const uint8_t* source = nullptr;
    size_t source_pitch = 0;
    const uint8_t* mask = nullptr;
    size_t mask_pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t key_pixel = 0;
};

// The rule for a single pixel, shared by every kernel for its odd ends.
template <int kBytes>
inline void AlphaPixel(uint8_t* d, const uint8_t* s, uint32_t m, uint32_t key_pixel,
                       const PixelFormat& format) {
    if (m == 0) {
        return;
    }
    uint32_t source = LoadPixel<kBytes>(s);
    if (source == key_pixel) {
        return;
    }
    if (m == 255) {
        StorePixel<kBytes>(d, source);
        return;
    }
    uint32_t destination = LoadPixel<kBytes>(d);
    StorePixel<kBytes>(d, MixChannels(format, source, m, destination, 255 - m, 256));
}

namespace avx2 {

// Only for the standard layouts (8-bit channels in the low three bytes; 5-6-5), and
// only called when the processor runs AVX2.
void AlphaBlitRows16(const AlphaBlitRows& rows, const PixelFormat& format);
void AlphaBlitRows32(const AlphaBlitRows& rows, const PixelFormat& format);

}  // namespace avx2

}  // namespace vornu
