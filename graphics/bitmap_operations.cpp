/*
 * Creates, frees and colour-fills a Bitmap's surface, and tells whether its alpha mask can be
 * used. Creation releases the old surface first and sets has_surface only once the new one is
 * allocated, so after a failure filling does nothing and the mask test says no. The has-alpha flag
 * outlives the mask bytes, which is why the mask's size is tested as well.
 */
#include "graphics/bitmap_operations.h"

#include <algorithm>
#include <limits>
#include <new>

#include "graphics/blitter.h"

namespace vornu {

namespace {

constexpr uint32_t kTransparentColour = 0xFFFFFFFF;

}  // namespace

BitmapCreateResult CreateBitmap(Bitmap& bitmap, const PixelFormat& format, int32_t width,
                                int32_t height, bool prefer_video_memory) {
    // This runs before the checks, so a refused call loses the old picture too, while width and
    // height keep their former values.
    ReleaseBitmap(bitmap);
    if (width < 1 || height < 1 || format.bytes_per_pixel < 2 || format.bytes_per_pixel > 4) {
        return BitmapCreateResult::kRefused;
    }
    bitmap.width = width;
    bitmap.height = height;
    bitmap.in_video_memory = prefer_video_memory;
    size_t pitch = static_cast<size_t>(width) * static_cast<size_t>(format.bytes_per_pixel);
    // Dividing the limit avoids forming a product that could overflow.
    if (static_cast<size_t>(height) > std::numeric_limits<size_t>::max() / 2 / pitch) {
        return BitmapCreateResult::kOutOfMemory;
    }
    // The one place where an allocation can fail for a script's sake: it becomes a
    // result for the caller, never an exception that crosses the script machine.
    try {
        bitmap.surface = Surface::Create(width, height, format.bytes_per_pixel);
    } catch (const std::bad_alloc&) {
        bitmap.surface = Surface{};
        return BitmapCreateResult::kOutOfMemory;
    }
    bitmap.has_surface = true;
    return BitmapCreateResult::kCreated;
}

void ReleaseBitmap(Bitmap& bitmap) {
    bitmap.surface = Surface{};
    bitmap.has_surface = false;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(bitmap.alpha_mask);
}

void FillBitmap(Bitmap& bitmap, const PixelFormat& format, int32_t x, int32_t y, int32_t w,
                int32_t h, uint32_t colour) {
    if (!bitmap.drawable()) {
        return;
    }
    // Only the extent is replaced: at x = 10 on a surface 100 wide, -1 gives a right edge of 110,
    // cut to 100.
    int64_t width = w == -1 ? bitmap.surface.width : w;
    int64_t height = h == -1 ? bitmap.surface.height : h;
    int64_t left = std::max<int64_t>(x, 0);
    int64_t top = std::max<int64_t>(y, 0);
    int64_t right = std::min<int64_t>(int64_t{x} + width, bitmap.surface.width);
    int64_t bottom = std::min<int64_t>(int64_t{y} + height, bitmap.surface.height);
    if (right <= left || bottom <= top) {
        return;
    }
    uint32_t pixel =
        colour == kTransparentColour ? format.transparent_pixel : ColorToPixel(format, colour);
    FillBlit(bitmap.surface,
             PixelRect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                       static_cast<int32_t>(right), static_cast<int32_t>(bottom)},
             pixel);
}

// Counts the whole rows the mask holds: 25 bytes at width 10 make 2, too few for 3 rows.
bool HasAlphaMask(const Bitmap& bitmap) {
    return bitmap.has_alpha && bitmap.drawable() && bitmap.width == bitmap.surface.width &&
           bitmap.alpha_mask.size() / static_cast<size_t>(bitmap.surface.width) >=
               static_cast<size_t>(bitmap.surface.height);
}

}  // namespace vornu
