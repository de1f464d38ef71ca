/*
 * Draws the fade, masked fade, tint, mosaic and blur of one block, choosing for each call between
 * vector kernels and portable loops. For all but the mosaic, VectorKernel decides from the pixel
 * layout, the key and the processor whether a vector kernel may run; otherwise ByPixelSize leads
 * into a loop built for 2, 3 or 4 bytes a pixel. The mosaic ends in KeyedCopyRows instead, which
 * takes the SIMD level itself. Nothing is kept between calls. Both routes have to give the same
 * pixels, so a change to a rule such as FadePixel has to be made in the vector kernels too.
 */
#include "effects/pixel_kind_kernels.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "effects/blur_kernels.h"
#include "graphics/keyed_copy.h"
#include "graphics/pixel_layouts.h"

namespace vornu {

namespace {

// The weight may have any value here: FadePixel computes in unsigned 32 bits, so FadeBlock sends
// this loop the weights that the vector lanes cannot hold.
template <int kBytes>
void FadePortable(const PixelBlock& block, const PixelFormat& format, int32_t a) {
    for (int32_t row = 0; row < block.height; ++row) {
        uint8_t* d = block.destination + static_cast<size_t>(row) * block.destination_pitch;
        const uint8_t* s = block.source + static_cast<size_t>(row) * block.source_pitch;
        for (int32_t i = 0; i < block.width; ++i) {
            FadePixel<kBytes>(d + i * kBytes, s + i * kBytes, a, block.key_pixel, format);
        }
    }
}

// The mask holds one byte per pixel whatever kBytes is, so it is indexed by i alone and has its
// own pitch. block.mask must be set, as it is read for every pixel.
template <int kBytes>
void MaskedFadePortable(const PixelBlock& block, const PixelFormat& format, int32_t a) {
    for (int32_t row = 0; row < block.height; ++row) {
        uint8_t* d = block.destination + static_cast<size_t>(row) * block.destination_pitch;
        const uint8_t* s = block.source + static_cast<size_t>(row) * block.source_pitch;
        const uint8_t* m = block.mask + static_cast<size_t>(row) * block.mask_pitch;
        for (int32_t i = 0; i < block.width; ++i) {
            MaskedFadePixel<kBytes>(d + i * kBytes, s + i * kBytes, m[i], a, block.key_pixel,
                                    format);
        }
    }
}

// Mixes the tint with the source and not with the destination, so a drawn pixel carries nothing of
// what was there before. With a = 64 it takes 64/256 of the tint and 192/256 of the source.
template <int kBytes>
void TintPortable(const PixelBlock& block, const PixelFormat& format, uint32_t tint, int32_t a) {
    for (int32_t row = 0; row < block.height; ++row) {
        uint8_t* d = block.destination + static_cast<size_t>(row) * block.destination_pitch;
        const uint8_t* s = block.source + static_cast<size_t>(row) * block.source_pitch;
        for (int32_t i = 0; i < block.width; ++i) {
            TintPixel<kBytes>(d + i * kBytes, s + i * kBytes, tint, a, block.key_pixel, format);
        }
    }
}

template <int kBytes>
void BlurPortable(const PixelBlock& block, const PixelFormat& format) {
    for (int32_t row = 0; row < block.height; ++row) {
        uint8_t* d = block.destination + static_cast<size_t>(row) * block.destination_pitch;
        const uint8_t* s = block.source + static_cast<size_t>(row) * block.source_pitch;
        bool edge_row = row == 0 || row == block.height - 1;
        for (int32_t i = 0; i < block.width; ++i) {
            // In a block one row high, row 0 is first and last at once, so only its two ends are
            // skipped: at width 5, columns 1 to 3 are left to BlurPixel.
            if (edge_row && (i == 0 || i == block.width - 1)) {
                continue;  // the corners are not drawn
            }
            // The source pitch goes along because the rows above and below are read from the
            // source. Column, row and block size tell BlurPixel which neighbours exist, so it does
            // not read past the block's edges.
            BlurPixel<kBytes>(d + i * kBytes, s + i * kBytes, block.source_pitch, i, row,
                              block.width, block.height, block.key_pixel, format);
        }
    }
}

// Each band of blocks is one row of corner pixels, repeated across each block; a
// transparent corner repeats as the key, so the keyed copy of that row onto each
// row of the band leaves its block undrawn.
template <int kBytes>
void MosaicRows(const PixelBlock& block, int32_t size, SimdLevel level) {
    // One row serves all bands: each band overwrites it over the full width, so nothing of the
    // band above is left in it.
    std::vector<uint8_t> pattern(static_cast<size_t>(block.width) * kBytes);
    for (int32_t top = 0; top < block.height; top += size) {
        const uint8_t* corners = block.source + static_cast<size_t>(top) * block.source_pitch;
        for (int32_t left = 0; left < block.width; left += size) {
            uint32_t pixel = LoadPixel<kBytes>(corners + static_cast<size_t>(left) * kBytes);
            // At width 10 and size 4 the blocks start at 0, 4 and 8, and the last ends at 10
            // instead of 12.
            int32_t end = std::min(block.width, left + size);
            for (int32_t i = left; i < end; ++i) {
                StorePixel<kBytes>(pattern.data() + static_cast<size_t>(i) * kBytes, pixel);
            }
        }
        int32_t rows = std::min(size, block.height - top);
        // The source pitch of 0 makes every row of the band read the same pattern row.
        KeyedCopyRows(block.destination + static_cast<size_t>(top) * block.destination_pitch,
                      block.destination_pitch, pattern.data(), 0, block.width, rows, kBytes,
                      block.key_pixel, level);
    }
}

// Which vector kernel, if any, draws pixels of this format.
enum class Kernel { kPortable, k16, k32 };

// The key has to fit because the 16-bit kernels cut it to its low 16 bits: a wider key, which
// equals no 2-byte pixel, would there hide the pixels equal to its low half. Three-byte pixels and
// other channel layouts stay portable, as the kernels have their shifts and masks built in.
Kernel VectorKernel(const PixelFormat& format, uint32_t key_pixel, SimdLevel level) {
    if (!RunsAvx2(level) || !KeyFitsPixel(key_pixel, format.bytes_per_pixel)) {
        return Kernel::kPortable;
    }
    if (format.bytes_per_pixel == 2 && IsLayout565(format)) {
        return Kernel::k16;
    }
    if (format.bytes_per_pixel == 4 && IsByteLayout(format)) {
        return Kernel::k32;
    }
    return Kernel::kPortable;
}

// The 16-bit lanes of the vector kernels hold S × a + D × (256 - a) for weights
// from 0 to 256 only.
bool WeightFitsLanes(int32_t a) {
    // The largest sum comes from an 8-bit channel, 255 × 256 = 65280, just under 65536. A weight
    // of 300 would give the other side 256 - 300 = -44, which only the 32-bit rule wraps as
    // intended.
    return a >= 0 && a <= 256;
}

// Turns a size known at run time into a template argument: the value sits in the type of the
// object passed, and the lambdas read it back with decltype(bytes)::value. Any size but 2 and 3 is
// drawn as 4 bytes.
template <typename Portable>
void ByPixelSize(int bytes_per_pixel, Portable portable) {
    switch (bytes_per_pixel) {
        case 2:
            portable(std::integral_constant<int, 2>{});
            return;
        case 3:
            portable(std::integral_constant<int, 3>{});
            return;
        default:
            portable(std::integral_constant<int, 4>{});
            return;
    }
}

}  // namespace

void FadeBlock(const PixelBlock& block, const PixelFormat& format, int32_t a, SimdLevel level) {
    Kernel kernel =
        WeightFitsLanes(a) ? VectorKernel(format, block.key_pixel, level) : Kernel::kPortable;
    if (kernel == Kernel::k16) {
        avx2::FadeRows16(block, format, a);
    } else if (kernel == Kernel::k32) {
        avx2::FadeRows32(block, format, a);
    } else {
        ByPixelSize(format.bytes_per_pixel,
                    [&](auto bytes) { FadePortable<decltype(bytes)::value>(block, format, a); });
    }
}

void MaskedFadeBlock(const PixelBlock& block, const PixelFormat& format, int32_t a,
                     SimdLevel level) {
    // The range check on a also keeps m × a within 255 × 256, the range for which the kernels'
    // division by 255 is proven.
    Kernel kernel =
        WeightFitsLanes(a) ? VectorKernel(format, block.key_pixel, level) : Kernel::kPortable;
    if (kernel == Kernel::k16) {
        avx2::MaskedFadeRows16(block, format, a);
    } else if (kernel == Kernel::k32) {
        avx2::MaskedFadeRows32(block, format, a);
    } else {
        ByPixelSize(format.bytes_per_pixel, [&](auto bytes) {
            MaskedFadePortable<decltype(bytes)::value>(block, format, a);
        });
    }
}

void TintBlock(const PixelBlock& block, const PixelFormat& format, uint32_t tint, int32_t a,
               SimdLevel level) {
    Kernel kernel =
        WeightFitsLanes(a) ? VectorKernel(format, block.key_pixel, level) : Kernel::kPortable;
    if (kernel == Kernel::k16) {
        avx2::TintRows16(block, format, tint, a);
    } else if (kernel == Kernel::k32) {
        avx2::TintRows32(block, format, tint, a);
    } else {
        ByPixelSize(format.bytes_per_pixel, [&](auto bytes) {
            TintPortable<decltype(bytes)::value>(block, format, tint, a);
        });
    }
}

void MosaicBlock(const PixelBlock& block, int bytes_per_pixel, int32_t size, SimdLevel level) {
    // This also keeps a size of 0 or less out of MosaicRows, whose loops would not advance with
    // it.
    if (size <= 1) {
        // Blocks of one pixel: each is its own corner, so this is the keyed copy.
        KeyedCopyRows(block.destination, block.destination_pitch, block.source, block.source_pitch,
                      block.width, block.height, bytes_per_pixel, block.key_pixel, level);
        return;
    }
    ByPixelSize(bytes_per_pixel,
                [&](auto bytes) { MosaicRows<decltype(bytes)::value>(block, size, level); });
}

void BlurBlock(const PixelBlock& block, const PixelFormat& format, SimdLevel level) {
    // A block one row high goes to the portable loop, whatever its width.
    Kernel kernel =
        block.height >= 2 ? VectorKernel(format, block.key_pixel, level) : Kernel::kPortable;
    const bool avx512 = RunsAvx512(level);
    // Tried from the widest registers down: a block too narrow for the AVX-512 kernel may still do
    // for the AVX2 one, and one too narrow for both gets the portable loop.
    if (kernel == Kernel::k16 && avx512 && block.width >= avx512::kBlurMinimumWidth16) {
        avx512::BlurBlock16(block);
    } else if (kernel == Kernel::k32 && avx512 && block.width >= avx512::kBlurMinimumWidth32) {
        avx512::BlurBlock32(block);
    } else if (kernel == Kernel::k16 && block.width >= avx2::kBlurMinimumWidth16) {
        avx2::BlurBlock16(block);
    } else if (kernel == Kernel::k32 && block.width >= avx2::kBlurMinimumWidth32) {
        avx2::BlurBlock32(block);
    } else {
        ByPixelSize(format.bytes_per_pixel,
                    [&](auto bytes) { BlurPortable<decltype(bytes)::value>(block, format); });
    }
}

}  // namespace vornu
