// Picture entries come from game data files: the decoder must refuse any damage
// without reading or writing outside its buffers, at every pixel size.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "graphics/formats/picture_codec.h"
#include "graphics/formats/picture_entry.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    vornu::PictureHeaderResult header = vornu::ReadPictureHeader(bytes);
    // Huge surfaces cost time, not coverage.
    if (header.ok && header.header.pixel_count() > (int64_t{1} << 20)) {
        return 0;
    }
    std::optional<size_t> entry_size = vornu::PictureEntrySize(bytes);
    std::optional<bool> verdict;
    for (int depth : {16, 24, 32}) {
        vornu::PixelFormat format = vornu::PixelFormat::ForDepth(depth, 0x00FF00FF);
        vornu::PictureDecodeResult result = vornu::DecodePicture(bytes, format);
        // The pixel size never decides whether an entry is sound.
        Check(!verdict || *verdict == result.ok);
        verdict = result.ok;
        if (!result.ok) {
            Check(!result.problem.empty());
            continue;
        }
        const vornu::DecodedPicture& picture = result.picture;
        Check(entry_size && *entry_size <= size);
        Check(picture.surface.width == header.header.width);
        Check(picture.surface.height == header.header.height);
        Check(picture.surface.pixels.size() ==
              static_cast<size_t>(header.header.pixel_count()) * static_cast<size_t>(depth / 8));
        Check(picture.has_alpha == header.header.has_alpha);
        Check(picture.alpha_mask.size() ==
              (picture.has_alpha ? static_cast<size_t>(header.header.pixel_count()) : 0));
    }
    // The measured size is all an extracted entry needs.
    if (*verdict) {
        Check(
            vornu::DecodePicture(bytes.first(*entry_size), vornu::PixelFormat::ForDepth(16, 0)).ok);
    }
    return 0;
}
