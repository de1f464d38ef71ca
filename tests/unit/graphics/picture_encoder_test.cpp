/*
 * Encodes painted pictures and checks the kind, block shape and exact size that EncodePicture
 * picks, then decodes the entries again to show that nothing was lost. Paint makes the pictures
 * from a function of x and y, and ExpectRoundTrip runs the decoder at three depths and compares
 * with the source. EncodePictureAs forces a kind, which serves both to show that the automatic
 * choice is no larger than the forced ones and to send every kind through the round trip. The
 * expected sizes are written as sums of the parts of an entry, so a change in the format shows up
 * there first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "graphics/formats/picture_codec.h"
#include "graphics/formats/picture_encoder.h"
#include "graphics/formats/picture_entry.h"
#include "graphics/formats/rgba_picture.h"

namespace vornu {
namespace {

using PixelFunction = std::function<uint32_t(int32_t x, int32_t y)>;  // 0xAARRGGBB

// Calls `pixel` row by row and stores red, green, blue, alpha, while the function returns alpha in
// the top byte. The output pointer is never moved at the end of a row, so this relies on rows
// being packed at four bytes a pixel.
RgbaPicture Paint(int32_t width, int32_t height, const PixelFunction& pixel) {
    RgbaPicture picture = RgbaPicture::Create(width, height);
    uint8_t* out = picture.rgba.data();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint32_t argb = pixel(x, y);
            out[0] = static_cast<uint8_t>(argb >> 16);
            out[1] = static_cast<uint8_t>(argb >> 8);
            out[2] = static_cast<uint8_t>(argb);
            out[3] = static_cast<uint8_t>(argb >> 24);
            out += 4;
        }
    }
    return picture;
}

// OR this into a 0xRRGGBB colour. Without it the alpha byte is 0 and the pixel is fully
// transparent.
constexpr uint32_t kOpaque = 0xFF000000;

// Mixes x and y into a repeatable 24-bit colour, so a failure shows up again on the next run. The
// unsigned products may wrap. The alpha bits of the result are 0, so the caller has to add them.
uint32_t Noise(int32_t x, int32_t y) {
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h & 0xFFFFFF;
}

// Decoding gives back every colour and alpha exactly at 32 and 24 bits, and at
// 16 bits the ColorToPixel of each colour.
void ExpectRoundTrip(const RgbaPicture& picture, const std::vector<uint8_t>& entry,
                     const std::string& what) {
    // A failed ASSERT returns from this helper alone, so the remaining depths are skipped but the
    // calling test continues.
    for (int depth : {16, 24, 32}) {
        PixelFormat format = PixelFormat::ForDepth(depth, 0);
        PictureDecodeResult decoded = DecodePicture(entry, format);
        ASSERT_TRUE(decoded.ok) << what << ": " << decoded.problem;
        EXPECT_EQ(decoded.picture.has_alpha, picture.HasTranslucency()) << what;
        // 16 bits cannot hold the full colour, so the pixels are compared after the same
        // conversion of the source instead of being turned back into RGBA. The alpha values
        // themselves are compared only at the other two depths.
        if (depth == 16) {
            const uint8_t* rgba = picture.rgba.data();
            for (int32_t y = 0; y < picture.height; ++y) {
                for (int32_t x = 0; x < picture.width; ++x, rgba += 4) {
                    // Red goes into the lowest byte: ColorToPixel takes 0x00BBGGRR, not the order
                    // PixelFunction uses.
                    uint32_t colour = rgba[0] | (rgba[1] << 8) | (rgba[2] << 16);
                    ASSERT_EQ(decoded.picture.surface.Get(x, y), ColorToPixel(format, colour))
                        << what << " at " << x << "," << y;
                }
            }
        } else {
            RgbaPicture back = RgbaFromPicture(decoded.picture, format);
            EXPECT_EQ(back.width, picture.width) << what;
            EXPECT_EQ(back.height, picture.height) << what;
            EXPECT_TRUE(back.rgba == picture.rgba) << what << " at " << depth << " bits";
        }
    }
}

// A picture with the entry expected for it. The last three fields are compared only when the
// header says the kind is indexed, so they are 0 for the raw case.
struct Choice {
    const char* what;
    RgbaPicture picture;
    uint8_t kind_byte;
    size_t size_bytes;
    int bits_per_index;  // indexed kinds
    int bytes_per_block;
    int pixels_per_block;
};

TEST(PictureEncoder, PicksTheSmallestKindAndBlockShape) {
    const uint32_t left = kOpaque | 0x203040;
    const uint32_t right = kOpaque | 0xF0E0D0;
    // The sums start with the 13-byte header and, for indexed kinds, 3 bytes a colour.
    // Checkerboard: 13 + 6 + 8 = 27. Five colours: 3 bytes a row against 4 with two indexes to a
    // byte. Halves: 12 bytes for run colours and size plus 16 rows of 8 give 159, while 1-bit
    // packed rows alone would take 16 * 32 = 512. Clearing the alpha of the left half adds no
    // palette colour, only the mask.
    const Choice choices[] = {
        // Two colours: 1-bit indexes, eight to a byte; 2 bytes a row.
        {"checkerboard",
         Paint(16, 4,
               [](int32_t x, int32_t y) { return kOpaque | ((x + y) % 2 ? 0xFFFFFF : 0x000000); }),
         1, 13 + 2 * 3 + 4 * 2, 1, 1, 8},
        // Five colours: 3-bit indexes; eight fit a 3-byte block, exactly a row of 8.
        {"five colours",
         Paint(8, 2,
               [](int32_t x, int32_t y) {
                   return kOpaque | static_cast<uint32_t>(((x + y) % 5) * 0x332211);
               }),
         1, 13 + 5 * 3 + 2 * 3, 3, 3, 8},
        // 256 colours that never repeat side by side: one byte a pixel.
        {"256 colours",
         Paint(64, 64,
               [](int32_t x, int32_t y) {
                   uint32_t i = static_cast<uint32_t>(x * 5 + y * 3) % 256;
                   return kOpaque | (i << 16) | ((255 - i) << 8) | ((i * 7) & 0xFF);
               }),
         1, 13 + 256 * 3 + 64 * 64, 8, 1, 1},
        // Two long runs a row: two 4-byte records each.
        {"halves", Paint(256, 16, [&](int32_t x, int32_t) { return x < 128 ? left : right; }), 2,
         13 + 2 * 3 + 12 + 16 * 8, 1, 1, 8},
        // Every pixel its own colour: a palette can only cost more.
        {"noise", Paint(64, 64, [](int32_t x, int32_t y) { return kOpaque | Noise(x, y); }), 0,
         13 + 64 * 64 * 3, 0, 0, 0},
        // The same halves, the left one transparent: 8 bytes of mask size and a
        // (value, 128) pair per half row.
        {"halves with alpha",
         Paint(256, 16, [&](int32_t x, int32_t) { return x < 128 ? left & 0xFFFFFF : right; }), 2,
         13 + 2 * 3 + 12 + 16 * 8 + 8 + 32 * 2, 1, 1, 8},
    };
    for (const Choice& choice : choices) {
        PictureEncodeResult encoded = EncodePicture(choice.picture);
        ASSERT_TRUE(encoded.ok) << choice.what << ": " << encoded.problem;
        EXPECT_EQ(encoded.entry.size(), choice.size_bytes) << choice.what;
        PictureHeaderResult header = ReadPictureHeader(encoded.entry);
        ASSERT_TRUE(header.ok) << choice.what;
        EXPECT_EQ(header.header.kind_byte, choice.kind_byte) << choice.what;
        if (header.header.indexed()) {
            EXPECT_EQ(header.header.bits_per_index, choice.bits_per_index) << choice.what;
            EXPECT_EQ(header.header.bytes_per_block, choice.bytes_per_block) << choice.what;
            EXPECT_EQ(header.header.pixels_per_block, choice.pixels_per_block) << choice.what;
        }
        // The size worked out by reading the entry has to agree with the number of bytes written,
        // or a reader would miss the start of whatever follows.
        EXPECT_EQ(PictureEntrySize(encoded.entry), encoded.entry.size()) << choice.what;
        ExpectRoundTrip(choice.picture, encoded.entry, choice.what);
        // Guards the choice itself: even where the expected size above was updated by mistake, no
        // forced kind may beat it.
        for (PictureKind kind :
             {PictureKind::kPackedIndexed, PictureKind::kRunLengthIndexed, PictureKind::kRaw}) {
            EXPECT_LE(encoded.entry.size(), EncodePictureAs(choice.picture, kind).entry.size())
                << choice.what;
        }
    }
}

TEST(PictureEncoder, EveryKindRoundTripsExactly) {
    // Odd widths leave part-used blocks; rows wider than 255 split the alpha runs.
    const std::pair<const char*, RgbaPicture> pictures[] = {
        {"three colours, opaque",
         Paint(37, 5,
               [](int32_t x, int32_t y) {
                   return kOpaque | (x < 20 ? 0x112233u : (x + y) % 3 ? 0x445566u : 0x778899u);
               })},
        {"many colours, translucent",
         Paint(300, 7,
               [](int32_t x, int32_t y) {
                   // The row starts with 100 transparent pixels, then 20 with alpha rising from
                   // 200 to 238 in steps of 2, and ends opaque. That gives both long mask runs and
                   // runs of a single pixel.
                   uint32_t alpha = x < 100 ? 0 : x < 120 ? static_cast<uint32_t>(x * 2) : 255;
                   // One long run of green, then groups of up to four equal pixels because x / 4
                   // repeats, then single noise pixels. Runs and literals therefore share a row,
                   // and up to 792 colours ask for wide indexes.
                   uint32_t colour = x < 150 ? 0x00FF00 : x < 200 ? Noise(x / 4, y) : Noise(x, y);
                   return (alpha << 24) | colour;  // transparent pixels keep their colour
               })},
    };
    for (const auto& [what, picture] : pictures) {
        for (PictureKind kind :
             {PictureKind::kPackedIndexed, PictureKind::kRunLengthIndexed, PictureKind::kRaw}) {
            PictureEncodeResult encoded = EncodePictureAs(picture, kind);
            ASSERT_TRUE(encoded.ok) << what;
            // Makes sure the forced kind was really used; otherwise the round trip could pass
            // without touching the kind under test.
            ASSERT_EQ(ReadPictureHeader(encoded.entry).header.kind(), kind) << what;
            ExpectRoundTrip(picture, encoded.entry,
                            std::string(what) + " as kind " + std::to_string(encoded.entry[1]));
        }
    }
}

TEST(PictureEncoder, RefusesPicturesAnEntryCannotHold) {
    // 0x8000 is one more than the signed 16-bit width in the header can hold.
    EXPECT_FALSE(EncodePicture(RgbaPicture::Create(0x8000, 1)).ok);
    RgbaPicture short_buffer = RgbaPicture::Create(4, 4);
    // Leaves 63 bytes where 4 by 4 pixels need 64, so the sizes and the buffer disagree.
    short_buffer.rgba.pop_back();
    EXPECT_FALSE(EncodePicture(short_buffer).ok);
}

}  // namespace
}  // namespace vornu
