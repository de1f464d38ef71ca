// A whole page of text as the player sees it, against a picture committed in
// tests/golden. When glyph rendering changes on purpose, regenerate the picture
// with VORNU_UPDATE_GOLDEN=1 (see tests/golden/README.md) and look at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "graphics/text_drawing.h"
#include "script/formats/file_bytes.h"
#include "tests/support/script_runtime.h"
#include "tools/png_io.h"

namespace vornu::test {
namespace {

// The picture depends on the exact font file, so the test compares the resolved face with this
// path and skips where they are not the same file.
const std::filesystem::path kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// IPA Gothic at 16 pixels (24 for one word), shadow, ruby, a colour change,
// one- and two-byte characters.
constexpr const char* kPage = R"(
    msgwin_new 1, 0, 0, 320, 88
    ruby_height 8
    ruby_size 8
    ruby_colour 0xC0FFC0
    shadow_colour 0x402000
    msgwin_select 1
    text "吾輩" { ruby 2, "わがはい" } "は猫である。名前は" { text_colour_now 0x80FFFF } "まだ" { text_colour_now 0xFFFFFF } "無い。"
    text "どこで生れたか" { text_size 24 } "とんと" { text_size 16 } "見当がつかぬ。"
    text "ABCDEFG abcdefg 0123456789 (!?) " { put_at } " #$%&"
    end
)";

// Takes the colour channels apart by the format's masks and shifts. Values are not scaled, so
// channels have to be eight bits wide to reach full brightness. The fourth byte of each pixel
// keeps what Create put there.
RgbaPicture PageAsRgba(const Surface& surface, const PixelFormat& format) {
    RgbaPicture picture = RgbaPicture::Create(surface.width, surface.height);
    for (int32_t y = 0; y < surface.height; ++y) {
        for (int32_t x = 0; x < surface.width; ++x) {
            uint32_t pixel = surface.Get(x, y);
            // The row is widened to size_t before the multiplication, and the factor 4 turns a
            // pixel index into a byte offset.
            uint8_t* out = &picture.rgba[(static_cast<size_t>(y) * surface.width + x) * 4];
            out[0] = static_cast<uint8_t>((pixel & format.red_mask) >> format.red_shift);
            out[1] = static_cast<uint8_t>((pixel & format.green_mask) >> format.green_shift);
            out[2] = static_cast<uint8_t>((pixel & format.blue_mask) >> format.blue_shift);
        }
    }
    return picture;
}

// Runs the page once and then either rewrites the committed picture or compares with it. The
// script has to succeed before either, so a failing page is never written as the new picture.
TEST(MessagePageGolden, MatchesTheCommittedPicture) {
    ScriptRuntime game;
    std::optional<FontFile> face = game.runtime->fonts.ResolveFace(kGothicFaceName);
    std::error_code error_code;
    // The overload with an error code does not throw when the path is missing; it returns false,
    // which leads to the skip. Comparing files rather than path strings also accepts the font
    // through a symbolic link.
    if (!face || !std::filesystem::equivalent(face->path, kIpaGothic, error_code)) {
        GTEST_SKIP() << "the golden page is drawn with IPA Gothic, which is not installed";
    }
    ASSERT_TRUE(game.Run(kPage));
    ASSERT_EQ(game.ErrorText(), "");
    RgbaPicture page = PageAsRgba(game.window(1)->current_bitmap()->surface, game.format());

    const std::filesystem::path golden =
        std::filesystem::path(VORNU_SOURCE_DIR) / "tests" / "golden" / "message_page_16.png";
    std::string error;
    // Only a value that starts with 1 asks for an update, so an empty variable or 0 still
    // compares. The update returns early because comparing the page with itself would prove
    // nothing.
    if (const char* update = std::getenv("VORNU_UPDATE_GOLDEN"); update && *update == '1') {
        std::optional<std::vector<uint8_t>> png = EncodePng(page, false, error);
        ASSERT_TRUE(png) << error;
        ASSERT_TRUE(WriteFileBytes(golden, *png));
        std::printf("wrote %s\n", golden.string().c_str());
        return;
    }
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(golden);
    ASSERT_TRUE(bytes) << golden;
    std::optional<RgbaPicture> expected = DecodePng(*bytes, error);
    ASSERT_TRUE(expected) << error;
    // Both sizes are asserted first, because the loop below uses offsets from the page to index
    // the expected picture. A different width would pair up unrelated pixels, and a smaller
    // picture would be read past its end.
    ASSERT_EQ(expected->width, page.width);
    ASSERT_EQ(expected->height, page.height);
    size_t differing = 0;
    for (size_t i = 0; i < page.rgba.size(); i += 4) {
        // Compares the four bytes of a pixel together, so a pixel counts once however many of its
        // channels differ.
        differing += !std::equal(&page.rgba[i], &page.rgba[i] + 4, &expected->rgba[i]);
    }
    EXPECT_EQ(differing, 0u) << "pixels differ from " << golden
                             << "; if glyph rendering changed on purpose, regenerate it with "
                                "VORNU_UPDATE_GOLDEN=1";
}

}  // namespace
}  // namespace vornu::test
