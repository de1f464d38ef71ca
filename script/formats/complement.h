#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornu {

// The own file formats store their texts with every byte inverted, with no key.
inline std::string Uncomplement(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (uint8_t byte : bytes) {
        text.push_back(static_cast<char>(static_cast<uint8_t>(~byte)));
    }
    return text;
}

inline std::vector<uint8_t> Complement(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size());
    for (char c : text) {
        bytes.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(c)));
    }
    return bytes;
}

}  // namespace vornu
