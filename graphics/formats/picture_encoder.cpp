/*
 * Writes a picture as one entry: header, pixel data in one of three kinds, then alpha runs if some
 * pixel is translucent. Both public functions go through Encode, which checks the picture, works
 * out the size of each kind unless one is forced, and only then starts writing. The section order
 * and field widths must stay in step with ParsePictureLayout, which finds each section by reading
 * the ones before it.
 */
#include "graphics/formats/picture_encoder.h"

#include <limits>
#include <optional>

#include "graphics/formats/indexed_pixels.h"
#include "graphics/formats/run_length_plan.h"
#include "script/formats/byte_writer.h"

namespace vornu {

namespace {

// The defaults describe the raw kind, which has no blocks and no palette, so WriteRaw passes them
// unchanged.
struct HeaderFields {
    uint8_t kind_byte = kRawKind;
    BlockShape shape{0, 0};
    int bits_per_index = 0;
    uint32_t palette_count = 0;
};

// The order and widths mirror ReadPictureHeader: five single bytes, a 32-bit count and two 16-bit
// sizes make the 13 header bytes. The casts lose nothing, because a block holds at most 32 indexes
// (4 bytes at 1 bit each) and CheckPicture limits width and height to 32767.
void WriteHeader(ByteWriter& writer, const RgbaPicture& picture, bool has_alpha,
                 const HeaderFields& fields) {
    writer.U8(has_alpha ? 1 : 0);
    writer.U8(fields.kind_byte);
    writer.U8(static_cast<uint8_t>(fields.shape.bytes_per_block));
    writer.U8(static_cast<uint8_t>(fields.shape.pixels_per_block));
    writer.U8(static_cast<uint8_t>(fields.bits_per_index));
    writer.U32(fields.palette_count);
    writer.I16(static_cast<int16_t>(picture.width));
    writer.I16(static_cast<int16_t>(picture.height));
}

void WritePalette(ByteWriter& writer, const std::vector<uint32_t>& palette) {
    for (uint32_t colour : palette) {
        writer.U8(static_cast<uint8_t>(colour >> 16));
        writer.U8(static_cast<uint8_t>(colour >> 8));
        writer.U8(static_cast<uint8_t>(colour));
    }
}

// Pairs of (value, count) over the whole mask, counts up to 255.
void WriteAlphaSection(ByteWriter& writer, const RgbaPicture& picture) {
    // The size repeats the header's, and ParsePictureLayout refuses the entry if the two differ.
    writer.U32(static_cast<uint32_t>(picture.width));
    writer.U32(static_cast<uint32_t>(picture.height));
    size_t count = picture.rgba.size() / 4;
    size_t at = 0;
    while (at < count) {
        uint8_t value = picture.rgba[at * 4 + 3];
        // Runs carry on across row ends. A count must fit one byte, so 600 equal values become
        // counts of 255, 255 and 90.
        size_t run = 1;
        while (run < 255 && at + run < count && picture.rgba[(at + run) * 4 + 3] == value) {
            ++run;
        }
        writer.U8(value);
        writer.U8(static_cast<uint8_t>(run));
        at += run;
    }
}

size_t PaletteKindOverhead(const IndexedPixels& pixels) {
    return kPictureHeaderBytes + pixels.palette.size() * 3;
}

// The packed block shape with the fewest row bytes; the smaller block on a tie.
BlockShape BestPackedShape(const IndexedPixels& pixels, size_t& data_bytes) {
    BlockShape best;
    // Starting at the maximum lets the first shape win. For 10 pixels at 3 bits, blocks of 1 to 4
    // bytes need 5, 4, 6 and 4 bytes a row, so the 2-byte block is kept. A 4-byte block holds an
    // index of up to 32 bits, so there is a shape to choose.
    data_bytes = std::numeric_limits<size_t>::max();
    for (BlockShape shape : BlockShapesFor(pixels.bits_per_index)) {
        size_t bytes = PackedBytes(static_cast<size_t>(pixels.width), shape) *
                       static_cast<size_t>(pixels.height);
        if (bytes < data_bytes) {
            data_bytes = bytes;
            best = shape;
        }
    }
    return best;
}

// The vector out must be the one the writer appends to, because the rows are added to it directly,
// after the header and palette.
void WritePacked(ByteWriter& writer, std::vector<uint8_t>& out, const RgbaPicture& picture,
                 bool has_alpha, const IndexedPixels& pixels, BlockShape shape) {
    WriteHeader(writer, picture, has_alpha,
                HeaderFields{kPackedIndexedKind, shape, pixels.bits_per_index,
                             static_cast<uint32_t>(pixels.palette.size())});
    WritePalette(writer, pixels.palette);
    size_t width = static_cast<size_t>(pixels.width);
    // Each row is packed by its own call so that it starts on a fresh block; packing the picture
    // in one go would let a block span two rows and shift every later row for the decoder.
    for (int32_t y = 0; y < pixels.height; ++y) {
        PackIndexes(pixels.indexes.data() + static_cast<size_t>(y) * width, width, shape,
                    pixels.bits_per_index, out);
    }
}

void WriteRunLength(ByteWriter& writer, const RgbaPicture& picture, bool has_alpha,
                    const IndexedPixels& pixels, const RunLengthChoice& choice) {
    WriteHeader(writer, picture, has_alpha,
                HeaderFields{kRunLengthIndexedKind, choice.shape, pixels.bits_per_index,
                             static_cast<uint32_t>(pixels.palette.size())});
    WritePalette(writer, pixels.palette);
    // Built before the fields below because its length is stored ahead of it.
    std::vector<uint8_t> data = WriteRunData(pixels, choice);
    writer.U32(choice.colour_a_index);
    writer.U32(choice.colour_b_index);
    writer.U32(static_cast<uint32_t>(data.size()));
    writer.Bytes(data);
}

void WriteRaw(ByteWriter& writer, const RgbaPicture& picture, bool has_alpha) {
    WriteHeader(writer, picture, has_alpha, HeaderFields{});
    size_t count = picture.rgba.size() / 4;
    for (size_t i = 0; i < count; ++i) {
        writer.U8(picture.rgba[i * 4]);
        writer.U8(picture.rgba[i * 4 + 1]);
        writer.U8(picture.rgba[i * 4 + 2]);
    }
}

bool CheckPicture(const RgbaPicture& picture, std::string& problem) {
    if (picture.width < 0 || picture.height < 0 || picture.width > 0x7FFF ||
        picture.height > 0x7FFF) {
        problem = "entries hold pictures of at most 32767 x 32767 pixels";
        return false;
    }
    // Each side may be within its limit while the product is not: 32767 x 2049 is 67139583 pixels,
    // above the 67108864 allowed.
    int64_t pixels = int64_t{picture.width} * int64_t{picture.height};
    if (pixels > kMaxPicturePixels) {
        problem = "the picture is too large";
        return false;
    }
    // The later loops take their pixel count from the buffer but the header takes its size from
    // the fields, so the two must agree.
    if (picture.rgba.size() != static_cast<size_t>(pixels) * 4) {
        problem = "the pixel buffer does not match the picture's size";
        return false;
    }
    return true;
}

// Without a forced kind the smallest entry wins. The alpha section is left out of the comparison,
// since it takes the same space in every kind.
PictureEncodeResult Encode(const RgbaPicture& picture, std::optional<PictureKind> forced) {
    PictureEncodeResult result;
    if (!CheckPicture(picture, result.problem)) {
        return result;
    }
    bool has_alpha = picture.HasTranslucency();
    size_t pixel_count = picture.rgba.size() / 4;
    size_t raw_bytes = kPictureHeaderBytes + pixel_count * 3;

    PictureKind kind = PictureKind::kRaw;
    IndexedPixels pixels;
    BlockShape packed_shape;
    RunLengthChoice run_choice;
    if (!forced || *forced != PictureKind::kRaw) {
        pixels = IndexPixels(picture);
        size_t packed_data = 0;
        packed_shape = BestPackedShape(pixels, packed_data);
        size_t packed_bytes = PaletteKindOverhead(pixels) + packed_data;
        // The run-length kind needs at least one record per row; skip the search
        // when even that cannot beat the smaller of the other two.
        size_t best_so_far = std::min(packed_bytes, raw_bytes);
        // The 12 bytes are the two run colours and the data size, and the 4 per row are a record's
        // run word and literal count. With 10 colours and 100 rows the floor is 13 + 30 + 12 + 400
        // = 455 bytes.
        size_t run_floor = PaletteKindOverhead(pixels) + 12 +
                           (pixels.width > 0 ? 4 * static_cast<size_t>(pixels.height) : 0);
        bool try_runs =
            forced ? *forced == PictureKind::kRunLengthIndexed : run_floor < best_so_far;
        // Stays at the maximum when the search is skipped, so the run-length kind cannot win the
        // comparison below.
        size_t run_bytes = std::numeric_limits<size_t>::max();
        if (try_runs) {
            run_choice = ChooseRunLength(pixels);
            run_bytes = PaletteKindOverhead(pixels) + 12 + run_choice.data_bytes;
        }
        // A forced kind is taken whatever its size. Otherwise ties go to packed first, then to
        // run-length over raw.
        if (forced) {
            kind = *forced;
        } else if (packed_bytes <= run_bytes && packed_bytes <= raw_bytes) {
            kind = PictureKind::kPackedIndexed;
        } else if (run_bytes <= raw_bytes) {
            kind = PictureKind::kRunLengthIndexed;
        }
    }

    ByteWriter writer(result.entry);
    switch (kind) {
        case PictureKind::kPackedIndexed:
            WritePacked(writer, result.entry, picture, has_alpha, pixels, packed_shape);
            break;
        case PictureKind::kRunLengthIndexed:
            WriteRunLength(writer, picture, has_alpha, pixels, run_choice);
            break;
        case PictureKind::kRaw:
            WriteRaw(writer, picture, has_alpha);
            break;
    }
    if (has_alpha) {
        WriteAlphaSection(writer, picture);
    }
    result.ok = true;
    return result;
}

}  // namespace

PictureEncodeResult EncodePicture(const RgbaPicture& picture) {
    return Encode(picture, std::nullopt);
}

PictureEncodeResult EncodePictureAs(const RgbaPicture& picture, PictureKind kind) {
    return Encode(picture, kind);
}

}  // namespace vornu
