#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/formats/picture_entry.h"
#include "graphics/formats/rgba_picture.h"

namespace vornu {

struct PictureEncodeResult {
    bool ok = false;
    std::vector<uint8_t> entry;
    std::string problem;
};

// Encodes a picture as the smallest entry that reproduces its colours exactly:
// packed indexed with the fewest bits, run-length indexed, or raw. An alpha
// section is added only when some pixel is not fully opaque; transparent pixels
// keep their colour.
PictureEncodeResult EncodePicture(const RgbaPicture& picture);

// The same, in one given kind.
PictureEncodeResult EncodePictureAs(const RgbaPicture& picture, PictureKind kind);

}  // namespace vornu
