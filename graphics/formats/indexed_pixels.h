#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/formats/rgba_picture.h"

namespace vornu {

// A picture as palette indexes, the common ground of the two indexed kinds of
// entry. The palette holds each distinct colour once, as 0x00RRGGBB, sorted.
struct IndexedPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> palette;
    std::vector<uint32_t> indexes;  // one per pixel, row by row
    int bits_per_index = 1;         // the fewest that hold every index
};

IndexedPixels IndexPixels(const RgbaPicture& picture);

// How indexes are packed: whole indexes in a block of 1 to 4 bytes.
struct BlockShape {
    int bytes_per_block = 1;
    int pixels_per_block = 1;
};

// Every block size that holds at least one index of `bits`, densest packing each.
std::vector<BlockShape> BlockShapesFor(int bits_per_index);

inline size_t PackedBytes(size_t index_count, BlockShape shape) {
    size_t pixels = static_cast<size_t>(shape.pixels_per_block);
    return (index_count + pixels - 1) / pixels * static_cast<size_t>(shape.bytes_per_block);
}

// Appends the indexes in little-endian blocks, the first index in the lowest
// bits; unused indexes of the last block are 0.
void PackIndexes(const uint32_t* indexes, size_t count, BlockShape shape, int bits_per_index,
                 std::vector<uint8_t>& out);

}  // namespace vornu
