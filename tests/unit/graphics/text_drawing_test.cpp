/*
 * Draws short texts with the font engine into blank bitmaps and compares them pixel by pixel with
 * pictures built in another way, so the expected results need no stored images. A blank bitmap is
 * filled with the format's transparent pixel, and anything else found on it counts as drawn. The
 * expected shadowed picture is derived from an unshadowed drawing of the same text, painted first
 * at the shadow offsets and then once more in place. Message and ruby characters are checked
 * against the picture text style that must give the same pixels.
 */
#include "graphics/text_drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/portable/cp932.h"
#include "tests/unit/graphics/pixel_test_support.h"

namespace vornu::test {
namespace {

constexpr uint32_t kTextColour = 0xFFFFFF;
// Signed, unlike the text colour, because a negative shadow colour in a style means that no shadow
// is drawn.
constexpr int32_t kShadowColour = 0x0000FF;

struct Offset {
    int32_t dx;
    int32_t dy;
};

// The drawing functions walk the text byte by byte in code page 932, where the kanji and hiragana
// used here take two bytes and ASCII letters one. The expected pen positions depend on these
// lengths.
std::string Sjis(std::string_view utf8) {
    return Cp932Literal(utf8);
}

Bitmap Blank(const PixelFormat& format, int32_t width = 64, int32_t height = 40) {
    return SolidBitmap(format, width, height, format.transparent_pixel);
}

// Paints `pixel` wherever `drawn` is not transparent, shifted by the offset.
void PaintShifted(Surface& target, const Surface& drawn, uint32_t transparent_pixel, Offset offset,
                  uint32_t pixel) {
    // The offsets in use are zero or positive, so a pixel that `drawn` lost at its right or bottom
    // edge would have its shadow outside as well. That is why a picture cut at those edges, such
    // as the one of size 80, can still serve as the source.
    for (int32_t y = 0; y < drawn.height; ++y) {
        for (int32_t x = 0; x < drawn.width; ++x) {
            int32_t tx = x + offset.dx;
            int32_t ty = y + offset.dy;
            // The bounds are tested after shifting: a pixel in the last column moved by (1, 0) has
            // no place in the target and is dropped.
            if (drawn.Get(x, y) != transparent_pixel && tx >= 0 && ty >= 0 && tx < target.width &&
                ty < target.height) {
                target.Put(tx, ty, pixel);
            }
        }
    }
}

// What a shadowed drawing must be: the plain drawing's pixels in the shadow colour
// at each offset, then the plain drawing on top.
void PaintShadowed(Surface& target, const Surface& plain, const PixelFormat& format,
                   const std::vector<Offset>& offsets) {
    // All offsets are painted before the text, so where a shadow pixel and a text pixel meet, the
    // text colour wins.
    for (Offset offset : offsets) {
        PaintShifted(target, plain, format.transparent_pixel, offset,
                     ColorToPixel(format, kShadowColour));
    }
    PaintShifted(target, plain, format.transparent_pixel, {0, 0},
                 ColorToPixel(format, kTextColour));
}

// Counts shadow pixels as well as text pixels; each comparison adds 0 or 1.
size_t LitPixels(const Bitmap& bitmap, const PixelFormat& format) {
    size_t lit = 0;
    for (uint32_t pixel : AllPixels(bitmap.surface)) {
        lit += pixel != format.transparent_pixel;
    }
    return lit;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own font engine,
// while all drawings within one test share it.
class TextDrawingTest : public ::testing::Test {
protected:
    // Draws on a fresh bitmap, so two results can be compared whole. Tests that call the drawing
    // functions directly use the same pen position (2, 2) when they compare with this one's
    // default.
    Bitmap Picture(const PixelFormat& format, std::string_view text, PictureTextStyle style,
                   int32_t x = 2, int32_t y = 2) {
        Bitmap bitmap = Blank(format);
        DrawPictureText(engine_, format, bitmap, x, y, text, style);
        return bitmap;
    }

    FontEngine engine_;
};

TEST_F(TextDrawingTest, DrawsOnlyTheTextAndShadowPixelsAtEveryDepth) {
    for (int depth : {16, 24, 32}) {
        PixelFormat format = FormatFor(depth);
        for (auto [size, weight] : {std::pair{16, 900}, std::pair{24, 100}, std::pair{32, 400}}) {
            PictureTextStyle style{size, kTextColour, weight, kShadowColour, 1};
            Bitmap bitmap = Picture(format, Sjis("Ag字あ"), style);
            std::vector<uint32_t> pixels = AllPixels(bitmap.surface);
            std::set<uint32_t> values(pixels.begin(), pixels.end());
            // Comparing the whole set of values checks both ways: a blended edge pixel would add a
            // fourth value, and a missing shadow would leave two.
            EXPECT_EQ(values, (std::set<uint32_t>{format.transparent_pixel,
                                                  ColorToPixel(format, kTextColour),
                                                  ColorToPixel(format, kShadowColour)}))
                << depth << " bits, size " << size << ", weight " << weight;
        }
    }
}

TEST_F(TextDrawingTest, AdvancesHalfTheSizeAfterOneByteAndTheSizeAfterTwo) {
    PixelFormat format = FormatFor(32);
    struct Case {
        int32_t size;
        std::array<int32_t, 3> xs;  // of "A", "B", "字"
        int32_t end_x;
    };
    // Half the size is rounded down. At size 15 each letter advances 15 / 2 = 7, so the kanji
    // starts at 14 and the pen ends at 14 + 15 = 29. At size 16 it is 8 + 8 + 16 = 32.
    for (Case c : {Case{16, {0, 8, 16}, 32}, Case{15, {0, 7, 14}, 29}}) {
        PictureTextStyle style{c.size, kTextColour, 400, -1, 0};
        Bitmap whole = Blank(format);
        EXPECT_EQ(DrawPictureText(engine_, format, whole, 0, 2, Sjis("AB字"), style), c.end_x);
        // The returned end position alone would not show where each glyph went. Drawing the three
        // characters separately at the expected positions must give the same picture as drawing
        // them in one call.
        Bitmap pieces = Blank(format);
        const std::array<std::string, 3> characters{"A", "B", Sjis("字")};
        for (size_t i = 0; i < characters.size(); ++i) {
            DrawPictureText(engine_, format, pieces, c.xs[i], 2, characters[i], style);
        }
        EXPECT_EQ(AllPixels(whole.surface), AllPixels(pieces.surface)) << "size " << c.size;
    }
}

TEST_F(TextDrawingTest, ShadowPassCoversTheWholeTextBeforeTheTextPass) {
    const std::vector<Offset> offsets{{1, 0}, {0, 1}, {1, 1}};
    struct Case {
        std::string text;
        int32_t size;
        bool passes_show;  // characters overlap, so that the order of the passes shows
    };
    // At size 0 the pen does not move: both characters share one cell.
    // Glyphs wider than 63 pixels take another path.
    const Case cases[] = {
        {"A" + Sjis("字"), 16, false}, {Sjis("字あ"), 0, true}, {Sjis("字"), 80, false}};
    for (int depth : {16, 24, 32}) {
        PixelFormat format = FormatFor(depth);
        for (const Case& c : cases) {
            PictureTextStyle plain_style{c.size, kTextColour, 900, -1, 0};
            PictureTextStyle shadow_style = plain_style;
            shadow_style.shadow_colour = kShadowColour;
            // The unshadowed drawing is the source for the expected picture, so this test depends
            // on the glyph shapes being the same with and without a shadow.
            Bitmap plain = Picture(format, c.text, plain_style);
            Bitmap expected = Blank(format);
            PaintShadowed(expected.surface, plain.surface, format, offsets);
            EXPECT_EQ(AllPixels(Picture(format, c.text, shadow_style).surface),
                      AllPixels(expected.surface))
                << depth << " bits, size " << c.size;

            if (c.passes_show) {
                // Shadow and text character by character would give another picture.
                Bitmap one_by_one = Blank(format);
                // Follows the pen by hand from the same start as Picture's default. NextCharacter
                // splits off one or two bytes, and that length decides both the advance and how
                // much is removed from `rest`.
                int32_t x = 2;
                for (std::string_view rest = c.text; !rest.empty();) {
                    std::string_view character = NextCharacter(rest);
                    Bitmap single = Picture(format, character, plain_style, x);
                    PaintShadowed(one_by_one.surface, single.surface, format, offsets);
                    x += CharacterAdvance(c.size, character.size());
                    rest.remove_prefix(character.size());
                }
                // Proves that the case can tell the two orders apart. Here the second character's
                // shadow lands on the first one's text, which a separate shadow pass would have
                // left underneath.
                EXPECT_NE(AllPixels(one_by_one.surface), AllPixels(expected.surface));
            }
        }
    }
}

TEST_F(TextDrawingTest, AnyNegativeShadowColourMeansNoShadow) {
    PixelFormat format = FormatFor(24);
    PictureTextStyle style{16, kTextColour, 900, -1, 0};
    std::vector<uint32_t> plain = AllPixels(Picture(format, Sjis("字A"), style).surface);
    // The picture for -1 is the reference. The smallest 32-bit value is tried too, so the sign
    // decides and not one particular number.
    for (int32_t colour : {-2, std::numeric_limits<int32_t>::min()}) {
        style.shadow_colour = colour;
        EXPECT_EQ(AllPixels(Picture(format, Sjis("字A"), style).surface), plain) << colour;
    }
    style.shadow_colour = 0;  // black is a colour
    EXPECT_NE(AllPixels(Picture(format, Sjis("字A"), style).surface), plain);
}

// A message style has no weight of its own, so the test finds the weight by comparison: the
// picture must equal weight 900 and differ from weight 400 in both faces.
TEST_F(TextDrawingTest, MessageCharIsHeavyInItsFace) {
    PixelFormat format = FormatFor(32);
    const std::string character = Sjis("永");
    std::vector<uint32_t> faces[2];
    for (int32_t face : {0, 1}) {
        Bitmap message = Blank(format);
        DrawMessageChar(engine_, format, message, 2, 2, character,
                        MessageStyle{24, kTextColour, kShadowColour, face});
        faces[face] = AllPixels(message.surface);
        PictureTextStyle heavy{24, kTextColour, 900, kShadowColour, face};
        EXPECT_EQ(faces[face], AllPixels(Picture(format, character, heavy).surface)) << face;
        PictureTextStyle normal{24, kTextColour, 400, kShadowColour, face};
        // Without this inequality the match with weight 900 would prove little, as the two weights
        // might give this character the same pixels.
        EXPECT_NE(faces[face], AllPixels(Picture(format, character, normal).surface)) << face;
    }
    EXPECT_NE(faces[0], faces[1]);
    // A face number outside the table draws with the first face.
    Bitmap outside = Blank(format);
    DrawMessageChar(engine_, format, outside, 2, 2, character,
                    MessageStyle{24, kTextColour, kShadowColour, 7});
    EXPECT_EQ(AllPixels(outside.surface), faces[0]);
}

TEST_F(TextDrawingTest, RubyIsThinGothicWithItsOwnShadowOffsets) {
    PixelFormat format = FormatFor(16);
    const std::string character = Sjis("か");
    Bitmap plain = Blank(format);
    DrawRubyChar(engine_, format, plain, 2, 2, character, RubyStyle{10, 12, kTextColour, -1});
    // The ruby style's second number is the glyph size; the first is the line height, which leaves
    // this comparison unaffected.
    PictureTextStyle thin_gothic{12, kTextColour, 100, -1, 0};
    EXPECT_EQ(AllPixels(plain.surface), AllPixels(Picture(format, character, thin_gothic).surface));

    Bitmap shadowed = Blank(format);
    DrawRubyChar(engine_, format, shadowed, 2, 2, character,
                 RubyStyle{10, 12, kTextColour, kShadowColour});
    Bitmap expected = Blank(format);
    // Offset (0, 0) disappears under the text and the second (1, 1) repaints the same pixels, so
    // what remains is one diagonal shadow. Picture text also has shadows at (1, 0) and (0, 1), and
    // using those here would fail the comparison.
    PaintShadowed(expected.surface, plain.surface, format, {{0, 0}, {1, 1}, {1, 1}});
    EXPECT_EQ(AllPixels(shadowed.surface), AllPixels(expected.surface));

    // Always two bytes: the first two of a longer text, nothing from fewer.
    Bitmap longer = Blank(format);
    DrawRubyChar(engine_, format, longer, 2, 2, character + "A",
                 RubyStyle{10, 12, kTextColour, -1});
    EXPECT_EQ(AllPixels(longer.surface), AllPixels(plain.surface));
    Bitmap one_byte = Blank(format);
    DrawRubyChar(engine_, format, one_byte, 2, 2, "A", RubyStyle{10, 12, kTextColour, -1});
    EXPECT_EQ(LitPixels(one_byte, format), 0u);
}

TEST_F(TextDrawingTest, RubyNeedsALineHeightOfTwo) {
    PixelFormat format = FormatFor(32);
    // The glyph size stays at 12 throughout, so the line height alone decides whether anything is
    // drawn. The value 2 is the smallest that draws.
    for (int32_t line_height : {1, 0, -4, 2}) {
        Bitmap bitmap = Blank(format);
        DrawRubyChar(engine_, format, bitmap, 2, 2, Sjis("か"),
                     RubyStyle{line_height, 12, kTextColour, kShadowColour});
        EXPECT_EQ(LitPixels(bitmap, format) > 0, line_height >= 2) << line_height;
    }
}

TEST_F(TextDrawingTest, HeavierWeightsLightMorePixels) {
    PixelFormat format = FormatFor(32);
    for (int32_t size : {16, 24, 32}) {
        auto lit = [&](int32_t weight) {
            return LitPixels(Picture(format, Sjis("字あA"), {size, kTextColour, weight, -1, 0}),
                             format);
        };
        // The weights are compared in pairs far enough apart to differ at each of these sizes;
        // nothing is asked of neighbouring weights.
        EXPECT_GT(lit(900), lit(100)) << size;
        EXPECT_GT(lit(700), lit(400)) << size;
    }
}

TEST_F(TextDrawingTest, EndsAtALoneLeadByteOrAZeroAndAdvancesOverUndrawablePairs) {
    PixelFormat format = FormatFor(32);
    PictureTextStyle style{16, kTextColour, 900, kShadowColour, 0};
    struct Case {
        std::string text;
        std::string drawn_like;
        int32_t end_x;
    };
    // Moves the pen by the full size, so in the last two cases the letter A must land at 2 + 16 =
    // 18 and the pen must end at 18 + 8 = 26.
    const std::string wide_space = Sjis("　");
    // Texts with a zero inside are built with an explicit length, since a plain literal would end
    // there. The pairs are split from the "A" because a hexadecimal escape takes in every hex
    // digit that follows it.
    const Case cases[] = {
        {"A\x82", "A", 10},
        {std::string("A\0B", 3), "A", 10},
        {std::string("A\x82\0B", 4), "A", 10},
        {"\x85\x40"
         "A",
         wide_space + "A", 26},  // an unassigned pair
        {"\xB1\xB2"
         "A",
         wide_space + "A", 26},  // two one-byte katakana
    };
    for (const Case& c : cases) {
        // Exactly the text's bytes, so that reading past them is caught.
        std::vector<char> bytes(c.text.begin(), c.text.end());
        Bitmap bitmap = Blank(format);
        EXPECT_EQ(DrawPictureText(engine_, format, bitmap, 2, 2,
                                  std::string_view(bytes.data(), bytes.size()), style),
                  c.end_x);
        EXPECT_EQ(AllPixels(bitmap.surface),
                  AllPixels(Picture(format, c.drawn_like, style).surface));
    }
}

TEST_F(TextDrawingTest, CutsTextAtTheSurfaceEdges) {
    PixelFormat format = FormatFor(24);
    PictureTextStyle style{16, kTextColour, 900, kShadowColour, 0};
    const std::string text = Sjis("字g");
    // The two characters cover x from 16 up to 40, so the reference holds them uncut with room
    // around them. Each shifted drawing can then be looked up in it.
    Bitmap reference = Blank(format, 48, 48);
    DrawPictureText(engine_, format, reference, 16, 16, text, style);
    for (Offset shift : {Offset{-20, -20}, Offset{20, 20}, Offset{-20, 20}, Offset{30, -10},
                         Offset{-16, 0}, Offset{0, 31}}) {
        Bitmap bitmap = Blank(format, 48, 48);
        DrawPictureText(engine_, format, bitmap, 16 + shift.dx, 16 + shift.dy, text, style);
        for (int32_t y = 0; y < 48; ++y) {
            for (int32_t x = 0; x < 48; ++x) {
                int32_t rx = x - shift.dx;
                int32_t ry = y - shift.dy;
                // A pixel that maps outside the reference must be blank. With a shift of -20,
                // pixel (0, 0) is compared with reference pixel (20, 20), while pixel (30, 30)
                // maps to 50 and has to be transparent.
                bool inside = rx >= 0 && ry >= 0 && rx < 48 && ry < 48;
                ASSERT_EQ(bitmap.surface.Get(x, y),
                          inside ? reference.surface.Get(rx, ry) : format.transparent_pixel)
                    << x << "," << y << " shifted " << shift.dx << "," << shift.dy;
            }
        }
    }
    // Far outside, and with the pen wrapping round the 32-bit limit: nothing at all.
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
    // The four characters advance 8 + 8 + 16 + 8 = 40. From kMost - 20 this passes the limit and
    // comes out at kLeast + 19, so the expected value is added unsigned, where wrapping is
    // defined.
    for (auto [x, y] : {std::pair{kMost - 20, 2}, std::pair{kLeast, kLeast}, std::pair{2, kMost}}) {
        Bitmap bitmap = Blank(format, 5, 3);
        EXPECT_EQ(DrawPictureText(engine_, format, bitmap, x, y, "AB" + text, style),
                  static_cast<int32_t>(static_cast<uint32_t>(x) + 40u));
        DrawMessageChar(engine_, format, bitmap, x, y, text, {16, kTextColour, kShadowColour, 0});
        DrawRubyChar(engine_, format, bitmap, x, y, text, {10, 16, kTextColour, kShadowColour});
        EXPECT_EQ(LitPixels(bitmap, format), 0u) << x << "," << y;
    }
}

TEST_F(TextDrawingTest, ABitmapWithoutSurfaceIsLeftAlone) {
    PixelFormat format = FormatFor(32);
    Bitmap bitmap = Blank(format, 8, 8);
    // The pixel storage stays in place and just the flag is cleared, so a stray write would show
    // up in the comparison at the end.
    bitmap.has_surface = false;
    std::vector<uint32_t> before = AllPixels(bitmap.surface);
    // The pen position is still worked out: 24 is 16 for the kanji plus 8 for the letter, at the
    // default style's size.
    EXPECT_EQ(DrawPictureText(engine_, format, bitmap, 0, 0, Sjis("字A"), {}), 24);
    DrawMessageChar(engine_, format, bitmap, 0, 0, "A", {});
    DrawRubyChar(engine_, format, bitmap, 0, 0, Sjis("か"), {10, 8, kTextColour, kShadowColour});
    EXPECT_EQ(AllPixels(bitmap.surface), before);
}

}  // namespace
}  // namespace vornu::test
