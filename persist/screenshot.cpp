/*
 * Turns a frame into a 24-bit BMP in memory and stores it under the first free numbered name in
 * the game directory. WriteScreenshot checks that the frame is not empty, matches the pixel format
 * and holds all its rows; EncodeScreenshot relies on this and checks nothing itself.
 */
#include "persist/screenshot.h"

#include <cstdio>
#include <cstring>

#include "script/formats/byte_writer.h"
#include "script/formats/file_bytes.h"

namespace vornu {

namespace {

// 14 bytes of file header plus 40 of information header, which is also the offset of the first
// pixel row.
constexpr uint32_t kHeadersSizeBytes = 54;
constexpr int kHighestNumber = 9999;

// Scales a channel to 0 to 255, rounding down: with max 31, the value 31 gives 255 and 16 gives
// 131. A max of 0 means the format lacks the channel, and returning early avoids dividing by it.
uint8_t ChannelByte(uint32_t pixel, uint32_t mask, int16_t shift, uint32_t max) {
    if (max == 0) {
        return 0;
    }
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

void ConvertRow(const uint8_t* source, int32_t width, const PixelFormat& format, uint8_t* target) {
    int bytes_per_pixel = format.bytes_per_pixel;
    if (bytes_per_pixel == 3) {
        // The display's 24-bit pixels already are blue, green, red in memory.
        std::memcpy(target, source, static_cast<size_t>(width) * 3);
        return;
    }
    for (int32_t x = 0; x < width; ++x) {
        uint32_t pixel = Surface::LoadPixel(source, bytes_per_pixel);
        target[0] = ChannelByte(pixel, format.blue_mask, format.blue_shift, format.blue_max);
        target[1] = ChannelByte(pixel, format.green_mask, format.green_shift, format.green_max);
        target[2] = ChannelByte(pixel, format.red_mask, format.red_shift, format.red_max);
        source += bytes_per_pixel;
        target += 3;
    }
}

}  // namespace

std::vector<uint8_t> EncodeScreenshot(const Surface& frame, const PixelFormat& format) {
    uint32_t width = static_cast<uint32_t>(frame.width);
    uint32_t height = static_cast<uint32_t>(frame.height);
    // Rounds up to a multiple of four: a width of 5 needs 15 bytes and takes 16, a width of 4
    // needs 12 and takes 12.
    uint32_t row_size_bytes = (width * 3 + 3) / 4 * 4;
    uint32_t image_size_bytes = row_size_bytes * height;
    std::vector<uint8_t> file;
    file.reserve(kHeadersSizeBytes + image_size_bytes);
    ByteWriter out(file);
    // File header.
    out.U8('B');
    out.U8('M');
    out.U32(kHeadersSizeBytes + image_size_bytes);
    out.U32(0);
    out.U32(kHeadersSizeBytes);
    // Information header; a positive height stores the rows bottom-up.
    out.U32(40);
    out.I32(frame.width);
    out.I32(frame.height);
    out.U16(1);
    out.U16(24);
    out.U32(0);
    out.U32(image_size_bytes);
    out.U32(0);
    out.U32(0);
    out.U32(0);
    out.U32(0);
    // The padding bytes stay zero.
    file.resize(kHeadersSizeBytes + image_size_bytes, 0);
    uint8_t* row = file.data() + kHeadersSizeBytes;
    // The last frame row goes first in the file. ConvertRow fills only width * 3 bytes, while the
    // step is the padded row size.
    for (int32_t y = frame.height - 1; y >= 0; --y) {
        ConvertRow(frame.Row(y), frame.width, format, row);
        row += row_size_bytes;
    }
    return file;
}

std::optional<std::string> NextScreenshotName(const GameFiles& files) {
    // Counting from 1 each time fills gaps: with 1 and 3 taken, 2 comes next.
    for (int number = 1; number <= kHighestNumber; ++number) {
        char name[16];
        std::snprintf(name, sizeof(name), "CG%04d.BMP", number);
        // A name taken in any case counts: on a case-blind file system it would be the same file.
        if (!FindInDirectory(files.root(), name)) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> WriteScreenshot(const GameFiles& files, const Surface& frame,
                                                     const PixelFormat& format) {
    // Differing pixel sizes would make ConvertRow step wrongly through the row, and too small a
    // buffer would make it read past the end.
    if (frame.empty() || frame.bytes_per_pixel != format.bytes_per_pixel ||
        frame.pixels.size() < frame.pitch * static_cast<size_t>(frame.height)) {
        return std::nullopt;
    }
    std::optional<std::string> name = NextScreenshotName(files);
    if (!name) {
        return std::nullopt;
    }
    std::filesystem::path path = files.root() / *name;
    // Through a temporary file: a crash never leaves a half-written picture under the name.
    if (!WriteFileAtomically(path, EncodeScreenshot(frame, format))) {
        return std::nullopt;
    }
    return path;
}

}  // namespace vornu
