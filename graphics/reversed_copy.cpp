/*
 * Copies a row of items in reverse order: an AVX2 kernel takes the whole 32-byte blocks when the
 * level allows it, and a plain loop copies what remains.
 */
#include "graphics/reversed_copy.h"

#include <cstring>

namespace vornu {

void ReversedCopy(uint8_t* destination, const uint8_t* source, int32_t count, int item_bytes,
                  SimdLevel level) {
    int32_t done = 0;
    if (RunsAvx2(level)) {
        switch (item_bytes) {
            case 1:
                done = avx2::ReversedCopy8(destination, source, count);
                break;
            case 2:
                done = avx2::ReversedCopy16(destination, source, count);
                break;
            case 4:
                done = avx2::ReversedCopy32(destination, source, count);
                break;
            default:
                break;
        }
    }
    const size_t size = static_cast<size_t>(item_bytes);
    // The kernels fill the destination from its front, so the loop goes on at `done`; 3-byte items
    // have no kernel and start at 0.
    for (int32_t i = done; i < count; ++i) {
        std::memcpy(destination + static_cast<size_t>(i) * size,
                    source + static_cast<size_t>(count - 1 - i) * size, size);
    }
}

}  // namespace vornu
