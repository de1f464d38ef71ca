#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/bitmap.h"
#include "graphics/formats/pixel_format.h"
#include "platform/fonts/font_engine.h"

namespace vornu {

// The face table, CP932: entry 0 "ＭＳ ゴシック", entry 1 "ＭＳ 明朝".
inline constexpr std::string_view kGothicFaceName =
    "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
inline constexpr std::string_view kMinchoFaceName = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";

// Entry 1 is the mincho face; every other index, even one outside the table,
// draws with entry 0.
std::string_view FaceName(int32_t face_index);

inline constexpr int32_t kMessageWeight = 900;
inline constexpr int32_t kRubyWeight = 100;
// Ruby needs at least this much line height to be drawn at all.
inline constexpr int32_t kMinRubyLineHeightPx = 2;

// Colours are 0x00BBGGRR; a negative shadow colour means no shadow.

// Text drawn into pictures; the initial values are the run's initial settings.
struct PictureTextStyle {
    int32_t size_px = 16;
    uint32_t colour = 0xFFFFFF;
    int32_t weight = 900;
    int32_t shadow_colour = -1;
    int32_t face = 0;
};

// A message window's character; the weight is always kMessageWeight.
struct MessageStyle {
    int32_t size_px = 16;
    uint32_t colour = 0xFFFFFF;
    int32_t shadow_colour = -1;
    int32_t face = 0;
};

// Ruby above a message line: always the gothic face at kRubyWeight.
struct RubyStyle {
    int32_t line_height_px = 0;  // below kMinRubyLineHeightPx nothing is drawn
    int32_t size_px = 0;         // 0: the font's default height
    uint32_t colour = 0xFFFFFF;
    int32_t shadow_colour = -1;
};

// The bytes of the character `text` starts with: one byte below 0x80, else two.
// Empty at the end of the text, at a zero byte, and for a lead byte with nothing
// after it (or a zero after it), so a text never reads past its end.
std::string_view NextCharacter(std::string_view text);

// The pen moves size / 2 (truncating) after a one-byte character and size after a
// two-byte one; no metrics are measured.
int32_t CharacterAdvance(int32_t size_px, size_t character_bytes);

// The characters of `text` at (x, y), their cells' top-left corners, advancing
// per character: the shadow pass over the whole text first, then the text pass.
// Returns the pen's x after the text (wrapping as a 32-bit number).
int32_t DrawPictureText(FontEngine& engine, const PixelFormat& format, Bitmap& bitmap, int32_t x,
                        int32_t y, std::string_view text, const PictureTextStyle& style);

// One character (the first of `character`) of a message window.
void DrawMessageChar(FontEngine& engine, const PixelFormat& format, Bitmap& bitmap, int32_t x,
                     int32_t y, std::string_view character, const MessageStyle& style);

// One ruby character: always the first two bytes of `character` (nothing with fewer).
void DrawRubyChar(FontEngine& engine, const PixelFormat& format, Bitmap& bitmap, int32_t x,
                  int32_t y, std::string_view character, const RubyStyle& style);

}  // namespace vornu
