/*
 * Turns an XWD dump into a grid of 0x00RRGGBB pixels. The header is read as big-endian 32-bit
 * fields, which give the layout, the byte order and the colour masks; after the checks, each pixel
 * is put together from its bytes and split by those masks. A file that cannot be read, is too
 * short or has another depth gives no capture.
 */
#include "tests/support/screen_capture.h"

#include <bit>

#include "script/formats/file_bytes.h"

namespace vornu::test {

namespace {

uint32_t BigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
    return (static_cast<uint32_t>(bytes[at]) << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) |
           bytes[at + 3];
}

// Scales a channel of whatever width to 0 to 255: with mask 0xF800 the largest value is 31, so 16
// becomes 16 * 255 / 31 = 131. A zero mask returns early, as it would lead to a shift by 32 and a
// division by zero.
uint32_t Channel(uint32_t value, uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    uint32_t shifted = (value & mask) >> std::countr_zero(mask);
    uint32_t max = mask >> std::countr_zero(mask);
    return shifted * 255 / max;
}

}  // namespace

std::optional<ScreenCapture> ReadXwdCapture(const std::filesystem::path& path) {
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
    constexpr size_t kFields = 25;
    if (!bytes || bytes->size() < kFields * 4) {
        return std::nullopt;
    }
    auto field = [&](size_t index) { return BigEndian32(*bytes, index * 4); };
    uint32_t header_size = field(0);
    uint32_t width = field(4);
    uint32_t height = field(5);
    uint32_t byte_order = field(7);  // 0: least significant byte first
    uint32_t bits_per_pixel = field(11);
    uint32_t bytes_per_line = field(12);
    uint32_t red_mask = field(14);
    uint32_t green_mask = field(15);
    uint32_t blue_mask = field(16);
    uint32_t colour_count = field(19);
    size_t bytes_per_pixel = bits_per_pixel / 8;
    // A table of 12-byte colour entries lies between header and pixels: a 160-byte header and 256
    // colours put the first pixel at byte 3232.
    size_t start = static_cast<size_t>(header_size) + static_cast<size_t>(colour_count) * 12;
    // These checks bound the memory reserved and the loops below. A row may be longer than its
    // pixels need because of padding, but not shorter.
    if ((bits_per_pixel != 24 && bits_per_pixel != 32) || width == 0 || width > 16384 ||
        height > 16384 || bytes_per_line < width * bytes_per_pixel ||
        bytes->size() < start + static_cast<size_t>(bytes_per_line) * height) {
        return std::nullopt;
    }
    ScreenCapture capture;
    capture.width = static_cast<int32_t>(width);
    capture.height = static_cast<int32_t>(height);
    capture.pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = bytes->data() + start + static_cast<size_t>(y) * bytes_per_line;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * bytes_per_pixel;
            uint32_t value = 0;
            for (size_t i = 0; i < bytes_per_pixel; ++i) {
                // With the least significant byte first, the bytes are taken from the last to the
                // first: 30 20 10 00 in hex gives 0x00102030.
                size_t at = byte_order == 0 ? bytes_per_pixel - 1 - i : i;
                value = (value << 8) | p[at];
            }
            capture.pixels[static_cast<size_t>(y) * width + x] = (Channel(value, red_mask) << 16) |
                                                                 (Channel(value, green_mask) << 8) |
                                                                 Channel(value, blue_mask);
        }
    }
    return capture;
}

}  // namespace vornu::test
