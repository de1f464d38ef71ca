/*
 * Converts CP932 characters with iconv and remembers each answer, failures included, in a table
 * indexed by the character's bytes. Decode checks the length and looks in the table; only a
 * character not asked before reaches Convert.
 */
#include "platform/fonts/cp932_character.h"

namespace vornu {

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

// Answers of the memo besides code points (which end at U+10FFFF).
constexpr uint32_t kNotAsked = 0xFFFFFFFFu;
constexpr uint32_t kNoCharacter = 0xFFFFFFFEu;

// One-byte characters first, then every pair of bytes.
constexpr size_t kAnswerCount = 256 + 65536;

// The byte 0x41 gives 65; the pair 0x82 0xA0 gives 256 + 33280 + 160 = 33696. Going through
// uint8_t keeps bytes from 0x80 up from turning negative.
size_t AnswerIndex(std::string_view character) {
    auto byte = [&](size_t i) { return static_cast<size_t>(static_cast<uint8_t>(character[i])); };
    return character.size() == 1 ? byte(0) : 256 + (byte(0) << 8) + byte(1);
}

}  // namespace

Cp932CharacterDecoder::Cp932CharacterDecoder() : handle_(iconv_open("UTF-32LE", "CP932")) {}

Cp932CharacterDecoder::~Cp932CharacterDecoder() {
    if (handle_ != kNoConversion) {
        iconv_close(handle_);
    }
}

std::optional<char32_t> Cp932CharacterDecoder::Decode(std::string_view character) {
    if (handle_ == kNoConversion || character.empty() || character.size() > 2) {
        return std::nullopt;
    }
    if (answers_.empty()) {
        // Allocated at the first valid request, so an unused decoder costs no table.
        answers_.assign(kAnswerCount, kNotAsked);
    }
    uint32_t& answer = answers_[AnswerIndex(character)];
    if (answer == kNotAsked) {
        std::optional<char32_t> converted = Convert(character);
        answer = converted ? static_cast<uint32_t>(*converted) : kNoCharacter;
    }
    if (answer == kNoCharacter) {
        return std::nullopt;
    }
    return static_cast<char32_t>(answer);
}

std::optional<char32_t> Cp932CharacterDecoder::Convert(std::string_view character) {
    // Returns the conversion to its initial state, so an earlier failed call cannot affect this
    // one.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char input[2] = {};
    character.copy(input, character.size());
    char* in = input;
    size_t in_left = character.size();
    unsigned char output[8] = {};
    char* out = reinterpret_cast<char*>(output);
    size_t out_left = sizeof(output);
    // Exactly four output bytes mean one code point. Two one-byte katakana would yield eight and
    // are refused.
    if (iconv(handle_, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1) || in_left != 0 ||
        sizeof(output) - out_left != 4) {
        return std::nullopt;
    }
    uint32_t code_point =
        output[0] | (output[1] << 8) | (output[2] << 16) | (static_cast<uint32_t>(output[3]) << 24);
    // Never one of the memo's own marks.
    if (code_point > 0x10FFFF) {
        return std::nullopt;
    }
    return static_cast<char32_t>(code_point);
}

}  // namespace vornu
