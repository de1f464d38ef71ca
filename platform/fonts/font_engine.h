#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/fonts/font_file.h"

namespace vornu {

// One font as the games ask for it.
struct FontRequest {
    std::string_view face_name;  // CP932 bytes, e.g. "ＭＳ ゴシック"
    // The cell height in pixels, as the games' font APIs mean a positive height:
    // the font is scaled so that its ascender plus descender fills it (for the IPA
    // fonts that is the em, so a full-width character is size_px square). 0 asks
    // for the default height (kDefaultFontSizePx); a negative size asks for an em of
    // -size_px. Sizes beyond kMaxFontSizePx draw nothing.
    int32_t size_px = 16;
    // 100 thin ... 400 normal ... 700 bold ... 900 heavy, clamped to 0..1000; 0 is
    // normal. From kEmboldenFromWeight up the outline is emboldened, more as the
    // weight grows; below it the font is drawn as it is (the free fonts have one
    // weight only).
    int32_t weight = 400;
};

inline constexpr int32_t kDefaultFontSizePx = 12;
inline constexpr int32_t kMaxFontSizePx = 1024;
inline constexpr int32_t kEmboldenFromWeight = 600;

// A monochrome glyph placed in its character cell: every pixel is on or off, so
// text on colour-keyed surfaces leaves no blended fringes.
struct MonoGlyph {
    int32_t left_px = 0;  // of the glyph's box, from the cell's left edge
    int32_t top_px = 0;   // from the cell's top edge; the baseline is at the rounded ascender
    int32_t width_px = 0;
    int32_t height_px = 0;
    // Rows take whole 8-byte words, so that a row of a glyph up to 64 pixels wide
    // is one big-endian 64-bit load; the bits beyond the width are 0.
    int32_t pitch_bytes = 0;
    std::vector<uint8_t> bits;  // rows from the top, the leftmost pixel in the high bit

    bool operator==(const MonoGlyph&) const = default;

    bool Lit(int32_t x, int32_t y) const {
        return (bits[static_cast<size_t>(y) * static_cast<size_t>(pitch_bytes) +
                     static_cast<size_t>(x / 8)] >>
                (7 - x % 8)) &
               1;
    }
};

// Renders CP932 characters with FreeType in the faces that fontconfig and the
// substitution list find, and keeps what it rendered, keyed by (face, size,
// weight, code point).
//
// Not thread-safe: one engine belongs to one thread (the script thread draws all
// text) and is never shared. There is no global state, so tests may build several.
class FontEngine {
public:
    FontEngine();
    ~FontEngine();
    FontEngine(FontEngine&&) noexcept;
    FontEngine& operator=(FontEngine&&) noexcept;

    // The glyph of the character whose one or two bytes `character` holds, or nullptr when there is
    // nothing to draw: a blank, a character the font lacks, bytes that are not one CP932 character,
    // no usable font. The pointer stays valid until the next call.
    const MonoGlyph* RenderCharacter(const FontRequest& request, std::string_view character);

    // The font file a face name (CP932) resolves to; for diagnostics and tests.
    std::optional<FontFile> ResolveFace(std::string_view face_name);

    // The code point of one CP932 character, as RenderCharacter reads it.
    std::optional<char32_t> DecodeCharacter(std::string_view character);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vornu
