/*
 * Reads and checks the structure of a picture entry without decoding any pixels.
 * ParsePictureLayout calls ReadPictureHeader, then walks the palette, pixel data and alpha runs in
 * stored order, as each section starts where the one before it ends. The first fault stops the
 * walk and is returned as a message. The resulting spans point into the caller's bytes, which must
 * outlive the layout.
 */
#include "graphics/formats/picture_entry.h"

#include "script/formats/byte_reader.h"

namespace vornu {

namespace {

PictureHeaderResult RefuseHeader(std::string problem) {
    PictureHeaderResult result;
    result.problem = std::move(problem);
    return result;
}

PictureLayoutResult RefuseLayout(std::string problem) {
    PictureLayoutResult result;
    result.problem = std::move(problem);
    return result;
}

}  // namespace

PictureHeaderResult ReadPictureHeader(std::span<const uint8_t> bytes) {
    ByteReader reader(bytes);
    PictureHeader header;
    uint8_t has_alpha = 0;
    // Read in stored order, stopping at the first field that is cut off. The widths add up to
    // kPictureHeaderBytes, which ParsePictureLayout skips by, so a change here needs one there.
    if (!reader.ReadU8(has_alpha) || !reader.ReadU8(header.kind_byte) ||
        !reader.ReadU8(header.bytes_per_block) || !reader.ReadU8(header.pixels_per_block) ||
        !reader.ReadU8(header.bits_per_index) || !reader.ReadU32(header.palette_count) ||
        !reader.ReadI16(header.width) || !reader.ReadI16(header.height)) {
        return RefuseHeader("the entry is cut off inside its header");
    }
    header.has_alpha = has_alpha != 0;
    // Must come before the size limit: two negative sides multiply to a positive count, as -2 x -3
    // gives 6, and would pass it.
    if (header.width < 0 || header.height < 0) {
        return RefuseHeader("the width or height is negative");
    }
    if (header.pixel_count() > kMaxPicturePixels) {
        return RefuseHeader("the picture is too large");
    }
    // These checks protect later arithmetic: PackedRowBytes divides by pixels_per_block, and the
    // decoder builds its index mask by shifting by bits_per_index. Raw entries use none of these
    // fields, so their values are not checked.
    if (header.indexed()) {
        if (header.bytes_per_block < 1 || header.bytes_per_block > kMaxBytesPerBlock) {
            return RefuseHeader("bytes per block must be 1 to 4");
        }
        if (header.pixels_per_block < 1) {
            return RefuseHeader("pixels per block must be at least 1");
        }
        if (header.bits_per_index < 1 || header.bits_per_index > kMaxBitsPerIndex) {
            return RefuseHeader("bits per index must be 1 to 32");
        }
    }
    PictureHeaderResult result;
    result.ok = true;
    result.header = header;
    return result;
}

PictureLayoutResult ParsePictureLayout(std::span<const uint8_t> bytes) {
    PictureHeaderResult header_result = ReadPictureHeader(bytes);
    if (!header_result.ok) {
        return RefuseLayout(std::move(header_result.problem));
    }
    PictureLayout layout;
    layout.header = header_result.header;
    const PictureHeader& header = layout.header;
    ByteReader reader(bytes);
    reader.Skip(kPictureHeaderBytes);

    uint64_t pixels = static_cast<uint64_t>(header.pixel_count());
    if (header.indexed()) {
        // Compare before multiplying: a count near 2^32 times 3 still fits 64 bits,
        // but the remaining length is the honest bound.
        if (header.palette_count > reader.remaining() / 3 ||
            !reader.ReadBytes(size_t{header.palette_count} * 3, layout.palette)) {
            return RefuseLayout("the palette runs past the end of the entry");
        }
    }
    switch (header.kind()) {
        case PictureKind::kPackedIndexed: {
            // Ten pixels at 5 per 2-byte block make 4 bytes a row, so 3 rows need 12 bytes. The
            // product stays in 64 bits until it has been compared with what remains, so narrowing
            // it to size_t loses nothing.
            uint64_t data_bytes = uint64_t{PackedRowBytes(header.width, header.pixels_per_block,
                                                          header.bytes_per_block)} *
                                  static_cast<uint64_t>(header.height);
            if (data_bytes > reader.remaining() ||
                !reader.ReadBytes(static_cast<size_t>(data_bytes), layout.pixel_data)) {
                return RefuseLayout("the pixel rows run past the end of the entry");
            }
            break;
        }
        case PictureKind::kRunLengthIndexed: {
            // This kind states its data size, since the length cannot be worked out from the width
            // and height. Only that the bytes exist is checked here; whether the records fill the
            // rows shows up when they are decoded.
            uint32_t data_bytes = 0;
            if (!reader.ReadU32(layout.colour_a_index) || !reader.ReadU32(layout.colour_b_index) ||
                !reader.ReadU32(data_bytes)) {
                return RefuseLayout("the run colours and data size are cut off");
            }
            if (!reader.ReadBytes(data_bytes, layout.pixel_data)) {
                return RefuseLayout("the run data runs past the end of the entry");
            }
            break;
        }
        case PictureKind::kRaw: {
            uint64_t data_bytes = pixels * 3;
            if (data_bytes > reader.remaining() ||
                !reader.ReadBytes(static_cast<size_t>(data_bytes), layout.pixel_data)) {
                return RefuseLayout("the pixels run past the end of the entry");
            }
            break;
        }
    }
    if (header.has_alpha) {
        uint32_t mask_width = 0;
        uint32_t mask_height = 0;
        if (!reader.ReadU32(mask_width) || !reader.ReadU32(mask_height)) {
            return RefuseLayout("the alpha mask size is cut off");
        }
        if (mask_width != static_cast<uint32_t>(header.width) ||
            mask_height != static_cast<uint32_t>(header.height)) {
            return RefuseLayout("the alpha mask is not the size of the picture");
        }
        // Remembered so that the pairs can be handed on as one span once their end is known.
        size_t start = reader.position();
        uint64_t produced = 0;
        // The pairs carry no count of their own, so they have to be walked to find where the entry
        // ends. A count of 0 is accepted and adds nothing, and an empty picture reads no pairs.
        while (produced < pixels) {
            uint8_t value = 0;
            uint8_t count = 0;
            if (!reader.ReadU8(value) || !reader.ReadU8(count)) {
                return RefuseLayout("the alpha runs end before the mask is full");
            }
            produced += count;
        }
        // The loop stops at or beyond the mask's size, and only an exact fit is accepted. For 300
        // pixels, counts of 255 and 45 pass, while 255 and 46 are refused. DecodeAlphaRuns writes
        // without bounds checks and depends on this.
        if (produced != pixels) {
            return RefuseLayout("an alpha run goes past the end of the mask");
        }
        layout.alpha_runs = bytes.subspan(start, reader.position() - start);
    }
    // The reader now stands just after the last section, so its position is the entry's length.
    layout.size_bytes = reader.position();
    PictureLayoutResult result;
    result.ok = true;
    result.layout = layout;
    return result;
}

// A size means only that the sections fit. The entry may still be refused by DecodePicture, for
// example for an index beyond its palette.
std::optional<size_t> PictureEntrySize(std::span<const uint8_t> bytes) {
    PictureLayoutResult result = ParsePictureLayout(bytes);
    if (!result.ok) {
        return std::nullopt;
    }
    return result.layout.size_bytes;
}

}  // namespace vornu
