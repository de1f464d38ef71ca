#pragma once

#include <cstdint>

#include "graphics/formats/pixel_format.h"

namespace vornu {

// Pixels of a size known at compile time, little-endian whatever the host.
template <int kBytes>
inline uint32_t LoadPixel(const uint8_t* p) {
    uint32_t value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
    if constexpr (kBytes >= 3) {
        value |= static_cast<uint32_t>(p[2]) << 16;
    }
    if constexpr (kBytes == 4) {
        value |= static_cast<uint32_t>(p[3]) << 24;
    }
    return value;
}

template <int kBytes>
inline void StorePixel(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    if constexpr (kBytes >= 3) {
        p[2] = static_cast<uint8_t>(value >> 16);
    }
    if constexpr (kBytes == 4) {
        p[3] = static_cast<uint8_t>(value >> 24);
    }
}

// The per-channel mix every pixel rule uses: for each channel mask M,
// ((a & M) * wa + (b & M) * wb) / divisor, masked with M again; the three added.
// Unsigned 32-bit throughout, so out-of-range weights wrap as they always did.
inline uint32_t MixChannels(const PixelFormat& format, uint32_t a, uint32_t wa, uint32_t b,
                            uint32_t wb, uint32_t divisor) {
    uint32_t red =
        (((a & format.red_mask) * wa + (b & format.red_mask) * wb) / divisor) & format.red_mask;
    uint32_t green = (((a & format.green_mask) * wa + (b & format.green_mask) * wb) / divisor) &
                     format.green_mask;
    uint32_t blue =
        (((a & format.blue_mask) * wa + (b & format.blue_mask) * wb) / divisor) & format.blue_mask;
    return red + green + blue;
}

// A percentage scaled to `full` the way the original integers did it: the product
// wraps at 32 bits and the quotient truncates towards zero.
inline int32_t ScalePercent(int32_t percent, uint32_t full) {
    return static_cast<int32_t>(static_cast<uint32_t>(percent) * full) / 100;
}

}  // namespace vornu
