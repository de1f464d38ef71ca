/*
 * Draws pictures and colours straight into the back buffer, in two families that treat the
 * screen's edges differently. Draw, stretch and fill cut their rectangles to the screen and paint
 * what is left, while tint and blend pass theirs through LockAsGiven and change nothing unless
 * they fit entirely. Each operation first checks that the surfaces it relies on can be used, then
 * settles its rectangles, and only then touches pixels, so a refused call leaves the back buffer
 * as it was. The format's transparent pixel serves as the key throughout, except in fills, which
 * overwrite every pixel they cover.
 */
#include "graphics/screen_operations.h"

#include <algorithm>
#include <cstdlib>

#include "effects/alpha_masked_blit.h"
#include "graphics/bitmap_operations.h"
#include "graphics/blit_clipping.h"
#include "graphics/blitter.h"
#include "graphics/pixel_loops.h"

namespace vornu {

namespace {

// A rectangle locked as given: it must lie wholly inside the surface.
bool LockAsGiven(const Surface& surface, int32_t x, int32_t y, int32_t w, int32_t h,
                 PixelRect& rect) {
    // Summed in 64 bits, as x + w can exceed int32_t: x = 2147483647 with w = 1 gives 2147483648,
    // which is then refused instead of wrapping to a negative edge.
    int64_t right = int64_t{x} + w;
    int64_t bottom = int64_t{y} + h;
    if (x < 0 || y < 0 || w < 1 || h < 1 || right > surface.width || bottom > surface.height) {
        return false;
    }
    // Narrowing loses nothing, because both edges are now known to be within the surface. They are
    // exclusive: on a 640-wide surface x = 600 with w = 40 ends at 640 and passes, while w = 41 is
    // refused.
    rect = PixelRect{x, y, static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
    return true;
}

// The pixel size must match the format, since keys and colours are passed on as pixels of that
// format.
bool Usable(const PixelFormat& format, const Surface& surface) {
    return IsSound(surface) && surface.bytes_per_pixel == format.bytes_per_pixel;
}

}  // namespace

void ScreenDraw(const PixelFormat& format, Surface& back_buffer, int32_t x, int32_t y, int32_t w,
                int32_t h, const Bitmap& source, int32_t sx, int32_t sy,
                bool hardware_acceleration) {
    if (!source.drawable() || !Usable(format, back_buffer)) {
        return;
    }
    BlitBlocks blocks = SameSizeBlocks(x, y, w, h, sx, sy);
    ClipOneToOne(blocks, back_buffer.width, back_buffer.height);
    PixelRect to;
    PixelRect from;
    // The rectangles are used only when ToRects returns true; otherwise there is nothing to draw.
    if (!ToRects(blocks, to, from)) {
        return;
    }
    // The mask replaces the colour key: this branch returns, so a masked picture never also gets
    // the keyed copy.
    if (HasAlphaMask(source)) {
        AlphaMaskedBlit(format, back_buffer, to, source.surface, from, source.surface.width,
                        source.alpha_mask, hardware_acceleration, source.in_video_memory);
        return;
    }
    CopyBlit(back_buffer, to.left, to.top, source.surface, from, KeyMode::kSourceKey,
             format.transparent_pixel);
}

void ScreenStretch(const PixelFormat& format, Surface& back_buffer, int32_t x, int32_t y, int32_t w,
                   int32_t h, const Bitmap& source, int32_t sx, int32_t sy, int32_t sw,
                   int32_t sh) {
    if (!source.drawable() || !Usable(format, back_buffer)) {
        return;
    }
    // Widened before std::abs, because the absolute value of -2147483648 does not fit in 32 bits.
    // A negative size only loses its sign: x = 50 with w = -100 still covers columns 50 to 149.
    int64_t width = std::abs(int64_t{w});
    int64_t height = std::abs(int64_t{h});
    int64_t source_width = std::abs(int64_t{sw});
    int64_t source_height = std::abs(int64_t{sh});
    // Also protects the divisions below from a zero width or height.
    if (width == 0 || height == 0 || source_width == 0 || source_height == 0) {
        return;
    }
    BlitBlocks blocks{x, y, x + width, y + height, sx, sy, sx + source_width, sy + source_height};
    if (width == source_width && height == source_height) {
        ClipOneToOne(blocks, back_buffer.width, back_buffer.height);
    } else {
        // The ratios are source pixels per screen pixel: 320 source columns on 640 screen columns
        // give 0.5. Blocks of equal size take the 1:1 path above and need no ratio.
        ClipScaled(blocks, back_buffer.width, back_buffer.height,
                   static_cast<double>(source_width) / static_cast<double>(width),
                   static_cast<double>(source_height) / static_cast<double>(height));
    }
    PixelRect to;
    PixelRect from;
    if (!ToRects(blocks, to, from)) {
        return;
    }
    StretchBlit(back_buffer, to, source.surface, from, Mirror{}, KeyMode::kSourceKey,
                format.transparent_pixel);
}

void ScreenWindow(const PixelFormat& format, Surface& back_buffer, const Bitmap& source, int32_t sx,
                  int32_t sy) {
    if (sx < 0 || sy < 0 || !source.drawable() || !Usable(format, back_buffer)) {
        return;
    }
    const Surface& picture = source.surface;
    bool wider = picture.width > back_buffer.width;
    bool lower = picture.height < back_buffer.height;
    // Here sx and sy are a place on the screen, not in the picture: a 640 × 400 picture on a 640 ×
    // 480 screen with sy = 40 starts at screen row 40. A picture exactly as high as the screen is
    // not `lower` and goes on to the window path.
    if (!wider && lower) {
        CopyBlit(back_buffer, sx, sy, picture, PixelRect{0, 0, picture.width, picture.height},
                 KeyMode::kSourceKey, format.transparent_pixel);
        return;
    }
    if (wider && lower) {
        return;
    }
    int64_t right = int64_t{sx} + back_buffer.width;
    int64_t bottom = int64_t{sy} + back_buffer.height;
    // An 800-wide picture on a 640-wide screen allows sx up to 160. A picture narrower than the
    // screen but at least as high always ends here, as even sx = 0 reaches past its right edge.
    if (right > picture.width || bottom > picture.height) {
        return;  // the window extends past S: refused
    }
    CopyBlit(back_buffer, 0, 0, picture,
             PixelRect{sx, sy, static_cast<int32_t>(right), static_cast<int32_t>(bottom)},
             KeyMode::kSourceKey, format.transparent_pixel);
}

void ScreenFill(const PixelFormat& format, Surface& back_buffer, int32_t x, int32_t y, int32_t w,
                int32_t h, uint32_t colour) {
    if (!Usable(format, back_buffer)) {
        return;
    }
    // x = -10 with w = 30 becomes columns 0 to 19. A zero or negative size leaves right <= left or
    // bottom <= top and fills nothing.
    int64_t left = std::max<int64_t>(x, 0);
    int64_t top = std::max<int64_t>(y, 0);
    int64_t right = std::min<int64_t>(int64_t{x} + w, back_buffer.width);
    int64_t bottom = std::min<int64_t>(int64_t{y} + h, back_buffer.height);
    if (right <= left || bottom <= top) {
        return;
    }
    FillBlit(back_buffer,
             PixelRect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                       static_cast<int32_t>(right), static_cast<int32_t>(bottom)},
             ColorToPixel(format, colour));
}

void ScreenTint(const PixelFormat& format, Surface& back_buffer, int32_t x, int32_t y, int32_t w,
                int32_t h, uint32_t colour, int32_t percent) {
    PixelRect rect;
    if (h < 1 || !Usable(format, back_buffer) || !LockAsGiven(back_buffer, x, y, w, h, rect)) {
        return;
    }
    const uint32_t key = format.transparent_pixel;
    const uint32_t tint = ColorToPixel(format, colour);
    const uint32_t weight = static_cast<uint32_t>(percent);
    // The key is tested on the screen's own pixel, so transparent areas of the back buffer stay
    // transparent. A percentage of 25 passes weights of 75 for the old pixel and 25 for the tint,
    // over 100.
    ChangePixels(back_buffer, rect, [&](uint32_t d, uint32_t& out) {
        if (d == key) {
            return false;
        }
        out = MixChannels(format, d, 100 - weight, tint, weight, 100);
        return true;
    });
}

void ScreenBlend(const PixelFormat& format, Surface& back_buffer, int32_t x, int32_t y, int32_t w,
                 int32_t h, const Bitmap& source, int32_t sx, int32_t sy, int32_t percent) {
    // The source's pixel size is checked as well, because its pixels are compared with the key and
    // mixed directly in this format.
    if (!source.drawable() || !Usable(format, back_buffer) || !Usable(format, source.surface)) {
        return;
    }
    PixelRect to;
    PixelRect from;
    // Both rectangles take the same w and h, so their pixels pair up one to one.
    if (!LockAsGiven(back_buffer, x, y, w, h, to) ||
        !LockAsGiven(source.surface, sx, sy, w, h, from)) {
        return;
    }
    const uint32_t key = format.transparent_pixel;
    const uint32_t weight = static_cast<uint32_t>(percent);
    SourceBlock block(source.surface, from, back_buffer, to);
    ChangePixelPairs(back_buffer, to, block,
                     [&](uint32_t d, uint32_t s, int32_t, int32_t, uint32_t& out) {
                         // Unlike the tint, this tests the source pixel; a transparent pixel
                         // already on the screen is still blended over.
                         if (s == key) {
                             return false;
                         }
                         out = MixChannels(format, d, 100 - weight, s, weight, 100);
                         return true;
                     });
}

}  // namespace vornu
