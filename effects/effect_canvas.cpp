/*
 * Gathers what one draw of an Image needs and does the rectangle arithmetic that keeps drawing
 * inside the surfaces. MakeEffectCanvas checks picture and display and works out the visible area;
 * CutToVisible trims a destination and its source together against that area, and ToPixelRect
 * narrows the result to 32 bits. Cutting comes before narrowing, since a rectangle too wide for 32
 * bits may fit once it is cut.
 */
#include "effects/effect_canvas.h"

#include <algorithm>
#include <limits>

#include "graphics/bitmap_operations.h"
#include "graphics/image_record.h"
#include "shell/runtime.h"

namespace vornu {

// The canvas refers to the runtime, the display's format and back buffer and the bitmap instead of
// copying them, so it must not outlive any of them.
std::optional<EffectCanvas> MakeEffectCanvas(Runtime& runtime, const ImageRecord& image,
                                             SimdLevel level) {
    const Bitmap* bitmap = image.current_bitmap();
    Display& display = runtime.display;
    // All three pixel sizes must agree, because the drawing code steps through picture and back
    // buffer with a single bytes-per-pixel value.
    if (bitmap == nullptr || !bitmap->drawable() || !IsSound(bitmap->surface) ||
        !IsSound(display.back_buffer) ||
        bitmap->surface.bytes_per_pixel != display.back_buffer.bytes_per_pixel ||
        display.format.bytes_per_pixel != display.back_buffer.bytes_per_pixel) {
        return std::nullopt;
    }
    const Scene& scene = runtime.scene;
    int32_t x = image.x;
    int32_t y = image.y;
    // An Image that is not fixed moves against the scroll: x 100 with scroll_x 30 stands at 70.
    // Subtracting as unsigned makes extreme values wrap, where signed overflow would be undefined.
    if (image.fixed == 0) {
        x = Wrap32(U32(x) - U32(scene.scroll_x));
        y = Wrap32(U32(y) - U32(scene.scroll_y));
    }
    // The screen is the back buffer; the clip rectangle narrows it.
    int32_t screen_width = std::min(display.width, display.back_buffer.width);
    int32_t screen_height = std::min(display.height, display.back_buffer.height);
    PieceRect clip{image.clip_left, image.clip_top, image.clip_right, image.clip_bottom};
    // A clip rectangle wholly off the screen leaves right at or below left here. That is not
    // refused at this point; cutting against it gives an empty rectangle, which ToPixelRect
    // rejects.
    PieceRect visible{std::max<int64_t>(0, clip.left), std::max<int64_t>(0, clip.top),
                      std::min<int64_t>(screen_width, clip.right),
                      std::min<int64_t>(screen_height, clip.bottom)};
    return EffectCanvas{runtime,
                        display.format,
                        display.back_buffer,
                        *bitmap,
                        bitmap->surface.width,
                        bitmap->surface.height,
                        x,
                        y,
                        screen_width,
                        screen_height,
                        clip,
                        visible,
                        HasAlphaMask(*bitmap),
                        runtime.settings.hardware_acceleration != 0,
                        level};
}

void CutToVisible(PieceRect& destination, PieceRect& source, const PieceRect& visible) {
    // Source and destination move by the same amount, which holds only for unscaled drawing.
    // Destination columns -10 to 90 over source 0 to 100, with 0 to 50 visible, become 0 to 50
    // over 10 to 60.
    if (destination.left < visible.left) {
        source.left += visible.left - destination.left;
        destination.left = visible.left;
    }
    if (destination.top < visible.top) {
        source.top += visible.top - destination.top;
        destination.top = visible.top;
    }
    if (destination.right > visible.right) {
        source.right -= destination.right - visible.right;
        destination.right = visible.right;
    }
    if (destination.bottom > visible.bottom) {
        source.bottom -= destination.bottom - visible.bottom;
        destination.bottom = visible.bottom;
    }
}

bool VisibleBlock(const EffectCanvas& canvas, PixelRect& destination, PixelRect& source) {
    // Widened before the addition, so a position near the 32-bit limit plus the picture's size
    // cannot overflow.
    PieceRect to{canvas.x, canvas.y, int64_t{canvas.x} + canvas.w, int64_t{canvas.y} + canvas.h};
    PieceRect from{0, 0, canvas.w, canvas.h};
    CutToVisible(to, from, canvas.visible);
    return ToPixelRect(to, destination) && ToPixelRect(from, source);
}

bool ToPixelRect(const PieceRect& rect, PixelRect& out) {
    constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
    // Once the rectangle is known not to be empty, checking the low sides against the minimum and
    // the high sides against the maximum bounds all four. On failure `out` is left untouched.
    if (rect.empty() || rect.left < kLow || rect.top < kLow || rect.right > kHigh ||
        rect.bottom > kHigh) {
        return false;
    }
    out = PixelRect{static_cast<int32_t>(rect.left), static_cast<int32_t>(rect.top),
                    static_cast<int32_t>(rect.right), static_cast<int32_t>(rect.bottom)};
    return true;
}

}  // namespace vornu
