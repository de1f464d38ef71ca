#pragma once

#include <cstdint>
#include <span>

#include "graphics/formats/pixel_format.h"
#include "graphics/formats/surface.h"
#include "graphics/pixel_rect.h"
#include "graphics/simd_level.h"

namespace vornu {

// Draws a rectangle of a masked picture: for each pixel, with m its mask byte, m = 0
// and transparent source pixels leave the destination, m = 255 copies the source,
// anything between mixes per channel ((S & M) * m + (D & M) * (255 - m)) / 256.
// The mask row length is `source_width`; its index starts at the source rectangle's
// own position. The caller has clipped both rectangles to the same size; rectangles
// that lie outside their surfaces, or a mask too short for the source rectangle, are
// refused as a failed lock would be, and nothing is drawn. Source and destination may
// be one surface: the source is read as it was before the blit.
//
// `work_on_copy` and `source_in_video_memory` are kept for the callers' sake: all
// surfaces are in ordinary memory, and the result never depends on them.
void AlphaMaskedBlit(const PixelFormat& format, Surface& destination,
                     const PixelRect& destination_rect, const Surface& source,
                     const PixelRect& source_rect, int32_t source_width,
                     std::span<const uint8_t> alpha_mask, bool work_on_copy,
                     bool source_in_video_memory, SimdLevel level = DetectSimdLevel());

}  // namespace vornu
