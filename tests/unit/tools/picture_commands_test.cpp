/*
 * Runs the picture subcommands in-process against files in a temporary directory and compares the
 * results with the encoder and PNG functions called directly. A generated picture goes from PNG to
 * an archive entry and back, with and without transparency. Damaged files must give a nonzero exit
 * code, and the archive source collector must convert PNG files by the same encoding.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "graphics/formats/picture_encoder.h"
#include "script/formats/file_bytes.h"
#include "tests/support/test_game.h"
#include "tools/archive_builder.h"
#include "tools/commands.h"
#include "tools/png_io.h"

namespace vornu {
namespace {

// The subcommands report through exit_code, which they hold by reference while the line is parsed.
// The line carries no program name, hence the false. CLI11 splits it at spaces and throws on a
// usage error, so a misspelt command ends the test with an exception, not a nonzero result.
int RunTool(const std::string& command_line) {
    CLI::App app;
    int exit_code = 0;
    tool::AddPictureCommands(app, exit_code);
    app.parse(command_line, false);
    return exit_code;
}

// Red is flat on the left half and a ramp on the right, up to 39 * 6 = 234. With translucent set,
// alpha climbs from 0 to 225 over the first ten columns; column 0 is fully transparent but keeps
// its colour, which the round trip must preserve.
RgbaPicture Sample(bool translucent) {
    RgbaPicture picture = RgbaPicture::Create(40, 9);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * 40 + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(x < 20 ? 200 : x * 6);
            p[1] = static_cast<uint8_t>(y * 28);
            p[2] = 90;
            p[3] = translucent && x < 10 ? static_cast<uint8_t>(x * 25) : 255;
        }
    }
    return picture;
}

TEST(PictureCommands, EncodeThenDecodeGivesBackThePng) {
    test::TempDir dir;
    for (bool translucent : {false, true}) {
        RgbaPicture picture = Sample(translucent);
        std::string error;
        std::filesystem::path png = dir.path() / "in.png";
        ASSERT_TRUE(WriteFileBytes(png, *EncodePng(picture, translucent, error)));
        std::filesystem::path entry = dir.path() / "entry.bin";
        std::filesystem::path out = dir.path() / "out.png";

        ASSERT_EQ(RunTool("picture encode " + png.string() + " " + entry.string()), 0);
        EXPECT_EQ(ReadFileBytes(entry), EncodePicture(picture).entry);
        ASSERT_EQ(RunTool("picture decode " + entry.string() + " " + out.string()), 0);
        std::optional<std::vector<uint8_t>> written = ReadFileBytes(out);
        ASSERT_TRUE(written);
        std::optional<RgbaPicture> back = DecodePng(*written, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->rgba, picture.rgba) << "translucent " << translucent;
        // An alpha channel only when the picture has one.
        EXPECT_EQ((*written)[25], translucent ? 6 : 2);
    }
}

TEST(PictureCommands, DamagedInputsFailTheCommand) {
    test::TempDir dir;
    std::filesystem::path not_png = dir.path() / "bad.png";
    ASSERT_TRUE(WriteFileBytes(not_png, std::vector<uint8_t>{1, 2, 3}));
    std::filesystem::path bad_entry = dir.path() / "bad.bin";
    ASSERT_TRUE(WriteFileBytes(bad_entry, std::vector<uint8_t>{0, 0, 0, 0, 0}));
    std::string out = (dir.path() / "out").string();
    EXPECT_NE(RunTool("picture encode " + not_png.string() + " " + out), 0);
    EXPECT_NE(RunTool("picture decode " + bad_entry.string() + " " + out), 0);
    EXPECT_NE(RunTool("picture info " + bad_entry.string()), 0);
    // Both failing conversions were given this output path, so one check shows that neither left a
    // file.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(PictureCommands, ArchiveSourcesTakePngFiles) {
    test::TempDir dir;
    RgbaPicture picture = Sample(true);
    std::string error;
    ASSERT_TRUE(WriteFileBytes(dir.path() / "Title.PNG", *EncodePng(picture, true, error)));
    std::vector<ArchiveSource> sources;
    ASSERT_TRUE(CollectArchiveSources(dir.path(), sources, error)) << error;
    ASSERT_EQ(sources.size(), 1u);
    // The name loses its extension and is lowercased, and the uppercase .PNG is still recognised.
    EXPECT_EQ(sources[0].name, "title");
    EXPECT_EQ(sources[0].bytes, EncodePicture(picture).entry);

    ASSERT_TRUE(WriteFileBytes(dir.path() / "broken.png", std::vector<uint8_t>{0x89, 'P'}));
    sources.clear();
    // Title.PNG is still there and valid, but one broken picture fails the whole collection.
    EXPECT_FALSE(CollectArchiveSources(dir.path(), sources, error));
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace vornu
