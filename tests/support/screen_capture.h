#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vornu::test {

// What the X server shows: 0x00RRGGBB pixels, row by row from the top.
struct ScreenCapture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int32_t x, int32_t y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Reads a screen dump in XWD form (as Xvfb keeps its screen with -fbdir): 24 or
// 32 bits per pixel, true colour.
std::optional<ScreenCapture> ReadXwdCapture(const std::filesystem::path& path);

}  // namespace vornu::test
