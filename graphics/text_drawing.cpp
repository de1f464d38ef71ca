#include "graphics/text_drawing.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/portable/cp932.h"

namespace vornu {

namespace {

struct Offset {
    int32_t dx = 0;
    int32_t dy = 0;
};

constexpr std::array<Offset, 1> kNoOffset{{{0, 0}}};
constexpr std::array<Offset, 3> kShadowOffsets{{{1, 0}, {0, 1}, {1, 1}}};
// Ruby repeats one offset and draws one under the text itself; kept as it is, the
// shadow shows only below and to the right.
constexpr std::array<Offset, 3> kRubyShadowOffsets{{{0, 0}, {1, 1}, {1, 1}}};

// Positions are 64-bit here so that an offset next to the 32-bit limits cannot
// overflow; such a glyph lies outside every surface anyway.
void PutGlyph(Surface& surface, const MonoGlyph& glyph, int64_t x, int64_t y, uint32_t pixel) {
    int64_t left = x + glyph.left_px;
    int64_t top = y + glyph.top_px;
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

void DrawCharacter(FontEngine& engine, const FontRequest& request, Surface& surface, int32_t x,
                   int32_t y, std::string_view character, uint32_t pixel,
                   std::span<const Offset> offsets) {
    const MonoGlyph* glyph = engine.RenderCharacter(request, character);
    if (glyph == nullptr) {
        return;
    }
    for (const Offset& offset : offsets) {
        PutGlyph(surface, *glyph, static_cast<int64_t>(x) + offset.dx,
                 static_cast<int64_t>(y) + offset.dy, pixel);
    }
}

int32_t Advanced(int32_t x, int32_t size_px, size_t character_bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(x) +
                                static_cast<uint32_t>(CharacterAdvance(size_px, character_bytes)));
}

// One pass of a whole text in one pixel value; returns the pen after it.
int32_t DrawTextPass(FontEngine& engine, const FontRequest& request, Surface& surface, int32_t x,
                     int32_t y, std::string_view text, uint32_t pixel,
                     std::span<const Offset> offsets) {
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
    if (!IsLeadByte(static_cast<uint8_t>(text[0]))) {
        return text.substr(0, 1);
    }
    if (text.size() < 2 || text[1] == '\0') {
        return {};
    }
    return text.substr(0, 2);
}

int32_t CharacterAdvance(int32_t size_px, size_t character_bytes) {
    return character_bytes == 1 ? size_px / 2 : size_px;
}

int32_t DrawPictureText(FontEngine& engine, const PixelFormat& format, Bitmap& bitmap, int32_t x,
                        int32_t y, std::string_view text, const PictureTextStyle& style) {
    FontRequest request{FaceName(style.face), style.size_px, style.weight};
    if (!bitmap.drawable()) {
        for (std::string_view character = NextCharacter(text); !character.empty();
             character = NextCharacter(text)) {
            x = Advanced(x, style.size_px, character.size());
            text.remove_prefix(character.size());
        }
        return x;
    }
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
    character = NextCharacter(character);
    if (!bitmap.drawable() || character.empty()) {
        return;
    }
    FontRequest request{FaceName(style.face), style.size_px, kMessageWeight};
    if (style.shadow_colour >= 0) {
        DrawCharacter(engine, request, bitmap.surface, x, y, character,
                      ColorToPixel(format, static_cast<uint32_t>(style.shadow_colour)),
                      kShadowOffsets);
    }
    DrawCharacter(engine, request, bitmap.surface, x, y, character,
                  ColorToPixel(format, style.colour), kNoOffset);
}

void DrawRubyChar(FontEngine& engine, const PixelFormat& format, Bitmap& bitmap, int32_t x,
                  int32_t y, std::string_view character, const RubyStyle& style) {
    if (!bitmap.drawable() || style.line_height_px < kMinRubyLineHeightPx || character.size() < 2) {
        return;
    }
    character = character.substr(0, 2);
    FontRequest request{kGothicFaceName, style.size_px, kRubyWeight};
    if (style.shadow_colour >= 0) {
        DrawCharacter(engine, request, bitmap.surface, x, y, character,
                      ColorToPixel(format, static_cast<uint32_t>(style.shadow_colour)),
                      kRubyShadowOffsets);
    }
    DrawCharacter(engine, request, bitmap.surface, x, y, character,
                  ColorToPixel(format, style.colour), kNoOffset);
}

}  // namespace vornu
