/*
 * Decodes a picture entry into a surface of the display's pixel size, plus an opacity mask when
 * the entry has one. DecodePicture lets ParsePictureLayout check the sections first, and the row
 * decoders rely on its spans being long enough for the header's size. The pixel size then becomes
 * a template argument, and the entry's kind picks the packed, run-length or raw decoder. What the
 * layout cannot vouch for, palette indexes and the contents of run data, is checked while the
 * pixels are written.
 */
#include "graphics/formats/picture_codec.h"

#include <algorithm>
#include <cstring>

#include "graphics/formats/channel_tables.h"
#include "graphics/formats/picture_entry.h"
#include "script/formats/byte_reader.h"

namespace vornu {

namespace {

// Pixel stores per pixel size; written byte by byte so that they are
// little-endian everywhere, which compilers merge into single stores.
template <int kBytes>
inline void StorePixel(uint8_t* p, uint32_t pixel) {
    p[0] = static_cast<uint8_t>(pixel);
    p[1] = static_cast<uint8_t>(pixel >> 8);
    if constexpr (kBytes >= 3) {
        p[2] = static_cast<uint8_t>(pixel >> 16);
    }
    if constexpr (kBytes == 4) {
        p[3] = static_cast<uint8_t>(pixel >> 24);
    }
}

// Returns the position after the last pixel written, so the caller can go on from there. It has no
// bounds of its own: the caller must have checked that count pixels fit in the row.
template <int kBytes>
inline uint8_t* FillPixels(uint8_t* out, uint32_t pixel, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        StorePixel<kBytes>(out, pixel);
        out += kBytes;
    }
    return out;
}

// A block's bytes as a little-endian number; 64 bits so that shifting out a
// 32-bit index is defined and leaves zeros behind.
inline uint64_t LoadBlock(const uint8_t* p, int bytes) {
    uint64_t number = 0;
    for (int i = 0; i < bytes; ++i) {
        number |= uint64_t{p[i]} << (8 * i);
    }
    return number;
}

// The palette in display pixels, so an indexed pixel costs a lookup and a store instead of a
// colour conversion. It may be empty, in which case every index is refused.
struct Palette {
    std::vector<uint32_t> pixels;  // each entry converted once

    Palette(std::span<const uint8_t> entries, const ChannelTables& tables) {
        pixels.resize(entries.size() / 3);
        const uint8_t* rgb = entries.data();
        for (uint32_t& pixel : pixels) {
            pixel = tables.Pixel(rgb[0], rgb[1], rgb[2]);
            rgb += 3;
        }
    }
};

constexpr const char* kIndexBeyondPalette = "a palette index lies beyond the palette";

// Packed indexes of one block into pixels; false on an index beyond the palette.
template <int kBytes>
inline bool UnpackBlock(uint64_t number, int count, int bits, uint64_t index_mask,
                        const std::vector<uint32_t>& palette, uint8_t*& out) {
    // Indexes come out lowest bits first, the order PackIndexes puts them in. With 3 bits, the
    // number 21 (binary 010101) gives 5 and then 2. If the header claims more indexes than the
    // block has bits for, the extra ones read as 0. The out pointer is the caller's own and moves
    // on with each pixel.
    for (int k = 0; k < count; ++k) {
        uint64_t index = number & index_mask;
        number >>= bits;
        if (index >= palette.size()) {
            return false;
        }
        StorePixel<kBytes>(out, palette[index]);
        out += kBytes;
    }
    return true;
}

// Reads rows that each start on a fresh block, so a row's data is found by multiplying its number
// by row_bytes. The layout has checked that all height times row_bytes bytes are there, which is
// why block reads need no test here.
template <int kBytes>
bool DecodePackedRows(const PictureLayout& layout, const Palette& palette, Surface& surface,
                      std::string& problem) {
    const PictureHeader& header = layout.header;
    const int32_t width = header.width;
    const int bytes_per_block = header.bytes_per_block;
    const int pixels_per_block = header.pixels_per_block;
    const int bits = header.bits_per_index;
    // The shift is done in 64 bits because bits may be 32, which would be undefined on a 32-bit
    // value; the mask is then 0xFFFFFFFF.
    const uint64_t index_mask = (uint64_t{1} << bits) - 1;
    const size_t row_bytes = PackedRowBytes(width, pixels_per_block, bytes_per_block);
    const std::vector<uint32_t>& pixels = palette.pixels;

    // One byte per index is the common 256-colour layout: no unpacking, and with
    // a full palette no index can miss.
    if (bytes_per_block == 1 && pixels_per_block == 1 && bits == 8 && pixels.size() >= 256) {
        for (int32_t y = 0; y < header.height; ++y) {
            const uint8_t* in = layout.pixel_data.data() + static_cast<size_t>(y) * row_bytes;
            uint8_t* out = surface.Row(y);
            for (int32_t x = 0; x < width; ++x) {
                StorePixel<kBytes>(out, pixels[in[x]]);
                out += kBytes;
            }
        }
        return true;
    }

    for (int32_t y = 0; y < header.height; ++y) {
        const uint8_t* block = layout.pixel_data.data() + static_cast<size_t>(y) * row_bytes;
        uint8_t* out = surface.Row(y);
        int32_t x = 0;
        while (x < width) {
            // The last block of a row may be part-used: 10 pixels at 8 per block take 8 and then
            // 2, and the 6 spare indexes are skipped without being checked.
            int take = static_cast<int>(std::min<int32_t>(pixels_per_block, width - x));
            if (!UnpackBlock<kBytes>(LoadBlock(block, bytes_per_block), take, bits, index_mask,
                                     pixels, out)) {
                problem = kIndexBeyondPalette;
                return false;
            }
            block += bytes_per_block;
            x += take;
        }
    }
    return true;
}

// Reads records of a run in one of two colours followed by literal pixels, until each row is full.
// Records follow one another across rows without padding, so a single reader serves the whole
// picture and the rows must be decoded in order. Bytes left over after the last row are ignored.
template <int kBytes>
bool DecodeRunRows(const PictureLayout& layout, const Palette& palette, Surface& surface,
                   std::string& problem) {
    const PictureHeader& header = layout.header;
    const int32_t width = header.width;
    const int bytes_per_block = header.bytes_per_block;
    const int pixels_per_block = header.pixels_per_block;
    const int bits = header.bits_per_index;
    const uint64_t index_mask = (uint64_t{1} << bits) - 1;
    const std::vector<uint32_t>& pixels = palette.pixels;
    // A run colour outside the palette is only a fault once a run uses it.
    const bool has_a = layout.colour_a_index < pixels.size();
    const bool has_b = layout.colour_b_index < pixels.size();
    // The 0 only fills the variable; has_a and has_b are tested before a run is drawn, so it never
    // reaches the surface.
    const uint32_t pixel_a = has_a ? pixels[layout.colour_a_index] : 0;
    const uint32_t pixel_b = has_b ? pixels[layout.colour_b_index] : 0;

    ByteReader reader(layout.pixel_data);
    for (int32_t y = 0; y < header.height; ++y) {
        uint8_t* out = surface.Row(y);
        int32_t x = 0;
        // A record may have neither run nor literals and leave x unchanged. The loop still ends,
        // because each record uses up 4 bytes of the run data.
        while (x < width) {
            uint16_t run_word = 0;
            int16_t literal_count = 0;
            if (!reader.ReadU16(run_word) || !reader.ReadI16(literal_count)) {
                problem = "the run data ends inside a row";
                return false;
            }
            // The low 15 bits are the length and the top bit picks the colour: 0x8003 is three
            // pixels of colour b, 0x0003 three of colour a.
            int32_t run = run_word & 0x7FFF;
            // Has to come before FillPixels, which would otherwise write past the row.
            if (run > width - x) {
                problem = "a run goes past the end of its row";
                return false;
            }
            // A record holding only literals skips the colour check, so its colour bit may point
            // at an entry the palette lacks.
            if (run > 0) {
                bool colour_b = (run_word & 0x8000) != 0;
                if (!(colour_b ? has_b : has_a)) {
                    problem = "a run colour lies beyond the palette";
                    return false;
                }
                out = FillPixels<kBytes>(out, colour_b ? pixel_b : pixel_a,
                                         static_cast<uint32_t>(run));
                x += run;
            }
            // Literals stop at the row's end; a negative count means none.
            int32_t literals = literal_count;
            while (literals > 0 && x < width) {
                std::span<const uint8_t> block;
                if (!reader.ReadBytes(static_cast<size_t>(bytes_per_block), block)) {
                    problem = "a literal block runs past the end of the run data";
                    return false;
                }
                // The smallest of three limits: what a block holds, what the record still owes and
                // what the row has room for. With 4 per block, 10 literals and 3 pixels of room,
                // one block is read, 3 pixels are drawn and the other 7 literals are dropped.
                // Their blocks are not skipped over, so the next record is read right after the
                // last block used.
                int take =
                    static_cast<int>(std::min({int32_t{pixels_per_block}, literals, width - x}));
                if (!UnpackBlock<kBytes>(LoadBlock(block.data(), bytes_per_block), take, bits,
                                         index_mask, pixels, out)) {
                    problem = kIndexBeyondPalette;
                    return false;
                }
                literals -= take;
                x += take;
            }
        }
    }
    return true;
}

// Cannot fail: the layout has checked for 3 bytes per pixel, and without a palette there is no
// index to miss. Input rows follow each other without padding, while output rows are found through
// Surface::Row.
template <int kBytes>
void DecodeRawRows(const PictureLayout& layout, const ChannelTables& tables, Surface& surface) {
    const int32_t width = layout.header.width;
    const uint8_t* in = layout.pixel_data.data();
    for (int32_t y = 0; y < layout.header.height; ++y) {
        uint8_t* out = surface.Row(y);
        for (int32_t x = 0; x < width; ++x) {
            StorePixel<kBytes>(out, tables.Pixel(in[0], in[1], in[2]));
            in += 3;
            out += kBytes;
        }
    }
}

// The caller must pass a kBytes equal to the pixel size the surface was created with, since the
// row decoders advance by kBytes and test no surface bounds.
template <int kBytes>
bool DecodePixels(const PictureLayout& layout, const PixelFormat& format, Surface& surface,
                  std::string& problem) {
    ChannelTables tables(format);
    switch (layout.header.kind()) {
        case PictureKind::kPackedIndexed:
            return DecodePackedRows<kBytes>(layout, Palette(layout.palette, tables), surface,
                                            problem);
        case PictureKind::kRunLengthIndexed:
            return DecodeRunRows<kBytes>(layout, Palette(layout.palette, tables), surface, problem);
        case PictureKind::kRaw:
            DecodeRawRows<kBytes>(layout, tables, surface);
            return true;
    }
    // kind() gives one of the three cases above, so this return is only a fallback.
    return false;
}

// The layout has already checked that the pairs fill the mask exactly.
void DecodeAlphaRuns(std::span<const uint8_t> runs, std::vector<uint8_t>& mask) {
    uint8_t* out = mask.data();
    // The pairs 255, 200 and 0, 56 give 200 opaque bytes and then 56 transparent ones. A count of
    // 0 writes nothing, and an empty picture has no pairs at all.
    for (size_t at = 0; at + 1 < runs.size(); at += 2) {
        std::memset(out, runs[at], runs[at + 1]);
        out += runs[at + 1];
    }
}

PictureDecodeResult Refuse(std::string problem) {
    PictureDecodeResult result;
    result.problem = std::move(problem);
    return result;
}

}  // namespace

PictureDecodeResult DecodePicture(std::span<const uint8_t> entry, const PixelFormat& format) {
    // Checked up front because the switch below treats every size other than 2 and 3 as 4.
    if (format.bytes_per_pixel < 2 || format.bytes_per_pixel > 4) {
        return Refuse("pixels must be 2, 3 or 4 bytes");
    }
    PictureLayoutResult parsed = ParsePictureLayout(entry);
    if (!parsed.ok) {
        return Refuse(std::move(parsed.problem));
    }
    const PictureLayout& layout = parsed.layout;
    PictureDecodeResult result;
    DecodedPicture& picture = result.picture;
    // Created only after the layout is accepted, so the header's size limits hold before memory is
    // asked for.
    picture.surface =
        Surface::Create(layout.header.width, layout.header.height, format.bytes_per_pixel);
    bool decoded = false;
    switch (format.bytes_per_pixel) {
        case 2:
            decoded = DecodePixels<2>(layout, format, picture.surface, result.problem);
            break;
        case 3:
            decoded = DecodePixels<3>(layout, format, picture.surface, result.problem);
            break;
        default:
            decoded = DecodePixels<4>(layout, format, picture.surface, result.problem);
            break;
    }
    // Refuse starts from an empty result, so a partly drawn surface is never handed back along
    // with the reason.
    if (!decoded) {
        return Refuse(std::move(result.problem));
    }
    picture.has_alpha = layout.header.has_alpha;
    if (picture.has_alpha) {
        picture.alpha_mask.resize(static_cast<size_t>(layout.header.pixel_count()));
        DecodeAlphaRuns(layout.alpha_runs, picture.alpha_mask);
    }
    result.ok = true;
    return result;
}

}  // namespace vornu
