/*
 * Builds picture entries byte by byte and checks that DecodePicture turns them into the expected
 * surface, or refuses them with the expected reason. EntryBuilder lays down the fields, and
 * WithPalette and RunEntry add the parts that several entries share. Good entries are compared
 * through ExpectRows or by direct pixel checks; damaged ones come as a table from DamagedEntries.
 * Nothing in an entry marks where one part ends and the next begins, so the builder calls must
 * follow its order: header, palette, run colours and run data size, pixel data, then the alpha
 * mask.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "graphics/formats/picture_codec.h"
#include "graphics/formats/picture_entry.h"
#include "script/formats/byte_writer.h"

namespace vornu {
namespace {

// Writes entries field by field, the way the data file holds them.
struct EntryBuilder {
    // Open to the tests, which also slice it, resize it or append finished data to it. The
    // builder's own calls add only at the end.
    std::vector<uint8_t> bytes;

    // Adds 13 bytes: five single bytes, a 4-byte palette count and two 2-byte sizes. Values go in
    // unchecked, so a test can also write a header that must be refused, such as width -1 or 33
    // bits per index.
    EntryBuilder& Header(bool has_alpha, uint8_t kind, uint8_t bytes_per_block,
                         uint8_t pixels_per_block, uint8_t bits, uint32_t palette_count,
                         int16_t width, int16_t height) {
        ByteWriter writer(bytes);
        writer.U8(has_alpha ? 1 : 0);
        writer.U8(kind);
        writer.U8(bytes_per_block);
        writer.U8(pixels_per_block);
        writer.U8(bits);
        writer.U32(palette_count);
        writer.I16(width);
        writer.I16(height);
        // Returning a reference lets calls chain on a temporary builder. The chain has to end in a
        // copy, such as `.bytes` into a named vector, because the temporary is gone after the
        // statement.
        return *this;
    }
    EntryBuilder& Bytes(std::initializer_list<uint8_t> list) {
        bytes.insert(bytes.end(), list.begin(), list.end());
        return *this;
    }
    EntryBuilder& U16(uint16_t value) {
        ByteWriter(bytes).U16(value);
        return *this;
    }
    EntryBuilder& U32(uint32_t value) {
        ByteWriter(bytes).U32(value);
        return *this;
    }
};

// Five colours and their pixels at each depth, worked out by hand from the
// ColorToPixel formula.
const uint8_t kPalette[] = {
    0,   0,   0,    // 0 black
    255, 255, 255,  // 1 white
    255, 128, 0,    // 2 orange
    0,   0,   255,  // 3 blue
    128, 128, 128,  // 4 grey
};

// One depth and what the five palette colours become in it. `pixels` is looked up by palette
// index, so its order must stay that of kPalette.
struct Depth {
    int depth_bits;
    uint32_t pixels[5];
};

// At 16 bits each channel is scaled and the fraction dropped: green 128 gives 128 * 63 / 255 = 31,
// so orange is 31 << 11 | 31 << 5 = 0xFBE0, where a plain shift by two would give 32. The raw
// pixel test looks up its own table by position here, so the order 16, 24, 32 matters.
const Depth kDepths[] = {
    {16, {0x0000, 0xFFFF, 0xFBE0, 0x001F, 0x7BEF}},
    {24, {0x000000, 0xFFFFFF, 0xFF8000, 0x0000FF, 0x808080}},
    {32, {0x000000, 0xFFFFFF, 0xFF8000, 0x0000FF, 0x808080}},
};

// Takes and returns the builder by value, so the result does not depend on the temporary the
// caller chained on. Call it directly after Header with a palette count of 5, which matches the 15
// bytes added here.
EntryBuilder WithPalette(EntryBuilder builder) {
    builder.bytes.insert(builder.bytes.end(), std::begin(kPalette), std::end(kPalette));
    return builder;
}

// `rows` holds palette indexes, translated through `depth`, so one table serves all three depths.
// A failed ASSERT leaves only this helper, which keeps Get from running outside the surface; the
// calling test goes on.
void ExpectRows(const DecodedPicture& picture, const Depth& depth,
                std::initializer_list<std::initializer_list<int>> rows) {
    ASSERT_EQ(picture.surface.height, static_cast<int32_t>(rows.size()));
    int32_t y = 0;
    for (const auto& row : rows) {
        ASSERT_EQ(picture.surface.width, static_cast<int32_t>(row.size()));
        int32_t x = 0;
        for (int colour : row) {
            EXPECT_EQ(picture.surface.Get(x, y), depth.pixels[colour])
                << depth.depth_bits << " bits at " << x << "," << y;
            ++x;
        }
        ++y;
    }
}

TEST(PictureDecoder, PackedNibblesTakeTheLowNibbleFirstAndSkipTheUnusedIndex) {
    // Width 5 in blocks of two 4-bit indexes: three bytes a row. The sixth index
    // of each row (15) lies beyond the five-colour palette and must be ignored.
    std::vector<uint8_t> entry = WithPalette(EntryBuilder().Header(false, 1, 1, 2, 4, 5, 5, 2))
                                     .Bytes({0x10, 0x32, 0xF4})
                                     .Bytes({0x34, 0x12, 0xF0})
                                     .bytes;
    // Byte 0x10 holds index 0 in its low nibble and 1 in its high one, 0x32 holds 2 and 3, and
    // 0xF4 holds 4 and the unused 15. The second row starts on a fresh byte and gives 4, 3, 2, 1,
    // 0.
    for (const Depth& depth : kDepths) {
        PictureDecodeResult result =
            DecodePicture(entry, PixelFormat::ForDepth(depth.depth_bits, 0));
        ASSERT_TRUE(result.ok) << result.problem;
        EXPECT_EQ(result.picture.surface.bytes_per_pixel, depth.depth_bits / 8);
        EXPECT_FALSE(result.picture.has_alpha);
        // Without alpha the mask stays empty; it is not filled with opaque values.
        EXPECT_TRUE(result.picture.alpha_mask.empty());
        ExpectRows(result.picture, depth, {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}});
    }
    // Little-endian bytes in the surface: orange at 24 bits is 00 80 FF.
    PictureDecodeResult at24 = DecodePicture(entry, PixelFormat::ForDepth(24, 0));
    const uint8_t* orange = at24.picture.surface.At(2, 0);
    EXPECT_EQ(orange[0], 0x00);
    EXPECT_EQ(orange[1], 0x80);
    EXPECT_EQ(orange[2], 0xFF);
}

TEST(PictureDecoder, PackedBlocksOfSeveralBytesAndWideIndexes) {
    // 3-bit indexes, eight to a 3-byte block, and 32-bit indexes one to a
    // 4-byte block: both read their blocks as little-endian numbers.
    std::vector<uint8_t> three_bits =
        WithPalette(EntryBuilder().Header(false, 1, 3, 8, 3, 5, 8, 1)).bytes;
    uint32_t number = 0;
    const int indexes[8] = {1, 2, 3, 4, 0, 4, 3, 2};
    for (int k = 0; k < 8; ++k) {
        // Index k takes bits 3k to 3k + 2. The eight indexes add up to 0x4E08D1.
        number |= static_cast<uint32_t>(indexes[k]) << (3 * k);
    }
    // Low byte first: D1, 08, 4E. The third index sits in bits 6 to 8 and so crosses from the
    // first byte into the second, which a decoder taking indexes from single bytes would get
    // wrong.
    three_bits.push_back(static_cast<uint8_t>(number));
    three_bits.push_back(static_cast<uint8_t>(number >> 8));
    three_bits.push_back(static_cast<uint8_t>(number >> 16));
    // An index of 32 bits fills its block and is the widest allowed, as 33 is refused. Building
    // its bit mask with a 32-bit shift by 32 would be undefined in C++, so this width is an edge
    // case of its own.
    std::vector<uint8_t> wide =
        WithPalette(EntryBuilder().Header(false, 1, 4, 1, 32, 5, 2, 1)).U32(4).U32(2).bytes;
    for (const Depth& depth : kDepths) {
        PixelFormat format = PixelFormat::ForDepth(depth.depth_bits, 0);
        PictureDecodeResult result = DecodePicture(three_bits, format);
        ASSERT_TRUE(result.ok) << result.problem;
        ExpectRows(result.picture, depth, {{1, 2, 3, 4, 0, 4, 3, 2}});
        result = DecodePicture(wide, format);
        ASSERT_TRUE(result.ok) << result.problem;
        ExpectRows(result.picture, depth, {{4, 2}});
    }
}

TEST(PictureDecoder, RunLengthRowsMixRunsAndLiterals) {
    // Colour A is white (1), colour B orange (2); literals are 4-bit indexes two to a byte.
    EntryBuilder runs;
    runs.U16(0x8003).U16(0);                // three of B
    runs.U16(0x0000).U16(2).Bytes({0x30});  // two literals: 0, 3
    // After the run only three pixels of the row are left, so the literals take two bytes, not the
    // three that a count of 5 would need. A decoder that trusted the count would swallow the first
    // byte of the next record.
    runs.U16(0x0002).U16(5).Bytes(
        {0x34, 0x00});             // two of A, then 4, 3, 0: the count stops at the row's end
    runs.U16(0x8005).U16(0xFFFF);  // five of B; a negative literal count means none
    // The size field stands before the run data, which is why the records are built apart first
    // and appended once their length is known.
    std::vector<uint8_t> entry = WithPalette(EntryBuilder().Header(false, 2, 1, 2, 4, 5, 5, 3))
                                     .U32(1)
                                     .U32(2)
                                     .U32(static_cast<uint32_t>(runs.bytes.size()))
                                     .bytes;
    entry.insert(entry.end(), runs.bytes.begin(), runs.bytes.end());
    for (const Depth& depth : kDepths) {
        PictureDecodeResult result =
            DecodePicture(entry, PixelFormat::ForDepth(depth.depth_bits, 0));
        ASSERT_TRUE(result.ok) << result.problem;
        ExpectRows(result.picture, depth, {{2, 2, 2, 0, 3}, {1, 1, 4, 3, 0}, {2, 2, 2, 2, 2}});
    }
    // 13 header bytes, 15 of palette, 12 for the two colours and the size, and 19 of run data make
    // 59.
    EXPECT_EQ(PictureEntrySize(entry), entry.size());
}

TEST(PictureDecoder, RawPixelsForAnyOtherKind) {
    // Kinds 1 and 2 are the indexed ones; these three must all read as three bytes a pixel in red,
    // green, blue order. The zero block fields are accepted here, although an indexed entry with 0
    // bytes per block is refused.
    for (uint8_t kind : {0, 3, 255}) {
        std::vector<uint8_t> entry = EntryBuilder()
                                         .Header(false, kind, 0, 0, 0, 0, 2, 1)
                                         .Bytes({255, 128, 0, 0x12, 0x34, 0x56})
                                         .bytes;
        // The second pixel at 16 bits: 18 * 31 / 255 = 2, 52 * 63 / 255 = 12 and 86 * 31 / 255 =
        // 10, so 2 << 11 | 12 << 5 | 10 = 0x118A.
        const uint32_t expected[3][2] = {
            {0xFBE0, 0x118A}, {0xFF8000, 0x123456}, {0xFF8000, 0x123456}};
        for (int d = 0; d < 3; ++d) {
            PictureDecodeResult result =
                DecodePicture(entry, PixelFormat::ForDepth(kDepths[d].depth_bits, 0));
            ASSERT_TRUE(result.ok) << result.problem;
            EXPECT_EQ(result.picture.surface.Get(0, 0), expected[d][0]);
            EXPECT_EQ(result.picture.surface.Get(1, 0), expected[d][1]);
        }
    }
}

TEST(PictureDecoder, AlphaRunsFillTheMaskRowByRow) {
    std::vector<uint8_t> entry = EntryBuilder().Header(true, 0, 0, 0, 0, 0, 16, 16).bytes;
    entry.resize(entry.size() + 16 * 16 * 3, 7);
    EntryBuilder alpha;
    // The mask repeats the picture's size, then holds (value, count) pairs. The counts 0, 200 and
    // 56 add up to the 256 pixels.
    alpha.U32(16).U32(16).Bytes({9, 0, 255, 200, 0, 56});  // a pair of count 0 gives nothing
    entry.insert(entry.end(), alpha.bytes.begin(), alpha.bytes.end());
    entry.push_back(0xEE);  // the next entry
    PictureDecodeResult result = DecodePicture(entry, PixelFormat::ForDepth(16, 0));
    ASSERT_TRUE(result.ok) << result.problem;
    ASSERT_TRUE(result.picture.has_alpha);
    ASSERT_EQ(result.picture.alpha_mask.size(), 256u);
    // 200 pixels are twelve whole rows and half of the thirteenth, so a run carries on over row
    // ends.
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(result.picture.alpha_mask[i], i < 200 ? 255 : 0) << i;
    }
    // No field gives the length of the mask data; it ends where the counts have filled the mask.
    // That is 13 + 768 + 8 + 6 = 795 bytes, without the byte that follows.
    EXPECT_EQ(PictureEntrySize(entry), entry.size() - 1);
}

TEST(PictureDecoder, EmptyPicturesReadNoPixelData) {
    // In turn: no width, no height, neither with empty run data, and no width with a mask whose
    // stated size, 0 by 9, still has to match the picture.
    const std::vector<uint8_t> entries[] = {
        WithPalette(EntryBuilder().Header(false, 1, 1, 2, 4, 5, 0, 3)).bytes,
        WithPalette(EntryBuilder().Header(false, 1, 1, 2, 4, 5, 4, 0)).bytes,
        // No colours at all: run colours beyond the palette are fine while no run uses them.
        EntryBuilder().Header(false, 2, 1, 1, 1, 0, 0, 0).U32(0).U32(0).U32(0).bytes,
        EntryBuilder().Header(true, 0, 0, 0, 0, 0, 0, 9).U32(0).U32(9).bytes,
    };
    for (const std::vector<uint8_t>& entry : entries) {
        std::vector<uint8_t> followed = entry;
        // Three foreign bytes after the entry show that they are neither taken for pixels nor
        // counted in its size.
        followed.insert(followed.end(), {0xAB, 0xCD, 0xEF});
        PictureDecodeResult result = DecodePicture(followed, PixelFormat::ForDepth(32, 0));
        ASSERT_TRUE(result.ok) << result.problem;
        EXPECT_TRUE(result.picture.surface.empty());
        EXPECT_TRUE(result.picture.surface.pixels.empty());
        EXPECT_EQ(PictureEntrySize(followed), entry.size());
    }
}

// An entry that must be refused. Looking for part of the reason shows that the intended check
// fired, and not merely some check, while the rest of the wording stays free to change.
struct Damaged {
    const char* what;
    const char* problem;  // part of the reason given
    std::vector<uint8_t> entry;
};

// Builds a one-row run-length entry with 4-bit indexes, two to a byte, and white as colour A. The
// defaults make everything around `run_data` valid, so a case changes only what it is about.
std::vector<uint8_t> RunEntry(std::initializer_list<uint8_t> run_data, uint32_t colour_b = 2,
                              int16_t width = 5, uint32_t declared_size = 0xFFFFFFFF) {
    EntryBuilder runs;
    runs.Bytes(run_data);
    // 0xFFFFFFFF asks for the true length and so cannot itself be declared. Any other value is
    // written as given while the data keeps its real length, which lets the two disagree.
    uint32_t size =
        declared_size == 0xFFFFFFFF ? static_cast<uint32_t>(runs.bytes.size()) : declared_size;
    std::vector<uint8_t> entry = WithPalette(EntryBuilder().Header(false, 2, 1, 2, 4, 5, width, 1))
                                     .U32(1)
                                     .U32(colour_b)
                                     .U32(size)
                                     .bytes;
    entry.insert(entry.end(), runs.bytes.begin(), runs.bytes.end());
    return entry;
}

std::vector<Damaged> DamagedEntries() {
    auto header = [](uint8_t kind, uint8_t bpb, uint8_t ppb, uint8_t bits, uint32_t count,
                     int16_t width, int16_t height, bool alpha = false) {
        // Header returns a reference to the temporary, but the lambda's deduced return type drops
        // the reference, so the caller gets a copy that outlives it.
        return EntryBuilder().Header(alpha, kind, bpb, ppb, bits, count, width, height);
    };
    // Valid as it stands: five 4-bit indexes need three bytes. The cases below cut it at 12 bytes,
    // one short of a header, and by its last byte.
    std::vector<uint8_t> packed =
        WithPalette(header(1, 1, 2, 4, 5, 5, 1)).Bytes({0x10, 0x32, 0x04}).bytes;
    // A valid 2 by 2 raw picture that announces alpha, with 12 pixel bytes and no mask yet. A mask
    // that fits has to state 2 by 2 and fill 4 values.
    std::vector<uint8_t> raw_alpha = header(0, 0, 0, 0, 0, 2, 2, true).bytes;
    raw_alpha.resize(raw_alpha.size() + 12, 1);
    auto with_alpha = [&](uint32_t w, uint32_t h, std::initializer_list<uint8_t> pairs) {
        EntryBuilder builder;
        builder.bytes = raw_alpha;
        return builder.U32(w).U32(h).Bytes(pairs).bytes;
    };
    // Some cases fix which bound or check counts. The literal block case declares 6 bytes of run
    // data but supplies 7: its last literal byte lies inside the entry, yet outside the declared
    // data. The case with 5 bytes per block has too little left for run colours, so its reason
    // also requires the block check to come first. In the half record case the lone 0x02 is no
    // whole record, so the row counts as unfinished.
    std::vector<Damaged> cases = {
        {"header cut off", "inside its header",
         std::vector<uint8_t>(packed.begin(), packed.begin() + 12)},
        {"negative width", "negative", header(0, 0, 0, 0, 0, -1, 1).bytes},
        {"negative height", "negative", header(0, 0, 0, 0, 0, 1, -2).bytes},
        {"too many pixels", "too large", header(0, 0, 0, 0, 0, 0x7FFF, 0x7FFF).bytes},
        {"0 bytes per block", "bytes per block",
         WithPalette(header(1, 0, 2, 4, 5, 1, 1)).Bytes({0}).bytes},
        {"5 bytes per block", "bytes per block",
         WithPalette(header(2, 5, 2, 4, 5, 1, 1)).Bytes({0, 0, 0, 0, 0}).bytes},
        {"0 pixels per block", "pixels per block",
         WithPalette(header(1, 1, 0, 4, 5, 1, 1)).Bytes({0}).bytes},
        {"0 bits per index", "bits per index",
         WithPalette(header(1, 1, 1, 0, 5, 1, 1)).Bytes({0}).bytes},
        {"33 bits per index", "bits per index",
         WithPalette(header(1, 4, 1, 33, 5, 1, 1)).Bytes({0, 0, 0, 0}).bytes},
        {"palette beyond the entry", "palette runs past",
         header(1, 1, 1, 8, 0xFFFFFFFF, 1, 1).Bytes({0, 0, 0}).bytes},
        {"packed index beyond palette", "index lies beyond",
         WithPalette(header(1, 1, 2, 4, 5, 5, 1)).Bytes({0x10, 0x35, 0x04}).bytes},
        {"packed rows cut off", "rows run past",
         std::vector<uint8_t>(packed.begin(), packed.end() - 1)},
        {"raw pixels cut off", "pixels run past",
         header(0, 0, 0, 0, 0, 2, 1).Bytes({1, 2, 3, 4, 5}).bytes},
        {"run longer than its row", "past the end of its row", RunEntry({0x06, 0x80, 0, 0})},
        {"run plus literals reach past the row", "past the end of its row",
         RunEntry({0x04, 0x80, 0, 0, 0x02, 0x80, 0, 0})},
        {"run data ends inside a row", "ends inside a row", RunEntry({0x03, 0x80, 0, 0})},
        {"run record cut in half", "ends inside a row", RunEntry({0x03, 0x80, 0, 0, 0x02})},
        {"literal block beyond the run data", "literal block",
         RunEntry({0x00, 0x00, 5, 0, 0x10, 0x32, 0x04}, 2, 5, 6)},
        {"literal index beyond palette", "index lies beyond",
         RunEntry({0x00, 0x00, 2, 0, 0x70, 0x03, 0x80, 0, 0})},
        {"run colour beyond palette", "run colour lies beyond", RunEntry({0x05, 0x80, 0, 0}, 5)},
        {"run data size beyond the entry", "run data runs past",
         RunEntry({0x05, 0x80, 0, 0}, 2, 5, 5)},
        {"run colours cut off", "colours and data size",
         WithPalette(header(2, 1, 2, 4, 5, 5, 1)).U32(1).bytes},
        {"alpha size cut off", "mask size is cut off",
         [&] {
             // Built by hand because with_alpha writes both sizes; here the height is left out.
             EntryBuilder builder;
             builder.bytes = raw_alpha;
             return builder.U32(2).bytes;
         }()},
        {"alpha wider than the picture", "not the size", with_alpha(3, 2, {255, 6})},
        {"alpha size wraps around", "not the size", with_alpha(0xFFFFFFFF, 2, {255, 4})},
        {"alpha runs cut off", "before the mask is full", with_alpha(2, 2, {255, 3, 0})},
        {"alpha run past the mask", "past the end of the mask", with_alpha(2, 2, {255, 3, 0, 2})},
    };
    return cases;
}

TEST(PictureDecoder, RefusesDamagedEntriesAtEveryDepth) {
    for (const Damaged& damaged : DamagedEntries()) {
        for (const Depth& depth : kDepths) {
            PictureDecodeResult result =
                DecodePicture(damaged.entry, PixelFormat::ForDepth(depth.depth_bits, 0));
            EXPECT_FALSE(result.ok) << damaged.what << " at " << depth.depth_bits;
            EXPECT_NE(result.problem.find(damaged.problem), std::string::npos)
                << damaged.what << ": " << result.problem;
        }
    }
    // The entry used here is good, 13 header bytes and one raw pixel, so the refusal can only come
    // from the pixel format.
    PixelFormat one_byte = PixelFormat::ForDepth(32, 0);
    one_byte.bytes_per_pixel = 1;
    std::vector<uint8_t> fine =
        EntryBuilder().Header(false, 0, 0, 0, 0, 0, 1, 1).Bytes({1, 2, 3}).bytes;
    EXPECT_FALSE(DecodePicture(fine, one_byte).ok);
}

}  // namespace
}  // namespace vornu
