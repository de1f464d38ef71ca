#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/formats/surface.h"
#include "graphics/pixel_access.h"
#include "graphics/pixel_rect.h"

namespace vornu {

// Where a pixel loop reads its source block: the surface itself, or a copy of the
// block when the loop also writes that surface there, so that every pixel is read
// as it was before the loop.
class SourceBlock {
public:
    SourceBlock(const Surface& source, const PixelRect& rect, const Surface& destination,
                const PixelRect& destination_rect) {
        bool overlap = &source == &destination && rect.left < destination_rect.right &&
                       destination_rect.left < rect.right && rect.top < destination_rect.bottom &&
                       destination_rect.top < rect.bottom;
        if (!overlap) {
            first_ = source.At(rect.left, rect.top);
            pitch_ = source.pitch;
            return;
        }
        copy_ = Surface::Create(static_cast<int32_t>(rect.width()),
                                static_cast<int32_t>(rect.height()), source.bytes_per_pixel);
        for (int32_t row = 0; row < copy_.height; ++row) {
            std::memcpy(copy_.Row(row), source.At(rect.left, rect.top + row), copy_.pitch);
        }
        first_ = copy_.pixels.data();
        pitch_ = copy_.pitch;
    }

    SourceBlock(const SourceBlock&) = delete;
    SourceBlock& operator=(const SourceBlock&) = delete;

    const uint8_t* first() const { return first_; }
    size_t pitch() const { return pitch_; }

private:
    Surface copy_;
    const uint8_t* first_ = nullptr;
    size_t pitch_ = 0;
};

// Calls change(pixel, out) for every pixel of `rect` (inside `surface`); a true
// result stores `out`.
template <int kBytes, typename Change>
void ChangePixelsOf(Surface& surface, const PixelRect& rect, Change& change) {
    for (int32_t row = rect.top; row < rect.bottom; ++row) {
        uint8_t* p = surface.At(rect.left, row);
        for (int32_t column = rect.left; column < rect.right; ++column, p += kBytes) {
            uint32_t out = 0;
            if (change(LoadPixel<kBytes>(p), out)) {
                StorePixel<kBytes>(p, out);
            }
        }
    }
}

template <typename Change>
void ChangePixels(Surface& surface, const PixelRect& rect, Change change) {
    switch (surface.bytes_per_pixel) {
        case 2:
            ChangePixelsOf<2>(surface, rect, change);
            return;
        case 3:
            ChangePixelsOf<3>(surface, rect, change);
            return;
        default:
            ChangePixelsOf<4>(surface, rect, change);
            return;
    }
}

// Calls change(destination pixel, source pixel, column, row, out) for every pixel of
// `rect` and the pixel of `source` at the same offset (column and row count from the
// blocks' corners); a true result stores `out`.
template <int kBytes, typename Change>
void ChangePixelPairsOf(Surface& surface, const PixelRect& rect, const SourceBlock& source,
                        Change& change) {
    int32_t width = static_cast<int32_t>(rect.width());
    int32_t height = static_cast<int32_t>(rect.height());
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* d = surface.At(rect.left, rect.top + row);
        const uint8_t* s = source.first() + static_cast<size_t>(row) * source.pitch();
        for (int32_t column = 0; column < width; ++column, d += kBytes, s += kBytes) {
            uint32_t out = 0;
            if (change(LoadPixel<kBytes>(d), LoadPixel<kBytes>(s), column, row, out)) {
                StorePixel<kBytes>(d, out);
            }
        }
    }
}

template <typename Change>
void ChangePixelPairs(Surface& surface, const PixelRect& rect, const SourceBlock& source,
                      Change change) {
    switch (surface.bytes_per_pixel) {
        case 2:
            ChangePixelPairsOf<2>(surface, rect, source, change);
            return;
        case 3:
            ChangePixelPairsOf<3>(surface, rect, source, change);
            return;
        default:
            ChangePixelPairsOf<4>(surface, rect, source, change);
            return;
    }
}

}  // namespace vornu
