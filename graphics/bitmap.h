#pragma once

#include <cstdint>
#include <vector>

#include "graphics/formats/surface.h"

namespace vornu {

// One picture in the display's pixel format, with an optional per-pixel opacity
// mask (0 transparent, 255 opaque), row by row from the top.
struct Bitmap {
    int32_t width = -1;  // -1 in both: never given a size
    int32_t height = -1;
    bool has_surface = false;
    Surface surface;
    std::vector<uint8_t> alpha_mask;
    bool has_alpha = false;
    // Kept as data: every surface lives in ordinary memory, so it changes no result.
    bool in_video_memory = false;

    bool drawable() const { return has_surface && !surface.empty(); }
};

}  // namespace vornu
