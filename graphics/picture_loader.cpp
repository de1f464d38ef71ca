/*
 * Finds a picture in the graphic archive by its lower-cased name, reads its entry from the data
 * file, decodes it to the display's pixel format and moves the result into a Bitmap. The Bitmap
 * takes the decoded picture only once decoding has succeeded. A size of -1 by -1 is the signal
 * between the two loaders: LoadFreshPicture sets it, and LoadPicture then marks the Bitmap as
 * being in video memory.
 */
#include "graphics/picture_loader.h"

#include <cstdio>
#include <string>

#include "graphics/formats/picture_codec.h"
#include "graphics/formats/picture_entry.h"
#include "platform/portable/cp932.h"
#include "script/formats/file_bytes.h"
#include "script/runtime_error.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

// Entries carry no size: read a first guess of the entry's extent and double it
// until the layout parses, or the data file ends.
std::optional<std::vector<uint8_t>> ReadEntry(const std::filesystem::path& data, uint32_t offset,
                                              std::string& problem) {
    std::error_code error;
    uint64_t file_size = std::filesystem::file_size(data, error);
    // An offset at or past the end must stop here, or the subtraction below would wrap.
    if (error || offset >= file_size) {
        problem = "the entry lies past the end of the data file";
        return std::nullopt;
    }
    uint64_t available = file_size - offset;
    uint64_t window = std::min<uint64_t>(available, 64 * 1024);
    std::optional<std::vector<uint8_t>> header = ReadFileRegion(data, offset, 13);
    if (header && header->size() == 13) {
        PictureHeaderResult read = ReadPictureHeader(*header);
        if (read.ok) {
            uint64_t pixels = uint64_t(read.header.width > 0 ? read.header.width : 0) *
                              uint64_t(read.header.height > 0 ? read.header.height : 0);
            // Allows 3 bytes per palette colour, 4 per pixel and 64 KB to spare: 640 × 480 without
            // a palette gives 13 + 1228800 + 65536 = 1294349 bytes. This only sets the starting
            // window; the loop corrects a guess that is too small.
            window = std::min<uint64_t>(
                available, 13 + 3 * uint64_t{read.header.palette_count} + 4 * pixels + 64 * 1024);
        }
    }
    for (;;) {
        std::optional<std::vector<uint8_t>> bytes = ReadFileRegion(data, offset, window);
        if (!bytes) {
            problem = "the data file cannot be read";
            return std::nullopt;
        }
        PictureLayoutResult layout = ParsePictureLayout(*bytes);
        if (layout.ok) {
            bytes->resize(layout.layout.size_bytes);
            return bytes;
        }
        // Once the window reaches the end of the file, more bytes cannot help and the parser's
        // problem is final. This also ends the loop, as doubling is capped at the same limit.
        if (window >= available) {
            problem = layout.problem;
            return std::nullopt;
        }
        window = std::min(available, window * 2);
    }
}

}  // namespace

bool LoadPicture(Runtime& runtime, Bitmap& bitmap, std::string_view name) {
    std::string lowered = LowerAsciiCp932(name);
    const ArchiveEntry* entry = FindArchiveEntry(runtime.archive(ArchiveKind::kGraphic), lowered);
    if (entry == nullptr) {
        RaiseRuntimeError(runtime, 1, lowered + ".bmp");
    }
    std::string_view data_name = ArchiveFileNames(ArchiveKind::kGraphic).data_name;
    std::optional<std::filesystem::path> data = runtime.files.Find(data_name);
    if (!data) {
        RaiseRuntimeError(runtime, 1, data_name);
    }
    std::string problem;
    std::optional<std::vector<uint8_t>> bytes = ReadEntry(*data, entry->offset, problem);
    PictureDecodeResult decoded;
    if (bytes) {
        decoded = DecodePicture(*bytes, runtime.display.format);
        problem = decoded.problem;
    }
    if (!bytes || !decoded.ok) {
        std::fprintf(stderr, "vornu: picture %s: %s\n", Cp932ToUtf8Lossy(lowered).c_str(),
                     problem.c_str());
        return false;
    }
    // A fresh Bitmap is made in video memory if it can be; one that already exists
    // keeps its placement. Either way, only the flag records it.
    if (bitmap.width == -1 && bitmap.height == -1) {
        bitmap.in_video_memory = true;
    }
    // The size is read before the surface is moved from.
    bitmap.width = decoded.picture.surface.width;
    bitmap.height = decoded.picture.surface.height;
    bitmap.surface = std::move(decoded.picture.surface);
    bitmap.has_surface = true;
    bitmap.alpha_mask = std::move(decoded.picture.alpha_mask);
    bitmap.has_alpha = decoded.picture.has_alpha;
    return true;
}

// If the load fails, the Bitmap keeps the size -1 by -1, so a later LoadPicture still treats it as
// new.
bool LoadFreshPicture(Runtime& runtime, Bitmap& bitmap, std::string_view name) {
    bitmap.width = -1;
    bitmap.height = -1;
    return LoadPicture(runtime, bitmap, name);
}

}  // namespace vornu
