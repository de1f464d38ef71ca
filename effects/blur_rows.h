#pragma once

// What the blur's vector kernels share: the split form of a source pixel, the three
// split rows they roll down the block, and the edge columns drawn one pixel at a
// time from those rows.
//
// Every source pixel is read five times, as the centre and as a neighbour of four
// others, so each source row is split into lanes once. A split pixel carries a
// marker for the transparent pixel that shows in any sum it takes part in, so the
// five pixels of a blurred one need no compares.
//
// 4-byte pixels (8-bit channels in the low three bytes): the pixel with its fourth
// byte replaced by 0x40 (kKeyMarker) for the transparent pixel and 0 otherwise.
// Summed byte by byte in 16-bit lanes, six fourth bytes reach at most 6 × 0x40, and
// any marker among them leaves a nonzero quotient.
//
// 5-6-5 pixels, in two planes of 16-bit lanes: the outer channels as the bytes of
// one lane (six of them sum to at most 186 per byte, without a carry), and the
// middle channel where it lies, or 0xFFFF for the transparent pixel. Sums of the
// middle lanes saturate, so a transparent pixel leaves them at 0x8000 or more while
// six others reach only 6 × 0x7E0.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/pixel_access.h"

namespace vornu::blur {

inline constexpr uint32_t kKeyMarker = 0x40000000;
inline constexpr uint32_t kChannels888 = 0x00FFFFFF;
inline constexpr uint16_t kMiddle565 = 0x07E0;
inline constexpr uint16_t kKey565 = 0xFFFF;

inline uint32_t Split888(uint32_t pixel, uint32_t key_pixel) {
    return (pixel & kChannels888) | (pixel == key_pixel ? kKeyMarker : 0);
}

inline uint16_t Outer565(uint32_t pixel) {
    return static_cast<uint16_t>((pixel & 0x001F) | ((pixel >> 3) & 0x1F00));
}

inline uint16_t Middle565(uint32_t pixel, uint32_t key_pixel) {
    return pixel == key_pixel ? kKey565 : static_cast<uint16_t>(pixel & kMiddle565);
}

// x div 6 and x div 5 as (x × m) >> 16, the form the vector kernels take in 16-bit lanes.
inline constexpr int16_t kSixth = 10923;
inline constexpr int16_t kFifth = 13108;

constexpr bool Divides(uint32_t multiplier, uint32_t divisor, uint32_t highest) {
    for (uint32_t x = 0; x <= highest; ++x) {
        if ((x * multiplier) >> 16 != x / divisor) {
            return false;
        }
    }
    return true;
}
// Channel bytes and the middle channels where they lie, six or five of them (an edge
// pixel has three neighbours); the marker bytes stay far below.
static_assert(Divides(kSixth, 6, 6 * kMiddle565) && Divides(kFifth, 5, 5 * kMiddle565));

// An edge pixel from its split form, that of its one neighbour along the edge's
// inside and its two neighbours along the edge: (2 P + the three) / 5 per channel.
// False when one of the four is transparent.
inline bool BlurSide888(uint32_t p, uint32_t inside, uint32_t before, uint32_t after,
                        uint32_t& blurred) {
    if (((p | inside | before | after) & ~kChannels888) != 0) {
        return false;
    }
    blurred = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t sum = 2 * ((p >> shift) & 0xFF) + ((inside >> shift) & 0xFF) +
                       ((before >> shift) & 0xFF) + ((after >> shift) & 0xFF);
        blurred |= (sum / 5) << shift;
    }
    return true;
}

// The same for 5-6-5: the outer bytes, each divided by 5, go back to bits 0 and 11;
// the middle sum divided by 5 keeps the quotient of its channel where it lies.
inline bool BlurSide565(const uint16_t (&outer)[4], const uint16_t (&middle)[4],
                        uint32_t& blurred) {
    if ((middle[0] | middle[1] | middle[2] | middle[3]) > kMiddle565) {
        return false;
    }
    uint32_t o = 2u * outer[0] + outer[1] + outer[2] + outer[3];
    uint32_t m = 2u * middle[0] + middle[1] + middle[2] + middle[3];
    blurred = ((o & 0xFF) / 5) | (((o >> 8) / 5) << 11) | ((m / 5) & kMiddle565);
    return true;
}

// Three split rows, rolled down the block: the rows above, at and below the one
// being drawn, each of `kPlanes` planes of lanes one after the other. Every plane
// starts at the same offset in a cache line as `aligned_like`, a destination row,
// so that a vector at a column aligned there is aligned here too (a lane is as wide
// as a pixel). The kernels read only lanes they have written.
template <typename Lane, int kPlanes>
class RollingRows {
public:
    static constexpr size_t kLine = 64;
    static constexpr size_t kLanesPerLine = kLine / sizeof(Lane);

    RollingRows(int32_t width, const uint8_t* aligned_like)
        : plane_lanes((static_cast<size_t>(width) + kLanesPerLine - 1) & ~(kLanesPerLine - 1)),
          storage_(
              std::make_unique_for_overwrite<Lane[]>(3 * kPlanes * plane_lanes + kLanesPerLine)) {
        size_t have = reinterpret_cast<uintptr_t>(storage_.get()) % kLine;
        size_t want = reinterpret_cast<uintptr_t>(aligned_like) % kLine;
        Lane* first = storage_.get() + (want + kLine - have) % kLine / sizeof(Lane);
        up = first;
        at = first + kPlanes * plane_lanes;
        down = first + 2 * kPlanes * plane_lanes;
    }

    void StepDown() {
        Lane* spare = up;
        up = at;
        at = down;
        down = spare;
    }

    // Lanes from one plane to the next within a row.
    const size_t plane_lanes;
    Lane* up = nullptr;
    Lane* at = nullptr;
    Lane* down = nullptr;

private:
    std::unique_ptr<Lane[]> storage_;
};

// The first column from 1 whose pixel starts a `vector_bytes`-aligned block of the
// row at `row`, within one vector of column 1; column 1 when the row's pixels do
// not fall on such a boundary.
inline int32_t FirstAlignedColumn(const uint8_t* row, int bytes_per_pixel, size_t vector_bytes) {
    size_t offset = reinterpret_cast<uintptr_t>(row + bytes_per_pixel) % vector_bytes;
    size_t gap = (vector_bytes - offset) % vector_bytes;
    if (gap % static_cast<size_t>(bytes_per_pixel) != 0) {
        return 1;
    }
    return 1 + static_cast<int32_t>(gap / static_cast<size_t>(bytes_per_pixel));
}

}  // namespace vornu::blur
