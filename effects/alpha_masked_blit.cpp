/*
 * Checks one alpha-masked blit, reduces it to row pointers and draws it with a row loop suited to
 * the processor. AlphaMaskedBlit turns away mismatched formats, rectangles and masks before it
 * forms any pointer, because the row loops do no bounds checks. SourceBlock supplies the source
 * rows, and DrawRows picks an AVX2 kernel or PortableRows from the SIMD level, the key and the
 * pixel layout. Both ways follow the rule of AlphaPixel, so the choice is one of speed.
 */
#include "effects/alpha_masked_blit.h"

#include <cstring>

#include "effects/alpha_blit_kernels.h"
#include "graphics/pixel_layouts.h"
#include "graphics/pixel_loops.h"

namespace vornu {

namespace {

constexpr uint64_t kAllOpaque = ~uint64_t{0};

uint64_t EightMaskBytes(const uint8_t* mask) {
    uint64_t bytes = 0;
    // Copied with memcpy because the mask pointer may have any alignment. Byte order does not
    // matter, as the value is only compared with all zeros and all ones.
    std::memcpy(&bytes, mask, sizeof bytes);
    return bytes;
}

// Runs of fully transparent and fully opaque mask bytes are the common case in real
// pictures; eight at a time they cost one test.
template <int kBytes>
void PortableRows(const AlphaBlitRows& rows, const PixelFormat& format) {
    for (int32_t row = 0; row < rows.height; ++row) {
        uint8_t* d = rows.destination + static_cast<size_t>(row) * rows.destination_pitch;
        const uint8_t* s = rows.source + static_cast<size_t>(row) * rows.source_pitch;
        const uint8_t* m = rows.mask + static_cast<size_t>(row) * rows.mask_pitch;
        int32_t column = 0;
        for (; column + 8 <= rows.width; column += 8) {
            uint64_t eight = EightMaskBytes(m + column);
            if (eight == 0) {
                continue;
            }
            // The destination is not read here, but the key still has to be tested: an opaque mask
            // byte does not make a key pixel visible.
            if (eight == kAllOpaque) {
                for (int32_t i = column; i < column + 8; ++i) {
                    uint32_t pixel = LoadPixel<kBytes>(s + i * kBytes);
                    if (pixel != rows.key_pixel) {
                        StorePixel<kBytes>(d + i * kBytes, pixel);
                    }
                }
                continue;
            }
            for (int32_t i = column; i < column + 8; ++i) {
                AlphaPixel<kBytes>(d + i * kBytes, s + i * kBytes, m[i], rows.key_pixel, format);
            }
        }
        for (; column < rows.width; ++column) {
            AlphaPixel<kBytes>(d + column * kBytes, s + column * kBytes, m[column], rows.key_pixel,
                               format);
        }
    }
}

void DrawRows(const AlphaBlitRows& rows, const PixelFormat& format, SimdLevel level) {
    // AlphaBlitRows16 cuts the key to 16 bits, so a key of 0x1F81F would match pixels of 0xF81F
    // there, which the portable loop draws.
    bool avx2 = RunsAvx2(level) &&
                KeyFitsPixel(rows.key_pixel, format.bytes_per_pixel);
    switch (format.bytes_per_pixel) {
        case 2:
            if (avx2 && IsLayout565(format)) {
                avx2::AlphaBlitRows16(rows, format);
            } else {
                PortableRows<2>(rows, format);
            }
            return;
        case 3:
            PortableRows<3>(rows, format);
            return;
        default:
            if (avx2 && IsByteLayout(format)) {
                avx2::AlphaBlitRows32(rows, format);
            } else {
                PortableRows<4>(rows, format);
            }
            return;
    }
}

bool MaskCovers(std::span<const uint8_t> alpha_mask, int32_t source_width,
                const PixelRect& source_rect) {
    // Past the row length the index would run on into the next mask row.
    if (source_width < source_rect.right) {
        return false;
    }
    // One past the last mask byte used; the last row need only reach the right edge. With a width
    // of 100, right 30 and bottom 10 that is 9 * 100 + 30 = 930 bytes, not 1000. The 64-bit
    // product of two 32-bit values cannot overflow.
    uint64_t end =
        static_cast<uint64_t>(source_rect.bottom - 1) * static_cast<uint64_t>(source_width) +
        static_cast<uint64_t>(source_rect.right);
    return end <= alpha_mask.size();
}

}  // namespace

void AlphaMaskedBlit(const PixelFormat& format, Surface& destination,
                     const PixelRect& destination_rect, const Surface& source,
                     const PixelRect& source_rect, int32_t source_width,
                     std::span<const uint8_t> alpha_mask, bool work_on_copy,
                     bool source_in_video_memory, SimdLevel level) {
    if (!IsSound(destination) || !IsSound(source) ||
        destination.bytes_per_pixel != format.bytes_per_pixel ||
        source.bytes_per_pixel != format.bytes_per_pixel) {
        return;
    }
    if (!LiesInside(destination_rect, destination) || !LiesInside(source_rect, source) ||
        destination_rect.width() != source_rect.width() ||
        destination_rect.height() != source_rect.height() ||
        !MaskCovers(alpha_mask, source_width, source_rect)) {
        return;
    }
    SourceBlock block(source, source_rect, destination, destination_rect);
    AlphaBlitRows rows;
    rows.destination = destination.At(destination_rect.left, destination_rect.top);
    rows.destination_pitch = destination.pitch;
    rows.source = block.first();
    rows.source_pitch = block.pitch();
    // With a width of 100, a source rectangle at left 5, top 2 starts at mask byte 205.
    rows.mask = alpha_mask.data() +
                static_cast<size_t>(source_rect.top) * static_cast<size_t>(source_width) +
                static_cast<size_t>(source_rect.left);
    rows.mask_pitch = static_cast<size_t>(source_width);
    rows.width = static_cast<int32_t>(destination_rect.width());
    rows.height = static_cast<int32_t>(destination_rect.height());
    rows.key_pixel = format.transparent_pixel;
    DrawRows(rows, format, level);
}

}  // namespace vornu
