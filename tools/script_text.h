#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vornu {

// Texts of the script assembly language: double-quoted UTF-8 with the escapes
// \\ \" \r \n \t and \xHH (a raw byte). Bytes are CP932.

// The quoted source form of CP932 bytes. Characters whose UTF-8 form would not
// convert back to the same bytes are written as \x escapes.
std::string QuoteCp932(std::string_view bytes);

// Parses the inside of a quoted text (without the quotes) into CP932 bytes; an
// error message when a character has no CP932 form or an escape is malformed.
std::optional<std::string> UnquoteToCp932(std::string_view source, std::string& error);

}  // namespace vornu
