#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "graphics/formats/rgba_picture.h"

namespace vornu {

// Reads a PNG of any colour type and depth into 8-bit RGBA: palettes and grey
// are expanded, a transparency chunk becomes alpha, pictures without alpha get
// 255, 16-bit channels are scaled to 8. No gamma is applied: the stored values
// are the picture's colours. Nullopt with a message for a damaged file or one
// larger than 32767 pixels a side.
std::optional<RgbaPicture> DecodePng(std::span<const uint8_t> bytes, std::string& error);

// Writes an 8-bit PNG, RGBA when `with_alpha`, else RGB.
std::optional<std::vector<uint8_t>> EncodePng(const RgbaPicture& picture, bool with_alpha,
                                              std::string& error);

}  // namespace vornu
