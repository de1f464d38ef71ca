#pragma once

#include <cstdint>
#include <optional>

#include "graphics/bitmap.h"
#include "graphics/formats/pixel_format.h"
#include "graphics/formats/surface.h"
#include "graphics/pixel_rect.h"
#include "graphics/simd_level.h"

namespace vornu {

struct Runtime;
struct ImageRecord;

// A rectangle in wide integers: pieces are computed from script values and may lie
// anywhere before they are cut to the picture and the screen.
struct PieceRect {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
};

// Everything one effect draw needs, taken once per Image and frame: the picture,
// where the Image stands on the screen, and the part of the screen it may touch.
struct EffectCanvas {
    Runtime& runtime;
    const PixelFormat& format;
    Surface& back_buffer;
    const Bitmap& bitmap;
    int32_t w = 0;  // the picture's size
    int32_t h = 0;
    int32_t x = 0;  // the Image's on-screen position (x′, y′)
    int32_t y = 0;
    int32_t screen_width = 0;
    int32_t screen_height = 0;
    PieceRect clip;     // the Image's clip rectangle
    PieceRect visible;  // the screen cut by the clip rectangle
    bool masked = false;
    bool work_on_copy = false;  // the hardware-acceleration setting, for the masked blit
    SimdLevel level = SimdLevel::kPortable;
};

// Nothing when the Image has no picture to draw or the display has no back buffer.
std::optional<EffectCanvas> MakeEffectCanvas(Runtime& runtime, const ImageRecord& image,
                                             SimdLevel level);

// The Image's whole rectangle at (x′, y′) cut to the visible part of the screen, and
// the block of the picture under it (cut on the same sides). False when nothing of
// it is visible.
bool VisibleBlock(const EffectCanvas& canvas, PixelRect& destination, PixelRect& source);

// Cuts the destination to the visible rectangle; what goes from a side of the
// destination goes from the same side of the source.
void CutToVisible(PieceRect& destination, PieceRect& source, const PieceRect& visible);

// A wide rectangle as a surface rectangle; false when it is empty or leaves 32 bits.
bool ToPixelRect(const PieceRect& rect, PixelRect& out);

// Wrapping 32-bit arithmetic, as the effect formulas are computed.
inline int32_t Wrap32(uint32_t value) {
    return static_cast<int32_t>(value);
}
inline uint32_t U32(int32_t value) {
    return static_cast<uint32_t>(value);
}
inline int32_t Abs32(int32_t value) {
    return value < 0 ? Wrap32(0u - U32(value)) : value;
}

// ⌈a / b⌉ for a ≥ 0 and b ≥ 1, in wide integers.
inline int64_t CeilDivide(int64_t a, int64_t b) {
    return a <= 0 ? 0 : (a - 1) / b + 1;
}

}  // namespace vornu
