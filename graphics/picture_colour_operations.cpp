// The pixel-by-pixel picture operations: blending, tinting and colourising.
#include <algorithm>

#include "graphics/bitmap_operations.h"
#include "graphics/blit_clipping.h"
#include "graphics/picture_operations.h"
#include "graphics/pixel_loops.h"

namespace vornu {

namespace {

// Compares bytes per pixel, not widths or heights. One format's masks and key are applied to
// pixels of both surfaces, so both must have that format's pixel size.
bool SameSizes(const PixelFormat& format, const Surface& a, const Surface& b) {
    return IsSound(a) && IsSound(b) && a.bytes_per_pixel == format.bytes_per_pixel &&
           b.bytes_per_pixel == format.bytes_per_pixel;
}

// A channel read back from a pixel and scaled to 0..255 brightness weight; a
// channel without bits weighs nothing.
uint32_t Weighted(uint32_t pixel, uint32_t mask, int16_t shift, uint32_t max, uint32_t weight) {
    if (max == 0) {
        return 0;
    }
    uint32_t value = (pixel & mask) >> shift;
    // Multiplying first keeps the precision: a full red channel gives 7650 * 255 / 255 / 100 = 76
    // whatever its bit depth, as value and max scale together.
    return weight * value / max / 100;
}

}  // namespace

void BlendPicture(const PixelFormat& format, Bitmap& destination, int32_t x, int32_t y, int32_t w,
                  int32_t h, const Bitmap& source, int32_t sx, int32_t sy, int32_t percent,
                  bool use_alpha) {
    if (!destination.drawable() || !source.drawable() ||
        !SameSizes(format, destination.surface, source.surface)) {
        return;
    }
    BlitBlocks blocks = SameSizeBlocks(x, y, w, h, sx, sy);
    ClipOneToOne(blocks, destination.surface.width, destination.surface.height);
    PixelRect to;
    PixelRect from;
    // Clipping is given only the destination's size, so a block that still reaches past the source
    // draws nothing at all, not even the part that exists. The mask offsets below also depend on
    // this test.
    if (!ToRects(blocks, to, from) || !LiesInside(from, source.surface)) {
        return;  // the lock of S is refused
    }
    const uint32_t key = format.transparent_pixel;
    const int32_t a = ScalePercent(percent, 256);
    SourceBlock block(source.surface, from, destination.surface, to);
    if (!use_alpha || !HasAlphaMask(source)) {
        // One weight serves the whole block. Percent 50 gives 128, an even mix over 256; percent
        // 100 gives 256, which leaves the destination pixel no share.
        const uint32_t weight = static_cast<uint32_t>(a);
        ChangePixelPairs(destination.surface, to, block,
                         [&](uint32_t d, uint32_t s, int32_t, int32_t, uint32_t& out) {
                             if (s == key) {
                                 return false;
                             }
                             out = MixChannels(format, d, 256 - weight, s, weight, 256);
                             return true;
                         });
        return;
    }
    // The mask has one byte per source pixel and rows as long as the surface is wide. Starting at
    // the clipped block's corner lets column and row count from there: with width 100, left 5 and
    // top 2, column 3 of row 1 reads byte 205 + 103 = 308.
    const uint8_t* mask =
        source.alpha_mask.data() +
        static_cast<size_t>(from.top) * static_cast<size_t>(source.surface.width) +
        static_cast<size_t>(from.left);
    const size_t mask_pitch = static_cast<size_t>(source.surface.width);
    ChangePixelPairs(
        destination.surface, to, block,
        [&](uint32_t d, uint32_t s, int32_t column, int32_t row, uint32_t& out) {
            if (s == key) {
                return false;
            }
            uint32_t m = mask[static_cast<size_t>(row) * mask_pitch + static_cast<size_t>(column)];
            // Skipping is not just a shortcut: mixing at weight 0 would still write d * 255 / 256
            // and darken the pixel.
            if (m == 0) {
                return false;
            }
            // Percent 50 makes a = 128, so a mask byte of 128 gives 128 * 128 / 255 = 64. Mask 255
            // at percent 100 gives 256, and without the cap at 255 the destination's weight 255 -
            // 256 would wrap.
            int32_t scaled = static_cast<int32_t>(m * static_cast<uint32_t>(a)) / 255;
            uint32_t weight = static_cast<uint32_t>(std::min(scaled, 255));
            out = MixChannels(format, s, weight, d, 255 - weight, 256);
            return true;
        });
}

void TintPicture(const PixelFormat& format, Bitmap& destination, int32_t x, int32_t y, int32_t w,
                 int32_t h, uint32_t colour, int32_t percent) {
    if (!destination.drawable() || !IsSound(destination.surface) ||
        destination.surface.bytes_per_pixel != format.bytes_per_pixel) {
        return;
    }
    // The sums are 64-bit so that a large w or h cannot overflow. A zero or negative size ends at
    // or before its start and is refused below.
    int64_t right = std::min<int64_t>(int64_t{x} + w, destination.surface.width);
    int64_t bottom = std::min<int64_t>(int64_t{y} + h, destination.surface.height);
    // Only the far edges are cut back: a rectangle beginning outside is refused.
    if (x < 0 || y < 0 || right <= x || bottom <= y) {
        return;
    }
    PixelRect rect{x, y, static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
    const uint32_t key = format.transparent_pixel;
    // Percent 50 gives 12750 / 100 = 127, leaving the old pixel 128. The weights add up to 255
    // over a divisor of 256, so even percent 0 takes a channel of 200 to 199.
    const uint32_t weight = static_cast<uint32_t>(ScalePercent(percent, 255));
    const uint32_t tint = ColorToPixel(format, colour);
    ChangePixels(destination.surface, rect, [&](uint32_t d, uint32_t& out) {
        if (d == key) {
            return false;
        }
        out = MixChannels(format, d, 255 - weight, tint, weight, 256);
        return true;
    });
}

void ColorizePicture(const PixelFormat& format, Bitmap& destination, int32_t x, int32_t y,
                     int32_t w, int32_t h, uint32_t colour) {
    if (!destination.drawable() || !IsSound(destination.surface) ||
        destination.surface.bytes_per_pixel != format.bytes_per_pixel) {
        return;
    }
    int64_t width = destination.surface.width;
    int64_t height = destination.surface.height;
    // Unlike in TintPicture, a start outside the surface is moved to the nearest edge and the size
    // counts from there: x = -10 with w = 50 covers columns 0 to 49, and x = 700 on a surface 640
    // wide covers just column 639.
    int64_t left = std::min<int64_t>(std::max(x, 0), width - 1);
    int64_t top = std::min<int64_t>(std::max(y, 0), height - 1);
    int64_t right = std::min<int64_t>(left + (w < 1 ? width : w), width);
    int64_t bottom = std::min<int64_t>(top + (h < 1 ? height : h), height);
    PixelRect rect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                   static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
    const uint32_t key = format.transparent_pixel;
    const uint32_t red = colour & 0xFF;
    const uint32_t green = (colour >> 8) & 0xFF;
    const uint32_t blue = (colour >> 16) & 0xFF;
    ChangePixels(destination.surface, rect, [&](uint32_t d, uint32_t& out) {
        if (d == key) {
            return false;
        }
        // Brightness about 0.30 red, 0.59 green and 0.11 blue of 255.
        uint32_t brightness =
            Weighted(d, format.red_mask, format.red_shift, format.red_max, 7650) +
            Weighted(d, format.green_mask, format.green_shift, format.green_max, 15045) +
            Weighted(d, format.blue_mask, format.blue_shift, format.blue_max, 2805);
        // Each channel rises from the colour's own value by its share of the distance to 255. Red
        // 100 stays 100 at brightness 0 and becomes 254 * 155 / 255 + 100 = 254 for a white pixel,
        // whose truncated weights add up to 76 + 150 + 28 = 254.
        out = RgbToPixel(format, brightness * (255 - red) / 255 + red,
                         brightness * (255 - green) / 255 + green,
                         brightness * (255 - blue) / 255 + blue);
        return true;
    });
}

}  // namespace vornu
