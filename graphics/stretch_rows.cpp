/*
 * Draws a stretched blit by picking one row kernel per call from the pixel size and the level the
 * processor runs. Empty sizes return before a kernel is chosen, and the key is settled there too,
 * on a copy, so the caller's rows stay unchanged. Three-byte pixels take the portable loop at
 * every level.
 */
#include "graphics/stretch_rows.h"

#include "graphics/pixel_access.h"
#include "graphics/pixel_layouts.h"

namespace vornu {

namespace {

template <int kBytes, bool kKeyed>
void PortableRows(const StretchRows& rows) {
    for (int32_t j = 0; j < rows.height; ++j) {
        const uint8_t* s = rows.source_rows[j];
        uint8_t* d = rows.destination + static_cast<size_t>(j) * rows.destination_pitch;
        for (int32_t i = 0; i < rows.width; ++i) {
            uint32_t pixel =
                LoadPixel<kBytes>(s + static_cast<size_t>(rows.source_columns[i]) * kBytes);
            if (!kKeyed || pixel != rows.key_pixel) {
                StorePixel<kBytes>(d + i * kBytes, pixel);
            }
        }
    }
}

template <int kBytes>
void Portable(const StretchRows& rows) {
    rows.keyed ? PortableRows<kBytes, true>(rows) : PortableRows<kBytes, false>(rows);
}

}  // namespace

void DrawStretchRows(const StretchRows& rows, int bytes_per_pixel, SimdLevel level) {
    if (rows.width <= 0 || rows.height <= 0) {
        return;
    }
    // A key that no pixel of this size can equal keys nothing.
    StretchRows checked = rows;
    // Needed for equal results: StretchRows16 compares the low 16 bits only, so key 0x10005 would
    // match pixel 0x0005 there but nothing in the portable loop.
    checked.keyed = rows.keyed && KeyFitsPixel(rows.key_pixel, bytes_per_pixel);
    bool avx2 = RunsAvx2(level);
    switch (bytes_per_pixel) {
        case 2:
            avx2 ? avx2::StretchRows16(checked) : Portable<2>(checked);
            return;
        case 3:
            Portable<3>(checked);
            return;
        default:
            avx2 ? avx2::StretchRows32(checked) : Portable<4>(checked);
            return;
    }
}

}  // namespace vornu
