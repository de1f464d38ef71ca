#pragma once

#include <cstddef>
#include <cstdint>

#include <algorithm>

#include "graphics/formats/pixel_format.h"
#include "graphics/pixel_access.h"
#include "graphics/simd_level.h"

namespace vornu {

// One visible block of a pixel effect: the back buffer's rectangle and the picture's
// block under it, of the same size, with the picture's mask rows when it has one.
// The caller has checked that every row lies inside its buffer.
struct PixelBlock {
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

// Fade, kind 5, without mask: every source pixel S that is not transparent turns
// the destination D into the mix of S with weight a and D with weight 256 - a,
// divisor 256.
void FadeBlock(const PixelBlock& block, const PixelFormat& format, int32_t a, SimdLevel level);

// Fade with mask: mask value m = 0 leaves D; otherwise a′ = m × a div 255, at most
// 255, and D becomes the mix of S with weight a′ and D with 255 - a′, divisor 256.
void MaskedFadeBlock(const PixelBlock& block, const PixelFormat& format, int32_t a,
                     SimdLevel level);

// Tint, kind 9: every source pixel S that is not transparent is drawn as the mix of
// `tint` with weight a and S with weight 256 - a, divisor 256.
void TintBlock(const PixelBlock& block, const PixelFormat& format, uint32_t tint, int32_t a,
               SimdLevel level);

// Mosaic, kind 20: blocks of `size` × `size` from the block's top-left corner, cut at
// its right and bottom edges, each filled with its corner's source pixel unless
// that is transparent. `size` is at least 1.
void MosaicBlock(const PixelBlock& block, int bytes_per_pixel, int32_t size, SimdLevel level);

// Blur, kind 27: every pixel but the four corners becomes, per channel,
// (2 P + its neighbours inside the block) / (2 + their number), unless P or a
// neighbour is transparent.
void BlurBlock(const PixelBlock& block, const PixelFormat& format, SimdLevel level);

namespace avx2 {

// The whole block, for the layouts of graphics/pixel_layouts.h and weights from 0 to
// 256; only called when the processor runs AVX2.
void FadeRows16(const PixelBlock& block, const PixelFormat& format, int32_t a);
void FadeRows32(const PixelBlock& block, const PixelFormat& format, int32_t a);
void MaskedFadeRows16(const PixelBlock& block, const PixelFormat& format, int32_t a);
void MaskedFadeRows32(const PixelBlock& block, const PixelFormat& format, int32_t a);
void TintRows16(const PixelBlock& block, const PixelFormat& format, uint32_t tint, int32_t a);
void TintRows32(const PixelBlock& block, const PixelFormat& format, uint32_t tint, int32_t a);

}  // namespace avx2

// The rules for single pixels, shared by the portable loops and the vector kernels
// row ends. Weights are unsigned 32-bit, so out-of-range ones wrap as they always did.

template <int kBytes>
inline void FadePixel(uint8_t* d, const uint8_t* s, int32_t a, uint32_t key_pixel,
                      const PixelFormat& format) {
    uint32_t source = LoadPixel<kBytes>(s);
    if (source != key_pixel) {
        StorePixel<kBytes>(
            d, MixChannels(format, source, static_cast<uint32_t>(a), LoadPixel<kBytes>(d),
                           256u - static_cast<uint32_t>(a), 256));
    }
}

template <int kBytes>
inline void MaskedFadePixel(uint8_t* d, const uint8_t* s, uint32_t m, int32_t a, uint32_t key_pixel,
                            const PixelFormat& format) {
    if (m == 0) {
        return;
    }
    uint32_t source = LoadPixel<kBytes>(s);
    if (source == key_pixel) {
        return;
    }
    int32_t weight = std::min(static_cast<int32_t>(static_cast<uint32_t>(a) * m) / 255, 255);
    StorePixel<kBytes>(
        d, MixChannels(format, source, static_cast<uint32_t>(weight), LoadPixel<kBytes>(d),
                       255u - static_cast<uint32_t>(weight), 256));
}

template <int kBytes>
inline void TintPixel(uint8_t* d, const uint8_t* s, uint32_t tint, int32_t a, uint32_t key_pixel,
                      const PixelFormat& format) {
    uint32_t source = LoadPixel<kBytes>(s);
    if (source != key_pixel) {
        StorePixel<kBytes>(d, MixChannels(format, tint, static_cast<uint32_t>(a), source,
                                          256u - static_cast<uint32_t>(a), 256));
    }
}

// (2 P + the neighbours) / (2 + count) for each channel's value.
inline uint32_t BlurMix(const PixelFormat& format, uint32_t p, const uint32_t* neighbours,
                        uint32_t count) {
    const uint32_t masks[] = {format.red_mask, format.green_mask, format.blue_mask};
    const int16_t shifts[] = {format.red_shift, format.green_shift, format.blue_shift};
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        uint32_t sum = 2 * ((p & masks[c]) >> shifts[c]);
        for (uint32_t k = 0; k < count; ++k) {
            sum += (neighbours[k] & masks[c]) >> shifts[c];
        }
        out |= (sum / (2 + count)) << shifts[c];
    }
    return out;
}

// The blur of the pixel at column i of the row at `s` (rows `pitch` apart) in a
// block of width × height: its neighbours are those inside the block.
template <int kBytes>
inline void BlurPixel(uint8_t* d, const uint8_t* s, size_t pitch, int32_t i, int32_t j,
                      int32_t width, int32_t height, uint32_t key_pixel,
                      const PixelFormat& format) {
    uint32_t p = LoadPixel<kBytes>(s);
    if (p == key_pixel) {
        return;
    }
    uint32_t neighbours[4];
    uint32_t count = 0;
    if (j > 0) {
        neighbours[count++] = LoadPixel<kBytes>(s - pitch);
    }
    if (j + 1 < height) {
        neighbours[count++] = LoadPixel<kBytes>(s + pitch);
    }
    if (i > 0) {
        neighbours[count++] = LoadPixel<kBytes>(s - kBytes);
    }
    if (i + 1 < width) {
        neighbours[count++] = LoadPixel<kBytes>(s + kBytes);
    }
    for (uint32_t k = 0; k < count; ++k) {
        if (neighbours[k] == key_pixel) {
            return;
        }
    }
    if (count > 0) {
        StorePixel<kBytes>(d, BlurMix(format, p, neighbours, count));
    }
}

}  // namespace vornu
