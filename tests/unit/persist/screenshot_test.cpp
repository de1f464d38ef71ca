/*
 * Checks the picture encoder byte by byte on small hand-filled surfaces, then the naming and
 * writing of picture files in real temporary directories. The encoding tests pass a Surface and
 * the format for its depth to EncodeScreenshot and compare header fields or the bytes after the
 * header. The file tests go through GameFiles. The write test takes its expected content from
 * EncodeScreenshot itself, so it proves only that the file holds the encoder's output; whether
 * that output is right rests on the encoding tests.
 */
#include "persist/screenshot.h"

#include <gtest/gtest.h>

#include <fstream>

#include "script/formats/file_bytes.h"
#include "tests/support/test_game.h"

namespace vornu::test {
namespace {

PixelFormat Format(int depth_bits) {
    return PixelFormat::ForDepth(depth_bits, 0x00FF00FF);
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
    // Little-endian. The top byte is cast before the shift because, as an int, a value of 0x80 or
    // more would be moved into the sign bit.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

std::vector<uint8_t> PixelBytes(const std::vector<uint8_t>& file) {
    // The headers take 54 bytes, 14 for the file and 40 for the picture. The file must be at least
    // that long for the range to be valid.
    return std::vector<uint8_t>(file.begin() + 54, file.end());
}

void Touch(const std::filesystem::path& path) {
    std::ofstream(path).put('x');
}

TEST(Screenshot, HeadersOfAFullScreenPicture) {
    Surface frame = Surface::Create(640, 480, 4);
    std::vector<uint8_t> file = EncodeScreenshot(frame, Format(32));
    // A row of 640 pixels is 1920 bytes, already a multiple of four, so no padding is added: 1920
    // * 480 + 54 = 921654. Asserting the size first keeps the indexed reads below inside the file.
    ASSERT_EQ(file.size(), 921654u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    struct Field {
        size_t offset;
        int size_bytes;
        uint32_t value;
    };
    const Field kFields[] = {
        {2, 4, 921654}, {6, 4, 0},  {10, 4, 54}, {14, 4, 40}, {18, 4, 640},
        {22, 4, 480},   {26, 2, 1}, {28, 2, 24}, {30, 4, 0},  {34, 4, 921600},
        {38, 4, 0},     {42, 4, 0}, {46, 4, 0},  {50, 4, 0},
    };
    for (const Field& field : kFields) {
        // Two-byte fields are read on their own: four bytes from offset 26 would take in the next
        // field as well and give 1 + (24 << 16) = 1572865.
        uint32_t value = field.size_bytes == 2
                             ? (file[field.offset] | (file[field.offset + 1] << 8))
                             : U32At(file, field.offset);
        EXPECT_EQ(value, field.value) << "at offset " << field.offset;
    }
}

// Three pixels a row: 9 bytes and 3 of padding. The bottom row comes first.
TEST(Screenshot, CopiesTwentyFourBitRowsBottomUpWithPadding) {
    Surface frame = Surface::Create(3, 2, 3);
    const uint8_t top[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const uint8_t bottom[] = {11, 12, 13, 14, 15, 16, 17, 18, 19};
    std::memcpy(frame.Row(0), top, 9);
    std::memcpy(frame.Row(1), bottom, 9);
    std::vector<uint8_t> file = EncodeScreenshot(frame, Format(24));
    ASSERT_EQ(file.size(), 54u + 24u);
    EXPECT_EQ(U32At(file, 2), 78u);
    EXPECT_EQ(U32At(file, 34), 24u);
    EXPECT_EQ(PixelBytes(file),
              (std::vector<uint8_t>{11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0,
                                    1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0}));
}

// Each channel is scaled to 0..255 with truncation: red 31 -> 255, 16 -> 131;
// green 32 -> 129; blue 1 -> 8.
TEST(Screenshot, ConvertsFiveSixFivePixels) {
    Surface frame = Surface::Create(2, 1, 2);
    frame.Put(0, 0, (31u << 11) | (32u << 5) | 1u);
    // 16 * 255 / 31 is 131.6, cut to 131, while a full green of 63 gives 255.
    frame.Put(1, 0, (16u << 11) | (63u << 5) | 0u);
    std::vector<uint8_t> file = EncodeScreenshot(frame, Format(16));
    // Six bytes of blue, green, red and two of padding.
    EXPECT_EQ(PixelBytes(file), (std::vector<uint8_t>{8, 129, 255, 0, 255, 131, 0, 0}));
}

TEST(Screenshot, ConvertsThirtyTwoBitPixelsIgnoringTheUnusedByte) {
    Surface frame = Surface::Create(1, 2, 4);
    // The 0xAA must not reach the file. This is the top row, so its bytes 56 34 12 come last.
    frame.Put(0, 0, 0xAA123456);
    frame.Put(0, 1, 0x00FFFFFF);
    std::vector<uint8_t> file = EncodeScreenshot(frame, Format(32));
    EXPECT_EQ(PixelBytes(file), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0, 0x56, 0x34, 0x12, 0}));
}

TEST(Screenshot, TakesTheFirstFreeNameWhateverTheCaseOfTheOthers) {
    struct Case {
        std::vector<std::string> present;
        std::string expected;
    };
    // A gap is filled before any number past the highest is used. Only the whole name takes a
    // number: in the last case the longer name, the unpadded one and the other extension all leave
    // 1 free.
    const Case kCases[] = {
        {{}, "CG0001.BMP"},
        {{"CG0001.BMP", "CG0003.BMP"}, "CG0002.BMP"},
        {{"cg0001.bmp", "Cg0002.Bmp", "CG0004.BMP"}, "CG0003.BMP"},
        {{"CG0001.BMP.tmp", "CG1.BMP", "CG0001.PNG"}, "CG0001.BMP"},
    };
    for (const Case& c : kCases) {
        TempDir dir;
        for (const std::string& name : c.present) {
            Touch(dir.path() / name);
        }
        EXPECT_EQ(NextScreenshotName(GameFiles(dir.path())), c.expected) << c.expected;
    }
}

TEST(Screenshot, WritesTheFileWholeUnderTheNextName) {
    TempDir dir;
    Touch(dir.path() / "cg0001.bmp");
    Surface frame = Surface::Create(5, 3, 2);
    frame.Put(4, 2, 0xFFFF);
    std::optional<std::filesystem::path> written =
        WriteScreenshot(GameFiles(dir.path()), frame, Format(16));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, dir.path() / "CG0002.BMP");
    EXPECT_EQ(ReadFileBytes(*written), EncodeScreenshot(frame, Format(16)));
    // Nothing but the two pictures: no temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 2);
}

TEST(Screenshot, WritesNothingWhenNoNameIsFreeOrTheDirectoryIsGone) {
    TempDir dir;
    for (int n = 1; n <= 9999; ++n) {
        char name[16];
        std::snprintf(name, sizeof(name), "CG%04d.BMP", n);
        // The stream is closed at once, leaving an empty file; the name alone takes the number.
        std::ofstream(dir.path() / name);
    }
    Surface frame = Surface::Create(4, 4, 4);
    EXPECT_FALSE(WriteScreenshot(GameFiles(dir.path()), frame, Format(32)));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "CG10000.BMP"));

    EXPECT_FALSE(WriteScreenshot(GameFiles(dir.path() / "missing"), frame, Format(32)));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

}  // namespace
}  // namespace vornu::test
