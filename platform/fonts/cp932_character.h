#pragma once

#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vornu {

// Turns the one or two CP932 bytes of a character into its Unicode code point.
// Holds one iconv conversion, so it is confined to the thread that owns it.
class Cp932CharacterDecoder {
public:
    Cp932CharacterDecoder();
    ~Cp932CharacterDecoder();
    Cp932CharacterDecoder(const Cp932CharacterDecoder&) = delete;
    Cp932CharacterDecoder& operator=(const Cp932CharacterDecoder&) = delete;

    // Nothing for bytes that are not exactly one character: an unassigned pair, a
    // lone lead byte, or a pair that CP932 reads as two one-byte characters (two
    // one-byte katakana, which the text rule does not support).
    std::optional<char32_t> Decode(std::string_view character);

private:
    std::optional<char32_t> Convert(std::string_view character);

    iconv_t handle_;
    // Every answer iconv gave, by the character's bytes: text is drawn a character
    // at a time, and a conversion per character would cost more than the drawing.
    std::vector<uint32_t> answers_;
};

}  // namespace vornu
