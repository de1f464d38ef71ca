#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vornu {

// Code page 932 (Shift-JIS) is the text encoding of every game file and script.
// The runtime keeps texts in CP932 and converts only at the platform boundary.

std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// For showing texts that may hold damaged bytes: what cannot be converted becomes '?'.
std::string Cp932ToUtf8Lossy(std::string_view cp932);

// The system's own texts are written in UTF-8 in the source and must convert.
std::string Cp932Literal(std::string_view utf8);

// The runtime's rule: a byte with its high bit set starts a double-byte character.
inline bool IsLeadByte(uint8_t byte) {
    return byte >= 0x80;
}

// Lower-cases ASCII letters and leaves double-byte characters alone, the rule of
// every archive lookup.
std::string LowerAsciiCp932(std::string_view name);

}  // namespace vornu
