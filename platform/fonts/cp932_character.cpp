#include "platform/fonts/cp932_character.h"

#include <cstdint>

namespace vornu {

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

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
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char input[2] = {};
    character.copy(input, character.size());
    char* in = input;
    size_t in_left = character.size();
    unsigned char output[8] = {};
    char* out = reinterpret_cast<char*>(output);
    size_t out_left = sizeof(output);
    if (iconv(handle_, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1) || in_left != 0 ||
        sizeof(output) - out_left != 4) {
        return std::nullopt;
    }
    return static_cast<char32_t>(output[0] | (output[1] << 8) | (output[2] << 16) |
                                 (static_cast<uint32_t>(output[3]) << 24));
}

}  // namespace vornu
