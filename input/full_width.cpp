/*
 * Widens text one character at a time: each becomes a unit of one or two bytes, either its
 * double-byte form or the input bytes themselves, and is appended whole or not at all.
 */
#include "input/full_width.h"

namespace vornu {

namespace {

// The double-byte form of a one-byte character, or an empty view.
std::string_view FullWidthForm(unsigned char byte, char (&buffer)[2]) {
    buffer[0] = '\x82';
    if (byte >= '0' && byte <= '9') {
        // '0' is 0x30, and adding 31 gives 0x4F, the second byte of the double-byte zero.
        buffer[1] = static_cast<char>(byte + 31);
    } else if (byte >= 'A' && byte <= 'Z') {
        buffer[1] = static_cast<char>(byte + 31);
    } else if (byte >= 'a' && byte <= 'z') {
        // One more than for capitals, because 0x7F is not used as a second byte: 'a' (0x61)
        // becomes 0x81.
        buffer[1] = static_cast<char>(byte + 32);
    } else if (byte == '+') {
        return "\x81\x7B";  // ＋
    } else if (byte == '-') {
        return "\x81\x7C";  // －
    } else if (byte == ' ') {
        return "\x81\x40";  // the ideographic space
    } else {
        return {};
    }
    return std::string_view(buffer, 2);
}

}  // namespace

std::string ToFullWidth(std::string_view text, size_t max_bytes) {
    std::string result;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        char buffer[2];
        std::string_view unit;
        if (byte & 0x80) {
            unit = text.substr(i, 2);
        } else if (std::string_view form = FullWidthForm(byte, buffer); !form.empty()) {
            // The view may point into this round's buffer, so it has to be appended before the
            // round ends.
            unit = form;
        } else {
            unit = text.substr(i, 1);
        }
        // Stops at the first unit that does not fit, even if a shorter one follows: "123" with 5
        // bytes allowed gives two digits in 4 bytes.
        if (result.size() + unit.size() > max_bytes) {
            break;
        }
        result += unit;
        // A widened character adds two bytes to the result but uses up one of the input.
        i += (byte & 0x80) ? unit.size() : 1;
    }
    return result;
}

}  // namespace vornu
