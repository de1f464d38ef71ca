#pragma once

#include <cstddef>
#include <cstdint>

namespace vornu {

// How the message-text writer reads the complemented bytes of instruction 900:
// a 0 ends the text, an at sign starts a block of embedded instructions, a
// carriage return takes the byte after it along, and so does a byte with the high
// bit set (a double-byte character). The assembler and the disassembler both
// follow this, so that texts survive a round trip exactly.
enum class TextUnit { kCharacter, kBlock, kEnd };

inline constexpr uint8_t kTextBlockMark = 0x40;
inline constexpr uint8_t kCarriageReturn = 13;

// The unit starting with `byte` and its length in bytes (for characters).
inline TextUnit ClassifyTextByte(uint8_t byte, size_t& length) {
    length = 1;
    if (byte == 0) {
        return TextUnit::kEnd;
    }
    if (byte == kTextBlockMark) {
        return TextUnit::kBlock;
    }
    if (byte == kCarriageReturn || byte >= 0x80) {
        length = 2;
    }
    return TextUnit::kCharacter;
}

}  // namespace vornu
