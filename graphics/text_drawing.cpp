/*
 * Draws CP932 text into a bitmap's surface one character at a time, with an optional shadow
 * beneath it. The public draw functions turn a style into a FontRequest and pixel values, while
 * NextCharacter and CharacterAdvance cut the text and move the pen. A glyph from the FontEngine
 * that FitsWords is loaded as one 64-bit word per row and drawn in whole rows; a larger one goes
 * pixel by pixel through PutGlyph. On both paths the shadow goes down before the text, because the
 * two overlap.
 */
#include "graphics/text_drawing.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "graphics/glyph_rows.h"
#include "platform/portable/cp932.h"

namespace vornu {

namespace {

// A shift in whole pixels from the pen position. UniteOffsets tests the members only for zero, so
// a value such as 2 or -1 would be drawn as 1 there.
struct Offset {
    int32_t dx = 0;
    int32_t dy = 0;
};

constexpr std::array<Offset, 1> kNoOffset{{{0, 0}}};
// One lit pixel at (5, 5) casts a shadow on (6, 5), (5, 6) and (6, 6).
constexpr std::array<Offset, 3> kShadowOffsets{{{1, 0}, {0, 1}, {1, 1}}};
// Ruby repeats one offset and draws one under the text itself; kept as it is, the
// shadow shows only below and to the right.
constexpr std::array<Offset, 3> kRubyShadowOffsets{{{0, 0}, {1, 1}, {1, 1}}};

// Positions are 64-bit here so that an offset next to the 32-bit limits cannot
// overflow; such a glyph lies outside every surface anyway.
void PutGlyph(Surface& surface, const MonoGlyph& glyph, int64_t x, int64_t y, uint32_t pixel) {
    int64_t left = x + glyph.left_px;
    int64_t top = y + glyph.top_px;
    // Clipping is settled before the loops, in glyph columns and rows. With left = -3, a
    // 10-pixel-wide glyph on a 640-pixel surface draws columns 3 to 9; with left = 700 the end is
    // -60 and the loop never runs.
    int64_t first_column = std::max<int64_t>(0, -left);
    int64_t end_column = std::min<int64_t>(glyph.width_px, surface.width - left);
    int64_t first_row = std::max<int64_t>(0, -top);
    int64_t end_row = std::min<int64_t>(glyph.height_px, surface.height - top);
    for (int64_t row = first_row; row < end_row; ++row) {
        for (int64_t column = first_column; column < end_column; ++column) {
            if (glyph.Lit(static_cast<int32_t>(column), static_cast<int32_t>(row))) {
                surface.Put(static_cast<int32_t>(left + column), static_cast<int32_t>(top + row),
                            pixel);
            }
        }
    }
}

// LoadRows steps exactly 8 bytes per row and fills one array entry per row, so the pitch must
// match and the height must stay within the limit. UniteOffsets then writes one row more than the
// glyph has, which the array must hold too.
bool FitsWords(const MonoGlyph& glyph) {
    return glyph.width_px <= kMaxWordGlyphWidth && glyph.height_px <= kMaxWordGlyphRows &&
           glyph.pitch_bytes == 8;
}

// The glyph's rows, each one whole big-endian word of its bits.
void LoadRows(const MonoGlyph& glyph, GlyphRows& out) {
    const uint8_t* bits = glyph.bits.data();
    for (int32_t row = 0; row < glyph.height_px; ++row, bits += 8) {
        uint64_t word = 0;
        for (int i = 0; i < 8; ++i) {
            // The first byte ends up in the highest bits, so the leftmost pixel is bit 63 and a
            // shift right by one moves the row one pixel to the right.
            word = word << 8 | bits[i];
        }
        out.rows[static_cast<size_t>(row)] = word;
    }
    out.count = glyph.height_px;
}

// Every pixel the glyph lights at any of the offsets (each 0 or 1 in x and y):
// the passes of a shadow all draw one colour, so their union is one pass.
void UniteOffsets(const GlyphRows& glyph, std::span<const Offset> offsets, GlyphRows& out) {
    // Which of the four offsets take part, as masks, so that the rows need no branch.
    uint64_t here = 0;
    uint64_t right = 0;
    uint64_t below = 0;
    uint64_t below_right = 0;
    for (const Offset& offset : offsets) {
        // Picks the mask that belongs to the offset. kShadowOffsets fills right, below and
        // below_right and leaves here at zero; the repeated (1, 1) of kRubyShadowOffsets sets the
        // same mask twice, which changes nothing.
        uint64_t& taken = offset.dy == 0 ? (offset.dx == 0 ? here : right)
                                         : (offset.dx == 0 ? below : below_right);
        taken = ~uint64_t{0};
    }
    uint64_t above = 0;  // the glyph's row above the one being made
    // Runs one row past the glyph, where the word is 0 and only the row above contributes: 16
    // glyph rows give 17.
    for (int32_t row = 0; row <= glyph.count; ++row) {
        uint64_t word = row < glyph.count ? glyph.rows[static_cast<size_t>(row)] : 0;
        // With kShadowOffsets and a single row 1000 (binary), row 0 becomes 0100 from the right
        // shift, and row 1 becomes 1100 from the row above, straight down and shifted.
        out.rows[static_cast<size_t>(row)] =
            (word & here) | ((word >> 1) & right) | (above & below) | ((above >> 1) & below_right);
        above = word;
    }
    out.count = glyph.count + 1;
}

// One character in one colour at each of the offsets.
void DrawCharacter(FontEngine& engine, const FontRequest& request, Surface& surface, int32_t x,
                   int32_t y, std::string_view character, uint32_t pixel,
                   std::span<const Offset> offsets) {
    // Without a glyph nothing is drawn, but DrawTextPass still advances the pen, since the advance
    // depends on size and byte count alone.
    const MonoGlyph* glyph = engine.RenderCharacter(request, character);
    if (glyph == nullptr) {
        return;
    }
    int64_t left = static_cast<int64_t>(x) + glyph->left_px;
    int64_t top = static_cast<int64_t>(y) + glyph->top_px;
    if (!FitsWords(*glyph)) {
        // PutGlyph adds left_px and top_px itself, so it gets the bare pen position and not left
        // and top, which would count them twice.
        for (const Offset& offset : offsets) {
            PutGlyph(surface, *glyph, static_cast<int64_t>(x) + offset.dx,
                     static_cast<int64_t>(y) + offset.dy, pixel);
        }
        return;
    }
    GlyphRows rows;
    LoadRows(*glyph, rows);
    // A lone zero offset would unite to the glyph itself plus an empty row, so the rows are drawn
    // as loaded.
    if (offsets.size() == 1 && offsets[0].dx == 0 && offsets[0].dy == 0) {
        PutGlyphRows(surface, rows, left, top, pixel);
        return;
    }
    GlyphRows united;
    UniteOffsets(rows, offsets, united);
    PutGlyphRows(surface, united, left, top, pixel);
}

// A character with its shadow: the shadow's pixels, then the character's, from
// one look-up of the glyph.
void DrawShadowedCharacter(FontEngine& engine, const FontRequest& request, Surface& surface,
                           int32_t x, int32_t y, std::string_view character, uint32_t shadow_pixel,
                           std::span<const Offset> shadow_offsets, uint32_t pixel) {
    const MonoGlyph* glyph = engine.RenderCharacter(request, character);
    if (glyph == nullptr) {
        return;
    }
    // Same choice of path as in DrawCharacter, but here both colours are drawn before the function
    // returns.
    if (!FitsWords(*glyph)) {
        for (const Offset& offset : shadow_offsets) {
            PutGlyph(surface, *glyph, static_cast<int64_t>(x) + offset.dx,
                     static_cast<int64_t>(y) + offset.dy, shadow_pixel);
        }
        // Must follow the shadow loop: a shadow pixel can fall on a lit pixel of the same glyph,
        // and there the text colour has to win.
        PutGlyph(surface, *glyph, x, y, pixel);
        return;
    }
    int64_t left = static_cast<int64_t>(x) + glyph->left_px;
    int64_t top = static_cast<int64_t>(y) + glyph->top_px;
    GlyphRows rows;
    LoadRows(*glyph, rows);
    GlyphRows united;
    UniteOffsets(rows, shadow_offsets, united);
    PutShadowedGlyphRows(surface, united, shadow_pixel, rows, pixel, left, top);
}

// Adds as unsigned because signed overflow is undefined. A pen at 2147483647 moved by 16 wraps to
// -2147483633.
int32_t Advanced(int32_t x, int32_t size_px, size_t character_bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(x) +
                                static_cast<uint32_t>(CharacterAdvance(size_px, character_bytes)));
}

// One pass of a whole text in one pixel value; returns the pen after it.
int32_t DrawTextPass(FontEngine& engine, const FontRequest& request, Surface& surface, int32_t x,
                     int32_t y, std::string_view text, uint32_t pixel,
                     std::span<const Offset> offsets) {
    // Each round removes the one or two bytes it drew, so the loop ends at the latest with the
    // text. The size used for the advance is the one the glyph was requested with.
    for (std::string_view character = NextCharacter(text); !character.empty();
         character = NextCharacter(text)) {
        DrawCharacter(engine, request, surface, x, y, character, pixel, offsets);
        x = Advanced(x, request.size_px, character.size());
        text.remove_prefix(character.size());
    }
    return x;
}

}  // namespace

std::string_view FaceName(int32_t face_index) {
    return face_index == 1 ? kMinchoFaceName : kGothicFaceName;
}

std::string_view NextCharacter(std::string_view text) {
    if (text.empty() || text[0] == '\0') {
        return {};
    }
    // The second byte is checked for zero and for nothing else; whether it is a valid trail byte
    // is not examined.
    if (!IsLeadByte(static_cast<uint8_t>(text[0]))) {
        return text.substr(0, 1);
    }
    // An empty result ends the caller's loop, so a cut-off character stops the text: "A\x82"
    // yields the A and then nothing.
    if (text.size() < 2 || text[1] == '\0') {
        return {};
    }
    return text.substr(0, 2);
}

// At size 15 the steps are 7 and 15, so two one-byte characters cover 14 pixels, one less than a
// two-byte one. Size 0 does not move the pen at all.
int32_t CharacterAdvance(int32_t size_px, size_t character_bytes) {
    return character_bytes == 1 ? size_px / 2 : size_px;
}

int32_t DrawPictureText(FontEngine& engine, const PixelFormat& format, Bitmap& bitmap, int32_t x,
                        int32_t y, std::string_view text, const PictureTextStyle& style) {
    FontRequest request{FaceName(style.face), style.size_px, style.weight};
    // The caller gets the same pen position as if the text had been drawn, so layout does not
    // depend on whether the bitmap has a surface. The walk must use the same steps as
    // DrawTextPass.
    if (!bitmap.drawable()) {
        for (std::string_view character = NextCharacter(text); !character.empty();
             character = NextCharacter(text)) {
            x = Advanced(x, style.size_px, character.size());
            text.remove_prefix(character.size());
        }
        return x;
    }
    // The whole shadow goes first so that no character's shadow can cover a neighbour's text where
    // glyphs reach into each other's cells. Both passes start at the same x, and the pen returned
    // by this one is dropped. Colour 0 is a black shadow, not a missing one.
    if (style.shadow_colour >= 0) {
        DrawTextPass(engine, request, bitmap.surface, x, y, text,
                     ColorToPixel(format, static_cast<uint32_t>(style.shadow_colour)),
                     kShadowOffsets);
    }
    return DrawTextPass(engine, request, bitmap.surface, x, y, text,
                        ColorToPixel(format, style.colour), kNoOffset);
}

void DrawMessageChar(FontEngine& engine, const PixelFormat& format, Bitmap& bitmap, int32_t x,
                     int32_t y, std::string_view character, const MessageStyle& style) {
    // Cuts to one character first, so that a leading zero byte or an incomplete pair arrives at
    // the next check as empty.
    character = NextCharacter(character);
    if (!bitmap.drawable() || character.empty()) {
        return;
    }
    FontRequest request{FaceName(style.face), style.size_px, kMessageWeight};
    // The shadow is laid per character here, so where cells overlap it can cover pixels of a
    // character drawn earlier, unlike in DrawPictureText.
    if (style.shadow_colour >= 0) {
        DrawShadowedCharacter(engine, request, bitmap.surface, x, y, character,
                              ColorToPixel(format, static_cast<uint32_t>(style.shadow_colour)),
                              kShadowOffsets, ColorToPixel(format, style.colour));
        return;
    }
    DrawCharacter(engine, request, bitmap.surface, x, y, character,
                  ColorToPixel(format, style.colour), kNoOffset);
}

void DrawRubyChar(FontEngine& engine, const PixelFormat& format, Bitmap& bitmap, int32_t x,
                  int32_t y, std::string_view character, const RubyStyle& style) {
    if (!bitmap.drawable() || style.line_height_px < kMinRubyLineHeightPx || character.size() < 2) {
        return;
    }
    // Taken without NextCharacter, so the pair goes to the font engine as one character whatever
    // its first byte is.
    character = character.substr(0, 2);
    FontRequest request{kGothicFaceName, style.size_px, kRubyWeight};
    if (style.shadow_colour >= 0) {
        DrawShadowedCharacter(engine, request, bitmap.surface, x, y, character,
                              ColorToPixel(format, static_cast<uint32_t>(style.shadow_colour)),
                              kRubyShadowOffsets, ColorToPixel(format, style.colour));
        return;
    }
    DrawCharacter(engine, request, bitmap.surface, x, y, character,
                  ColorToPixel(format, style.colour), kNoOffset);
}

}  // namespace vornu
