#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vornu {

// The layout of one picture entry of the graphic archive: a 13-byte header, the
// pixel data of its kind, then an optional run-length alpha mask. Entries carry
// no size of their own; the layout says where each one ends.

inline constexpr size_t kPictureHeaderBytes = 13;

// Kind bytes. Every value other than 1 and 2 means raw pixels; we write 0.
inline constexpr uint8_t kPackedIndexedKind = 1;
inline constexpr uint8_t kRunLengthIndexedKind = 2;
inline constexpr uint8_t kRawKind = 0;

enum class PictureKind { kPackedIndexed, kRunLengthIndexed, kRaw };

// Keeps a damaged entry of a few bytes from asking for gigabytes of surface:
// 8192 x 8192 pixels, far beyond any screen the games were made for.
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;

inline constexpr int kMaxBytesPerBlock = 4;
inline constexpr int kMaxBitsPerIndex = 32;

struct PictureHeader {
    bool has_alpha = false;
    uint8_t kind_byte = kRawKind;
    uint8_t bytes_per_block = 0;
    uint8_t pixels_per_block = 0;
    uint8_t bits_per_index = 0;
    uint32_t palette_count = 0;
    int16_t width = 0;
    int16_t height = 0;

    PictureKind kind() const {
        if (kind_byte == kPackedIndexedKind) {
            return PictureKind::kPackedIndexed;
        }
        if (kind_byte == kRunLengthIndexedKind) {
            return PictureKind::kRunLengthIndexed;
        }
        return PictureKind::kRaw;
    }
    bool indexed() const { return kind() != PictureKind::kRaw; }
    int64_t pixel_count() const { return int64_t{width} * int64_t{height}; }
};

struct PictureHeaderResult {
    bool ok = false;
    PictureHeader header;
    std::string problem;  // why the entry was refused, for messages and tools
};

// Reads and checks the header: size within limits, block fields sane for the
// indexed kinds. Says nothing about the rest of the entry.
PictureHeaderResult ReadPictureHeader(std::span<const uint8_t> bytes);

// Where each section of an entry lies, every span checked to be inside the
// bytes given. The pixel data is the rows of the packed kind, the run data of
// the run-length kind, or the raw pixels.
struct PictureLayout {
    PictureHeader header;
    std::span<const uint8_t> palette;  // 3 bytes per entry: red, green, blue
    uint32_t colour_a_index = 0;       // run-length kind only
    uint32_t colour_b_index = 0;
    std::span<const uint8_t> pixel_data;
    std::span<const uint8_t> alpha_runs;  // (value, count) pairs filling exactly the mask
    size_t size_bytes = 0;                // the whole entry, from its first byte
};

struct PictureLayoutResult {
    bool ok = false;
    PictureLayout layout;
    std::string problem;
};

// Parses the entry that starts at the first byte; bytes after its end are ignored.
PictureLayoutResult ParsePictureLayout(std::span<const uint8_t> bytes);

// Number of bytes the entry occupies, or nullopt when its layout is damaged.
std::optional<size_t> PictureEntrySize(std::span<const uint8_t> bytes);

// Bytes of one row of the packed kind: whole blocks, the last one maybe part-used.
inline size_t PackedRowBytes(int32_t width, int pixels_per_block, int bytes_per_block) {
    size_t blocks = (static_cast<size_t>(width) + static_cast<size_t>(pixels_per_block) - 1) /
                    static_cast<size_t>(pixels_per_block);
    return blocks * static_cast<size_t>(bytes_per_block);
}

}  // namespace vornu
