#pragma once

#include <array>
#include <cstdint>

#include "graphics/formats/pixel_format.h"

namespace vornu {

// ColorToPixel split per channel: each table holds one term of the formula for
// every byte value, so a conversion is three loads and two additions and gives
// the formula's result bit for bit.
struct ChannelTables {
    std::array<uint32_t, 256> red{};
    std::array<uint32_t, 256> green{};
    std::array<uint32_t, 256> blue{};

    explicit ChannelTables(const PixelFormat& format) {
        for (uint32_t value = 0; value < 256; ++value) {
            red[value] = (value * format.red_max / 255) << format.red_shift;
            green[value] = (value * format.green_max / 255) << format.green_shift;
            blue[value] = (value * format.blue_max / 255) << format.blue_shift;
        }
    }

    uint32_t Pixel(uint8_t r, uint8_t g, uint8_t b) const { return red[r] + green[g] + blue[b]; }
};

}  // namespace vornu
