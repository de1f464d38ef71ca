/*
 * Converts script texts between CP932 bytes and their quoted UTF-8 source form. QuoteCp932 walks
 * the bytes and writes each character readably where RoundTrip shows that this loses nothing, and
 * as a \x escape otherwise. UnquoteToCp932 goes the other way, gathering runs of UTF-8 for
 * conversion and putting escaped raw bytes between them unchanged.
 */
#include "tools/script_text.h"

#include <cstdio>

#include "platform/portable/cp932.h"

namespace vornu {

namespace {

// The gap from 0xA0 to 0xDF is not a lead range; it contains the single-byte katakana that
// QuoteCp932 handles separately.
bool IsCp932Lead(uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
// The range includes ASCII values such as the backslash, 0x5C, so a pair has to be consumed as a
// whole: in 95 5C the second byte is no escape character.
bool IsCp932Trail(uint8_t byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

void AppendEscape(std::string& out, uint8_t byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof(buffer), "\\x%02X", byte);
    out += buffer;
}

// The UTF-8 form of one CP932 character, when it converts back to the same bytes.
std::optional<std::string> RoundTrip(std::string_view character) {
    std::optional<std::string> utf8 = Cp932ToUtf8(character);
    if (!utf8) {
        return std::nullopt;
    }
    // CP932 has two codes for some characters, and converting back yields only one of them. The
    // comparison catches the other, which would silently change the bytes.
    std::optional<std::string> back = Utf8ToCp932(*utf8);
    if (!back || *back != character) {
        return std::nullopt;
    }
    return utf8;
}

// The result -1 lets the caller tell a non-digit from the value 0.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string QuoteCp932(std::string_view bytes) {
    std::string out = "\"";
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t byte = static_cast<uint8_t>(bytes[i]);
        switch (byte) {
            case '\\':
                out += "\\\\";
                // Inside the switch, continue applies to the loop and moves on to the next byte.
                continue;
            case '"':
                out += "\\\"";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\t':
                out += "\\t";
                continue;
            default:
                break;
        }
        if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(static_cast<char>(byte));
            continue;
        }
        if (IsCp932Lead(byte) && i + 1 < bytes.size() &&
            IsCp932Trail(static_cast<uint8_t>(bytes[i + 1]))) {
            // On failure only the lead byte is escaped, and the next pass treats the second byte
            // on its own. If 85 41 did not survive the round trip, it would become \x85A, which
            // reads back as the same two bytes since \x takes exactly two digits.
            if (std::optional<std::string> utf8 = RoundTrip(bytes.substr(i, 2))) {
                out += *utf8;
                ++i;
                continue;
            }
        } else if (byte >= 0xA1 && byte <= 0xDF) {
            if (std::optional<std::string> utf8 = RoundTrip(bytes.substr(i, 1))) {
                out += *utf8;
                continue;
            }
        }
        AppendEscape(out, byte);
    }
    out += "\"";
    return out;
}

std::optional<std::string> UnquoteToCp932(std::string_view source, std::string& error) {
    std::string out;
    std::string pending;  // UTF-8 waiting to be converted
    // Converts the gathered run and appends it to out. It must run before anything is added to out
    // directly, or the bytes would change order.
    auto flush = [&]() -> bool {
        if (pending.empty()) {
            return true;
        }
        std::optional<std::string> converted = Utf8ToCp932(pending);
        if (!converted) {
            error = "the text \"" + pending + "\" has no CP932 form";
            return false;
        }
        out += *converted;
        pending.clear();
        return true;
    };
    for (size_t i = 0; i < source.size(); ++i) {
        char c = source[i];
        // Testing single bytes is enough, because UTF-8 never uses the backslash value inside a
        // longer character.
        if (c != '\\') {
            pending.push_back(c);
            continue;
        }
        if (i + 1 >= source.size()) {
            error = "a text ends with a lone backslash";
            return std::nullopt;
        }
        char e = source[++i];
        char plain = 0;
        switch (e) {
            case '\\':
                plain = '\\';
                break;
            case '"':
                plain = '"';
                break;
            case 'r':
                plain = '\r';
                break;
            case 'n':
                plain = '\n';
                break;
            case 't':
                plain = '\t';
                break;
            case 'x': {
                // A digit beyond the end of the text counts as invalid, so a cut-off escape is
                // reported and not read past the end.
                int high = i + 1 < source.size() ? HexValue(source[i + 1]) : -1;
                int low = i + 2 < source.size() ? HexValue(source[i + 2]) : -1;
                if (high < 0 || low < 0) {
                    error = "\\x needs two hex digits";
                    return std::nullopt;
                }
                if (!flush()) {
                    return std::nullopt;
                }
                // Goes to out and not to pending, as a raw byte must not be converted. For \x8A
                // this is 8 * 16 + 10 = 138.
                out.push_back(static_cast<char>(high * 16 + low));
                // i stands on the x; this skips the two digits and the loop's own step moves past
                // them.
                i += 2;
                continue;
            }
            default:
                error = std::string("unknown escape \\") + e;
                return std::nullopt;
        }
        pending.push_back(plain);
    }
    // Converts the text after the last \x escape, or the whole text when there was none.
    if (!flush()) {
        return std::nullopt;
    }
    return out;
}

}  // namespace vornu
