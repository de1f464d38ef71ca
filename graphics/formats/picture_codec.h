#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graphics/formats/pixel_format.h"
#include "graphics/formats/surface.h"

namespace vornu {

// A picture entry decoded into the display's pixel format.
struct DecodedPicture {
    Surface surface;
    std::vector<uint8_t> alpha_mask;  // width x height opacity bytes when has_alpha
    bool has_alpha = false;
};

struct PictureDecodeResult {
    bool ok = false;
    DecodedPicture picture;
    std::string problem;  // why the entry was refused, for messages and tools
};

// Decodes the entry that starts at the first byte (bytes after it are ignored)
// into a surface of `format`'s pixel size, 2, 3 or 4 bytes. Every colour goes
// through the ColorToPixel formula. A damaged entry is refused with a reason and
// never makes the decoder read or write outside its buffers.
PictureDecodeResult DecodePicture(std::span<const uint8_t> entry, const PixelFormat& format);

}  // namespace vornu
