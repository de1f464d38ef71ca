/*
 * Tests PNG decoding to 8-bit RGBA and encoding from it. Since the project's writer produces just
 * RGB and RGBA, a small libpng writer here turns a recipe into palette, grey, 16-bit and
 * interlaced files for the decoder to expand. The encoder is checked by reading its own output
 * back, and damaged or too wide files must be refused with a message.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "tools/png_io.h"

namespace vornu {
namespace {

// The test cases fill this by position, so the order of the fields matters. The rows hold packed
// file bytes, not one byte per pixel.
struct PngRecipe {
    int width = 0;
    int height = 0;
    int colour_type = PNG_COLOR_TYPE_RGB;
    int bit_depth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    // May be shorter than the palette; the entries left over are opaque.
    std::vector<uint8_t> transparency;       // tRNS alpha per palette entry
    std::vector<std::vector<uint8_t>> rows;  // packed as the colour type and depth say
};

// libpng calls this for each piece of output, in file order. The io pointer is the vector that
// WritePng registered with png_set_write_fn.
void AppendToVector(png_structp png, png_bytep bytes, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

// Writes PNG kinds our own writer never makes; libpng aborts the test on misuse.
std::vector<uint8_t> WritePng(PngRecipe recipe) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendToVector, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(recipe.width),
                 static_cast<png_uint_32>(recipe.height), recipe.bit_depth, recipe.colour_type,
                 recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette and its transparency must be in info before png_write_info, which writes the
    // chunks that come ahead of the image data.
    if (!recipe.palette.empty()) {
        png_set_PLTE(png, info, recipe.palette.data(), static_cast<int>(recipe.palette.size()));
    }
    if (!recipe.transparency.empty()) {
        png_set_tRNS(png, info, recipe.transparency.data(),
                     static_cast<int>(recipe.transparency.size()), nullptr);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    // libpng wants pointers to writable rows. The recipe was passed by value, so these point into
    // this function's own copy, which lives until the image is written.
    for (std::vector<uint8_t>& row : recipe.rows) {
        rows.push_back(row.data());
    }
    // Takes full rows for interlaced files too and makes the Adam7 passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct Expansion {
    const char* what;
    PngRecipe recipe;
    std::vector<uint8_t> rgba;
};

TEST(PngIo, ExpandsEveryColourTypeToRgbaWithoutGamma) {
    // In the palette case the byte 00 01 10 00 is read from its high bits: pixels 0, 1 and 2, then
    // two unused bits. Their alphas are 0, 200 and, for the third entry with no alpha given, 255.
    // Grey 100 must stay exactly 100, which a gamma correction would change.
    std::vector<Expansion> cases = {
        {"2-bit palette with transparency",
         {3,
          1,
          PNG_COLOR_TYPE_PALETTE,
          2,
          false,
          {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}},
          {0, 200},
          {{0b00011000}}},
         {10, 20, 30, 0, 40, 50, 60, 200, 70, 80, 90, 255}},
        {"8-bit grey",
         {3, 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {{0, 100, 255}}},
         {0, 0, 0, 255, 100, 100, 100, 255, 255, 255, 255, 255}},
        {"grey and alpha",
         {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}, {{50, 128}}},
         {50, 50, 50, 128}},
        // Multiples of 257 scale to exactly their high byte.
        {"16-bit RGB",
         {2,
          1,
          PNG_COLOR_TYPE_RGB,
          16,
          false,
          {},
          {},
          {{0xFF, 0xFF, 0x00, 0x00, 0x12, 0x12, 0x80, 0x80, 0x01, 0x01, 0xFE, 0xFE}}},
         {255, 0, 18, 255, 128, 1, 254, 255}},
    };
    // 5 by 5 is the smallest square in which all seven Adam7 passes hold pixels: the second starts
    // at column 4 and the third at row 4. Red and green encode x and y, so a misplaced pixel shows
    // up.
    PngRecipe interlaced{5, 5, PNG_COLOR_TYPE_RGB, 8, true, {}, {}, {}};
    std::vector<uint8_t> expected;
    for (int y = 0; y < 5; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < 5; ++x) {
            uint8_t pixel[4] = {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 40), 7, 255};
            // The file gets three bytes a pixel, while the expected result also has the opaque
            // alpha.
            row.insert(row.end(), pixel, pixel + 3);
            expected.insert(expected.end(), pixel, pixel + 4);
        }
        interlaced.rows.push_back(row);
    }
    cases.push_back({"interlaced RGB", interlaced, expected});

    for (const Expansion& c : cases) {
        std::string error;
        std::optional<RgbaPicture> picture = DecodePng(WritePng(c.recipe), error);
        // Stops the test at once, because the checks below dereference the picture.
        ASSERT_TRUE(picture) << c.what << ": " << error;
        EXPECT_EQ(picture->width, c.recipe.width) << c.what;
        EXPECT_EQ(picture->height, c.recipe.height) << c.what;
        EXPECT_EQ(picture->rgba, c.rgba) << c.what;
    }
}

TEST(PngIo, WritesRgbOrRgbaAndReadsItBack) {
    RgbaPicture picture = RgbaPicture::Create(3, 2);
    for (size_t i = 0; i < picture.rgba.size(); ++i) {
        // Gives 24 different bytes, wrapping past 255, for example 7 * 37 = 259 becomes 3. No
        // alpha among them is 255, so the RGB case below really has transparency to drop.
        picture.rgba[i] = static_cast<uint8_t>(i * 37);
    }
    std::string error;
    std::optional<std::vector<uint8_t>> rgba = EncodePng(picture, true, error);
    ASSERT_TRUE(rgba) << error;
    EXPECT_EQ((*rgba)[25], PNG_COLOR_TYPE_RGB_ALPHA);  // the colour type byte of IHDR
    std::optional<RgbaPicture> back = DecodePng(*rgba, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->rgba, picture.rgba);

    std::optional<std::vector<uint8_t>> rgb = EncodePng(picture, false, error);
    ASSERT_TRUE(rgb) << error;
    EXPECT_EQ((*rgb)[25], PNG_COLOR_TYPE_RGB);
    back = DecodePng(*rgb, error);
    ASSERT_TRUE(back) << error;
    for (size_t i = 0; i < picture.rgba.size(); ++i) {
        // Without an alpha channel the colours must come back unscaled and the alpha opaque: the
        // first pixel, 0 37 74 111, returns as 0 37 74 255.
        EXPECT_EQ(back->rgba[i], i % 4 == 3 ? 255 : picture.rgba[i]) << i;
    }
}

TEST(PngIo, RefusesDamagedAndOversizedFiles) {
    std::string error;
    std::vector<uint8_t> good = *EncodePng(RgbaPicture::Create(4, 4), false, error);
    // IEND takes 12 bytes and the image data's checksum 4, so cutting 20 also removes the last
    // four bytes of compressed data.
    std::vector<uint8_t> cut(good.begin(), good.end() - 20);
    std::vector<uint8_t> flipped = good;
    // A byte of the compressed data, just before the last chunk: its checksum fails.
    flipped[flipped.size() - 18] ^= 0xFF;
    // The too wide file is well formed, so its width of 32768 is the reason for refusal. At one
    // bit a pixel its row needs 32768 / 8 = 0x1000 bytes.
    const std::pair<const char*, std::vector<uint8_t>> damaged[] = {
        {"empty", {}},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"cut off", cut},
        {"damaged chunk", flipped},
        {"too wide", WritePng({0x8000,
                               1,
                               PNG_COLOR_TYPE_GRAY,
                               1,
                               false,
                               {},
                               {},
                               {std::vector<uint8_t>(0x1000, 0)}})},
    };
    for (const auto& [what, bytes] : damaged) {
        // Cleared so that a message from the previous case can't pass for this one's.
        error.clear();
        EXPECT_FALSE(DecodePng(bytes, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

}  // namespace
}  // namespace vornu
