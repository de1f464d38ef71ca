#pragma once

#include <array>
#include <cstdint>

namespace vornu {

// The effect block of every Image: its kind (0 = none), eight parameters and the
// first-frame flag. Save files store it byte for byte, 40 bytes little-endian.
struct ImageEffect {
    int32_t kind = 0;
    std::array<int32_t, 8> p{};  // p1 … p8 are p[0] … p[7]
    uint8_t first_frame = 0;
    std::array<uint8_t, 3> padding{};

    void Clear() { *this = ImageEffect{}; }

    bool operator==(const ImageEffect&) const = default;
};

static_assert(sizeof(ImageEffect) == 40, "the effect block is 40 bytes in save files");

}  // namespace vornu
