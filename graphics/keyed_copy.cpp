/*
 * Copies a pixel block row by row and leaves out the pixels that equal a key, so the destination
 * shows through there. KeyedCopyRows first settles the cases that need no comparison, then picks
 * an AVX2 kernel or the portable loop by pixel size and processor. Both routes leave the same
 * pixels behind, so that choice affects speed alone.
 */
#include "graphics/keyed_copy.h"

#include <cstring>

#include "graphics/pixel_access.h"
#include "graphics/pixel_layouts.h"

namespace vornu {

namespace {

template <int kBytes>
void PortableRows(uint8_t* destination, size_t destination_pitch, const uint8_t* source,
                  size_t source_pitch, int32_t width, int32_t height, uint32_t key_pixel) {
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* d = destination + static_cast<size_t>(row) * destination_pitch;
        const uint8_t* s = source + static_cast<size_t>(row) * source_pitch;
        for (int32_t column = 0; column < width; ++column) {
            uint32_t pixel = LoadPixel<kBytes>(s + column * kBytes);
            if (pixel != key_pixel) {
                StorePixel<kBytes>(d + column * kBytes, pixel);
            }
        }
    }
}

}  // namespace

void KeyedCopyRows(uint8_t* destination, size_t destination_pitch, const uint8_t* source,
                   size_t source_pitch, int32_t width, int32_t height, int bytes_per_pixel,
                   uint32_t key_pixel, SimdLevel level) {
    // Must come before row_bytes is computed: a negative width cast to size_t would become a huge
    // length.
    if (width <= 0 || height <= 0) {
        return;
    }
    if (!KeyFitsPixel(key_pixel, bytes_per_pixel)) {
        // No pixel of this size can equal the key: a plain copy.
        size_t row_bytes = static_cast<size_t>(width) * static_cast<size_t>(bytes_per_pixel);
        // The bytes between a row's end and the pitch stay untouched: 5 pixels of 3 bytes at a
        // pitch of 16 copy 15 bytes and leave the 16th.
        for (int32_t row = 0; row < height; ++row) {
            std::memcpy(destination + static_cast<size_t>(row) * destination_pitch,
                        source + static_cast<size_t>(row) * source_pitch, row_bytes);
        }
        return;
    }
    bool avx2 = RunsAvx2(level);
    switch (bytes_per_pixel) {
        case 2:
            if (avx2) {
                avx2::KeyedCopyRows16(destination, destination_pitch, source, source_pitch, width,
                                      height, key_pixel);
            } else {
                PortableRows<2>(destination, destination_pitch, source, source_pitch, width, height,
                                key_pixel);
            }
            return;
        // There is no AVX2 kernel for 3-byte pixels, so the level makes no difference here.
        case 3:
            PortableRows<3>(destination, destination_pitch, source, source_pitch, width, height,
                            key_pixel);
            return;
        // Any size other than 2 or 3 is handled as 4 bytes.
        default:
            if (avx2) {
                avx2::KeyedCopyRows32(destination, destination_pitch, source, source_pitch, width,
                                      height, key_pixel);
            } else {
                PortableRows<4>(destination, destination_pitch, source, source_pitch, width, height,
                                key_pixel);
            }
            return;
    }
}

}  // namespace vornu
