/*
 * Copies, scales and fills rectangles of raw pixels in memory surfaces. The two blits check their
 * input first, then work out which destination columns and rows are visible, and return true
 * without drawing when there are none. If source and destination are the same surface and the
 * blocks overlap, the blit calls itself again with a snapshot as its source. StretchBlit passes
 * unmirrored blits of equal size to CopyBlit, and otherwise builds lookup tables of source columns
 * and rows for DrawStretchRows.
 */
#include "graphics/blitter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/keyed_copy.h"
#include "graphics/pixel_access.h"
#include "graphics/stretch_rows.h"

namespace vornu {

namespace {

// Pixels are moved as raw bytes with no conversion, so both surfaces need the same pixel size.
// Channel layouts are not compared.
bool Compatible(const Surface& destination, const Surface& source) {
    return IsSound(destination) && IsSound(source) &&
           destination.bytes_per_pixel == source.bytes_per_pixel;
}

// Right and bottom edges are exclusive, so blocks that merely touch do not intersect: columns 0 to
// 10 and 10 to 20 share no pixel.
bool Intersect(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The source as it was, for a blit that writes the surface it reads.
Surface Snapshot(const Surface& source, const PixelRect& rect) {
    // Only `rect` is copied, so its top-left pixel becomes (0, 0) of the copy. Callers must then
    // use a source rectangle that starts at 0, 0.
    Surface copy = Surface::Create(static_cast<int32_t>(rect.width()),
                                   static_cast<int32_t>(rect.height()), source.bytes_per_pixel);
    for (int32_t row = 0; row < copy.height; ++row) {
        std::memcpy(copy.Row(row), source.At(rect.left, rect.top + row), copy.pitch);
    }
    return copy;
}

// Destination columns (or rows) [first, last) of a span of `length` starting at
// `start` that fall inside [0, limit).
struct Visible {
    int64_t first = 0;
    int64_t last = 0;
};

// A start of -3, a length of 10 and a limit of 5 give first 3 and last 8: indices 3 to 7 land on 0
// to 4. A span wholly outside gives last <= first, which callers must test before using the
// result.
Visible VisiblePart(int64_t start, int64_t length, int64_t limit) {
    Visible visible;
    visible.first = std::max<int64_t>(0, -start);
    visible.last = std::min<int64_t>(length, limit - start);
    return visible;
}

// The source index under the centre of destination index `i` of `destination_length`.
uint32_t NearestSource(int64_t i, int64_t destination_length, int64_t source_length,
                       bool mirrored) {
    // The centre (d + 0.5) * source / destination is doubled to stay in integers. The largest d
    // still gives a result below the source length. Mirroring turns the destination index round
    // before the division, so the rounding is mirrored too: 3 pixels from 2 read 0, 1, 1, and
    // mirrored 1, 1, 0.
    uint64_t d = static_cast<uint64_t>(mirrored ? destination_length - 1 - i : i);
    return static_cast<uint32_t>((2 * d + 1) * static_cast<uint64_t>(source_length) /
                                 (2 * static_cast<uint64_t>(destination_length)));
}

// Stores the first row pixel by pixel, then copies its bytes to the rows below. `rect` must be
// clipped and not empty, since nothing is checked here.
template <int kBytes>
void FillRows(Surface& destination, const PixelRect& rect, uint32_t pixel) {
    uint8_t* first = destination.At(rect.left, rect.top);
    for (int32_t column = 0; column < rect.width(); ++column) {
        StorePixel<kBytes>(first + column * kBytes, pixel);
    }
    size_t row_bytes = static_cast<size_t>(rect.width()) * kBytes;
    for (int32_t row = rect.top + 1; row < rect.bottom; ++row) {
        std::memcpy(destination.At(rect.left, row), first, row_bytes);
    }
}

}  // namespace

bool CopyBlit(Surface& destination, int32_t x, int32_t y, const Surface& source,
              const PixelRect& source_rect, KeyMode key_mode, uint32_t key_pixel, SimdLevel level) {
    if (!Compatible(destination, source) || !LiesInside(source_rect, source)) {
        return false;
    }
    Visible columns = VisiblePart(x, source_rect.width(), destination.width);
    Visible rows = VisiblePart(y, source_rect.height(), destination.height);
    // A blit that falls wholly outside the destination is a success with nothing to draw, unlike
    // the refusals above.
    if (columns.last <= columns.first || rows.last <= rows.first) {
        return true;
    }
    // The source loses the same columns and rows as the destination. With x = -3, a source left of
    // 10 and a width of 8, the copy reads from column 13 and writes from column 0.
    PixelRect from{static_cast<int32_t>(source_rect.left + columns.first),
                   static_cast<int32_t>(source_rect.top + rows.first),
                   static_cast<int32_t>(source_rect.left + columns.last),
                   static_cast<int32_t>(source_rect.top + rows.last)};
    int32_t to_x = static_cast<int32_t>(x + columns.first);
    int32_t to_y = static_cast<int32_t>(y + rows.first);
    PixelRect to{to_x, to_y, static_cast<int32_t>(to_x + from.width()),
                 static_cast<int32_t>(to_y + from.height())};
    // Tested after clipping, so parts that are dropped cannot force a snapshot. The second call
    // has a different source object and therefore does not come here again.
    if (&source == &destination && Intersect(from, to)) {
        Surface copy = Snapshot(source, from);
        return CopyBlit(destination, to_x, to_y, copy, PixelRect{0, 0, copy.width, copy.height},
                        key_mode, key_pixel, level);
    }
    int32_t width = static_cast<int32_t>(from.width());
    int32_t height = static_cast<int32_t>(from.height());
    if (key_mode == KeyMode::kSourceKey) {
        KeyedCopyRows(destination.At(to_x, to_y), destination.pitch, source.At(from.left, from.top),
                      source.pitch, width, height, source.bytes_per_pixel, key_pixel, level);
        return true;
    }
    size_t row_bytes = static_cast<size_t>(width) * static_cast<size_t>(source.bytes_per_pixel);
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(destination.At(to_x, to_y + row), source.At(from.left, from.top + row),
                    row_bytes);
    }
    return true;
}

bool StretchBlit(Surface& destination, const PixelRect& destination_rect, const Surface& source,
                 const PixelRect& source_rect, Mirror mirror, KeyMode key_mode, uint32_t key_pixel,
                 SimdLevel level) {
    if (!Compatible(destination, source) || !LiesInside(source_rect, source) ||
        destination_rect.empty()) {
        return false;
    }
    int64_t destination_width = destination_rect.width();
    int64_t destination_height = destination_rect.height();
    if (!mirror.left_right && !mirror.top_bottom && destination_width == source_rect.width() &&
        destination_height == source_rect.height()) {
        return CopyBlit(destination, destination_rect.left, destination_rect.top, source,
                        source_rect, key_mode, key_pixel, level);
    }
    // Indices count from the edge of the unclipped destination rectangle, and the scale below uses
    // its full size, so clipping does not shift or rescale the visible pixels.
    Visible columns = VisiblePart(destination_rect.left, destination_width, destination.width);
    Visible rows = VisiblePart(destination_rect.top, destination_height, destination.height);
    if (columns.last <= columns.first || rows.last <= rows.first) {
        return true;
    }
    // The unclipped rectangles are compared here, and the whole source block is copied so that the
    // scale stays the same.
    if (&source == &destination && Intersect(source_rect, destination_rect)) {
        Surface copy = Snapshot(source, source_rect);
        return StretchBlit(destination, destination_rect, copy,
                           PixelRect{0, 0, copy.width, copy.height}, mirror, key_mode, key_pixel,
                           level);
    }
    // The column mapping is the same for every row, so it is worked out once. The entries count
    // from the left edge of the surface, not of `source_rect`, because the row pointers below come
    // from Row.
    std::vector<int32_t> source_columns;
    source_columns.reserve(static_cast<size_t>(columns.last - columns.first));
    for (int64_t i = columns.first; i < columns.last; ++i) {
        source_columns.push_back(
            source_rect.left + static_cast<int32_t>(NearestSource(
                                   i, destination_width, source_rect.width(), mirror.left_right)));
    }
    std::vector<const uint8_t*> source_rows;
    source_rows.reserve(static_cast<size_t>(rows.last - rows.first));
    for (int64_t j = rows.first; j < rows.last; ++j) {
        uint32_t row =
            NearestSource(j, destination_height, source_rect.height(), mirror.top_bottom);
        source_rows.push_back(source.Row(source_rect.top + static_cast<int32_t>(row)));
    }
    StretchRows stretch;
    stretch.destination =
        destination.At(static_cast<int32_t>(destination_rect.left + columns.first),
                       static_cast<int32_t>(destination_rect.top + rows.first));
    stretch.destination_pitch = destination.pitch;
    stretch.width = static_cast<int32_t>(source_columns.size());
    stretch.height = static_cast<int32_t>(source_rows.size());
    // Both tables belong to local vectors, so these pointers are good only until this function
    // returns.
    stretch.source_rows = source_rows.data();
    stretch.source_columns = source_columns.data();
    stretch.source_width = source.width;
    stretch.keyed = key_mode == KeyMode::kSourceKey;
    stretch.key_pixel = key_pixel;
    DrawStretchRows(stretch, source.bytes_per_pixel, level);
    return true;
}

bool FillBlit(Surface& destination, const PixelRect& rect, uint32_t pixel) {
    if (!IsSound(destination) || rect.empty()) {
        return false;
    }
    PixelRect clipped{std::max(rect.left, 0), std::max(rect.top, 0),
                      std::min(rect.right, destination.width),
                      std::min(rect.bottom, destination.height)};
    // A rectangle that was empty to begin with is refused above, while one that clipping empties
    // counts as done.
    if (clipped.empty()) {
        return true;
    }
    switch (destination.bytes_per_pixel) {
        case 2:
            FillRows<2>(destination, clipped, pixel);
            break;
        case 3:
            FillRows<3>(destination, clipped, pixel);
            break;
        default:
            FillRows<4>(destination, clipped, pixel);
            break;
    }
    return true;
}

}  // namespace vornu
