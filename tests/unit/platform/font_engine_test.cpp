/*
 * Runs the font engine against fonts installed on the system: the IPA fonts at the paths below and
 * DejaVu Sans. A face name in CP932 is resolved to a file together with how it was found, and
 * RenderCharacter draws one character in that face, turning to other fonts when the face lacks it.
 * The tests cover both steps, then name folding, decoding, placement in the cell, size mapping and
 * the glyph cache. Glyphs are judged by their bounds and against each other, not against stored
 * pictures, and a null glyph means nothing could be drawn.
 */
#include "platform/fonts/font_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "platform/fonts/face_substitution.h"
#include "platform/portable/cp932.h"

namespace vornu {
namespace {

const std::filesystem::path kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const std::filesystem::path kIpaPGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
const std::filesystem::path kIpaMincho = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
const std::filesystem::path kIpaPMincho = "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf";

// The engine takes face names and characters as CP932 bytes, while the literals here are UTF-8.
// Plain ASCII names such as "MS Gothic" are the same in both and can be passed without it.
std::string Sjis(std::string_view utf8) {
    return Cp932Literal(utf8);
}

TEST(FontEngine, ResolvesTheMsFacesToTheIpaFonts) {
    struct Case {
        const char* name;
        const std::filesystem::path& file;
    };
    // The spellings differ in character width, letter case and the kind of space, yet must lead to
    // the same file. A P or UI in the name selects the proportional font.
    const Case cases[] = {
        {"ＭＳ ゴシック", kIpaGothic},    {"ＭＳ　ゴシック", kIpaGothic},
        {"MS Gothic", kIpaGothic},        {"ms gothic", kIpaGothic},
        {"ＭＳ 明朝", kIpaMincho},        {"MS Mincho", kIpaMincho},
        {"ＭＳ Ｐゴシック", kIpaPGothic}, {"MS PGothic", kIpaPGothic},
        {"MS UI Gothic", kIpaPGothic},    {"ＭＳ Ｐ明朝", kIpaPMincho},
    };
    FontEngine engine;
    for (const Case& c : cases) {
        std::optional<FontFile> file = engine.ResolveFace(Sjis(c.name));
        ASSERT_TRUE(file) << c.name;
        EXPECT_EQ(file->source, FaceSource::kSubstitute) << c.name;
        // Compares the files themselves and not the spelling of their paths, so a path that goes
        // through a symbolic link still matches.
        EXPECT_TRUE(std::filesystem::equivalent(file->path, c.file))
            << c.name << ": " << file->path;
    }
}

TEST(FontEngine, OtherNamesFindTheirFamilyOrAJapaneseFont) {
    FontEngine engine;
    std::optional<FontFile> installed = engine.ResolveFace("IPAMincho");
    ASSERT_TRUE(installed);
    // The same file as for "MS Mincho" above, but the source differs because the name is the
    // font's own family and no substitution took place.
    EXPECT_EQ(installed->source, FaceSource::kInstalledFamily);
    EXPECT_TRUE(std::filesystem::equivalent(installed->path, kIpaMincho));

    for (std::string name : {std::string("No Such Face"), Sjis("ないフォント"), std::string()}) {
        std::optional<FontFile> file = engine.ResolveFace(name);
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(file->source, FaceSource::kJapanese) << name;
        // Drawing a kana shows that the font chosen for an unknown or empty name really has
        // Japanese characters.
        EXPECT_NE(engine.RenderCharacter({name, 16, 400}, Sjis("あ")), nullptr) << name;
    }
}

TEST(FontEngine, ACharacterItsFaceLacksComesFromTheNextFontThatHasIt) {
    struct Case {
        std::string face;
        std::string character;
    };
    const Case cases[] = {
        // CP932's n-ary summation is in none of the IPA fonts.
        {Sjis("ＭＳ ゴシック"), "\x87\x94"},
        {Sjis("ＭＳ 明朝"), "\x87\x94"},
        // A Latin font hands kana and kanji on to a Japanese one.
        {"DejaVu Sans", Sjis("あ")},
        {"DejaVu Sans", Sjis("漢")},
    };
    FontEngine engine;
    std::optional<FontFile> latin = engine.ResolveFace("DejaVu Sans");
    ASSERT_TRUE(latin);
    // If DejaVu Sans were missing, its name would resolve to a Japanese font, and the two Latin
    // cases would pass without any character being handed on.
    ASSERT_EQ(latin->source, FaceSource::kInstalledFamily);
    for (const Case& c : cases) {
        // Both ends of the weight range are tried, since the font that steps in has to serve a
        // bold request as well as a light one.
        for (int32_t weight : {100, 900}) {
            const MonoGlyph* glyph = engine.RenderCharacter({c.face, 16, weight}, c.character);
            ASSERT_NE(glyph, nullptr) << c.face << " " << weight;
            EXPECT_GT(glyph->width_px, 4);
            EXPECT_GT(glyph->height_px, 4);
            // Two pixels more than the size of 16 are allowed here, because the glyph may come
            // from a font with other metrics than the face asked for.
            EXPECT_LE(glyph->top_px + glyph->height_px, 18);
        }
    }
    // A character no font has draws nothing: a user-defined one.
    EXPECT_EQ(engine.RenderCharacter({Sjis("ＭＳ ゴシック"), 16, 400}, "\xF0\x40"), nullptr);
}

TEST(FaceSubstitution, FoldsNameSpellingsTogether) {
    // Folding works on UTF-8, unlike ResolveFace. Full-width Latin becomes lower-case ASCII and
    // both kinds of space are dropped, while katakana stays as it is.
    EXPECT_EQ(FoldFaceName("ＭＳ　Ｐゴシック"), "mspゴシック");
    EXPECT_EQ(FoldFaceName("ｍｓ ｍｉｎｃｈｏ～"), "msmincho~");
    EXPECT_EQ(GuessFaceStyle(FoldFaceName("ＨＧ明朝Ｅ")), FaceStyle::kMincho);
    // The folded name contains "serif" as well as "sans", and must still count as gothic.
    EXPECT_EQ(GuessFaceStyle(FoldFaceName("Noto Sans Serif")), FaceStyle::kGothic);
}

TEST(FontEngine, DecodesExactlyOneCharacter) {
    struct Case {
        std::string bytes;
        std::optional<char32_t> code_point;
    };
    // The bytes have to make up one whole character with nothing left over. B1 and B2 are each
    // valid alone, but together they are two characters and give no result.
    const Case cases[] = {
        {"A", U'A'},
        {"\x82\xA0", U'あ'},
        {"\x81\x60", U'～'},  // CP932's wave dash, not JIS's
        {"\x88\x9F", U'亜'},
        {"\x85\x40", std::nullopt},  // unassigned
        {"\x82", std::nullopt},      // a lead byte alone
        {"\xB1\xB2", std::nullopt},  // two one-byte katakana
        {"", std::nullopt},
    };
    FontEngine engine;
    for (const Case& c : cases) {
        EXPECT_EQ(engine.DecodeCharacter(c.bytes), c.code_point) << c.bytes;
    }
}

TEST(FontEngine, PlacesGlyphsInTheirCellOnOneBaseline) {
    FontEngine engine;
    const std::string gothic = Sjis("ＭＳ ゴシック");
    for (int32_t size : {16, 24, 32}) {
        const MonoGlyph* wide = engine.RenderCharacter({gothic, size, 400}, Sjis("国"));
        ASSERT_NE(wide, nullptr);
        // Offsets are measured from the top left corner of the cell, so offset plus extent is the
        // far edge, which may not pass the size.
        EXPECT_GE(wide->left_px, 0);
        EXPECT_GE(wide->top_px, 0);
        EXPECT_LE(wide->left_px + wide->width_px, size);
        EXPECT_LE(wide->top_px + wide->height_px, size);
        EXPECT_GT(wide->width_px, size / 2);

        const MonoGlyph* capital = engine.RenderCharacter({gothic, size, 400}, "H");
        ASSERT_NE(capital, nullptr);
        // The bottom edge of a capital is taken as the baseline. At size 16 the letter must also
        // fit in 8 pixels, half the width of a kanji cell.
        int32_t baseline = capital->top_px + capital->height_px;
        EXPECT_LE(capital->left_px + capital->width_px, size / 2);
        const MonoGlyph* descender = engine.RenderCharacter({gothic, size, 400}, "p");
        ASSERT_NE(descender, nullptr);
        EXPECT_GT(descender->top_px + descender->height_px, baseline) << size;
        EXPECT_LE(descender->top_px + descender->height_px, size) << size;
        // 'x' sits on the same baseline as 'H'.
        const MonoGlyph* small = engine.RenderCharacter({gothic, size, 400}, "x");
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(small->top_px + small->height_px, baseline) << size;
    }
}

TEST(FontEngine, MapsSizes) {
    FontEngine engine;
    const std::string gothic = Sjis("ＭＳ ゴシック");
    const std::string character = Sjis("国");
    // Copies the glyph out so that sizes are compared by content and not by pointer; a null result
    // becomes an empty optional.
    auto glyph = [&](int32_t size) -> std::optional<MonoGlyph> {
        const MonoGlyph* rendered = engine.RenderCharacter({gothic, size, 400}, character);
        return rendered ? std::optional<MonoGlyph>(*rendered) : std::nullopt;
    };
    // Has to come first: two empty optionals are equal, so the next check would also pass if
    // neither size drew anything.
    ASSERT_TRUE(glyph(kDefaultFontSizePx));
    EXPECT_EQ(glyph(0), glyph(kDefaultFontSizePx));
    // The IPA fonts' ascender and descender make up the em, so cell and em agree.
    EXPECT_EQ(glyph(-20), glyph(20));
    EXPECT_NE(glyph(20), glyph(24));
    EXPECT_TRUE(glyph(kMaxFontSizePx));
    // The last value has no positive counterpart in int32_t, so it must be refused without relying
    // on its negation.
    for (int32_t size :
         {kMaxFontSizePx + 1, -kMaxFontSizePx - 1, std::numeric_limits<int32_t>::min()}) {
        EXPECT_FALSE(glyph(size)) << size;
    }
}

TEST(FontEngine, CacheKeepsFacesSizesWeightsAndCharactersApart) {
    const std::string gothic = Sjis("ＭＳ ゴシック");
    const std::string mincho = Sjis("ＭＳ 明朝");
    const std::string kanji = Sjis("永");
    // face refers to the strings above, which outlive the array. The character is held by value
    // because one entry builds its text in place.
    struct Request {
        const std::string& face;
        int32_t size;
        int32_t weight;
        std::string character;
    };
    // Each later request differs from the first in exactly one part: face, size, weight or
    // character. A cache key without that part would hand back the first request's glyph.
    const Request requests[] = {
        {gothic, 16, 400, kanji}, {mincho, 16, 400, kanji},      {gothic, 24, 400, kanji},
        {gothic, 16, 900, kanji}, {gothic, 16, 400, Sjis("水")},
    };
    std::vector<MonoGlyph> fresh;
    for (const Request& r : requests) {
        // A new engine for each request, so no glyph can come from an earlier one.
        FontEngine engine;
        const MonoGlyph* glyph = engine.RenderCharacter({r.face, r.size, r.weight}, r.character);
        ASSERT_NE(glyph, nullptr);
        fresh.push_back(*glyph);
    }
    // The glyphs must really differ, or the comparison further down could not notice a mix-up.
    for (size_t i = 1; i < fresh.size(); ++i) {
        EXPECT_NE(fresh[i], fresh[0]) << i;
    }
    // One engine, the requests interleaved and repeated, gives the same glyphs.
    FontEngine engine;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < std::size(requests); ++i) {
            const Request& r = requests[i];
            const MonoGlyph* glyph =
                engine.RenderCharacter({r.face, r.size, r.weight}, r.character);
            ASSERT_NE(glyph, nullptr);
            EXPECT_EQ(*glyph, fresh[i]) << "round " << round << ", request " << i;
        }
    }
}

}  // namespace
}  // namespace vornu
