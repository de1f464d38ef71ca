#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "graphics/formats/pixel_format.h"
#include "graphics/formats/surface.h"
#include "platform/portable/game_files.h"

namespace vornu {

// The frame as a 24-bit bottom-up BMP file: blue, green, red bytes, rows padded to
// four bytes. 24-bit frames are copied; 16- and 32-bit ones are converted channel by
// channel through the format's masks.
std::vector<uint8_t> EncodeScreenshot(const Surface& frame, const PixelFormat& format);

// The first of CG0001.BMP to CG9999.BMP that does not exist in the game directory,
// in any case of its letters; nullopt when all are taken.
std::optional<std::string> NextScreenshotName(const GameFiles& files);

// Writes the frame to the next free screenshot name of the game directory. A
// failure writes nothing and says nothing; the result is the file written.
std::optional<std::filesystem::path> WriteScreenshot(const GameFiles& files, const Surface& frame,
                                                     const PixelFormat& format);

}  // namespace vornu
