/*
 * Turns an RGBA picture into a sorted palette with one index per pixel, and packs such indexes
 * into little-endian blocks. IndexPixels comes first, because its bits_per_index decides which
 * shapes BlockShapesFor offers and how far apart PackIndexes places the indexes. Alpha is left
 * out, so pixels that differ only in opacity share a palette entry.
 */
#include "graphics/formats/indexed_pixels.h"

#include <algorithm>

namespace vornu {

namespace {

uint32_t RgbAt(const uint8_t* rgba) {
    return (uint32_t{rgba[0]} << 16) | (uint32_t{rgba[1]} << 8) | uint32_t{rgba[2]};
}

}  // namespace

IndexedPixels IndexPixels(const RgbaPicture& picture) {
    IndexedPixels indexed;
    indexed.width = picture.width;
    indexed.height = picture.height;
    size_t count = picture.rgba.size() / 4;
    std::vector<uint32_t> colours(count);
    for (size_t i = 0; i < count; ++i) {
        colours[i] = RgbAt(&picture.rgba[i * 4]);
    }
    indexed.palette = colours;
    // std::unique drops only adjacent duplicates, so the sort must come first; the binary search
    // below needs the order too.
    std::sort(indexed.palette.begin(), indexed.palette.end());
    indexed.palette.erase(std::unique(indexed.palette.begin(), indexed.palette.end()),
                          indexed.palette.end());
    indexed.indexes.resize(count);
    // Neighbouring pixels repeat often; reuse the last search.
    uint32_t last_colour = 0;
    uint32_t last_index = 0;
    bool have_last = false;
    for (size_t i = 0; i < count; ++i) {
        if (!have_last || colours[i] != last_colour) {
            auto found =
                std::lower_bound(indexed.palette.begin(), indexed.palette.end(), colours[i]);
            last_index = static_cast<uint32_t>(found - indexed.palette.begin());
            last_colour = colours[i];
            have_last = true;
        }
        indexed.indexes[i] = last_index;
    }
    // Starting at 1 keeps the width usable as a divisor for a picture of one colour or none. Five
    // colours give 3 bits, since 2 and 4 are too few and 8 is enough.
    int bits = 1;
    while (bits < 32 && (uint64_t{1} << bits) < indexed.palette.size()) {
        ++bits;
    }
    indexed.bits_per_index = bits;
    return indexed;
}

std::vector<BlockShape> BlockShapesFor(int bits_per_index) {
    std::vector<BlockShape> shapes;
    for (int bytes = 1; bytes <= 4; ++bytes) {
        // With 3 bits, blocks of 1 to 4 bytes hold 2, 5, 8 and 10 indexes; with 12 bits a single
        // byte holds none and is left out.
        int pixels = bytes * 8 / bits_per_index;
        if (pixels >= 1) {
            shapes.push_back(BlockShape{bytes, pixels});
        }
    }
    return shapes;
}

void PackIndexes(const uint32_t* indexes, size_t count, BlockShape shape, int bits_per_index,
                 std::vector<uint8_t>& out) {
    size_t at = 0;
    while (at < count) {
        uint64_t number = 0;
        for (int k = 0; k < shape.pixels_per_block && at < count; ++k, ++at) {
            number |= uint64_t{indexes[at]} << (k * bits_per_index);
        }
        for (int byte = 0; byte < shape.bytes_per_block; ++byte) {
            out.push_back(static_cast<uint8_t>(number >> (8 * byte)));
        }
    }
}

}  // namespace vornu
