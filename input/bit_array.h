#pragma once

#include <cstddef>
#include <cstdint>

namespace vornu {

struct Runtime;

// The storage of a variable taken as bits from its first byte (502 to 504): bit n
// is bit n % 8 of byte n / 8; for numbers, bit n % 32 of little-endian cell n / 32.
// The storage is the variable's own: 4 bytes for a numeric variable, 101 for a
// string, and for an array element every element from it to the array's end.
// Bits outside it, and negative bit numbers, read 0 and are never written.
class BitArray {
public:
    // Decodes the next operand (of any kind) into `slot` and takes its storage.
    static BitArray DecodeOperand(Runtime& runtime, int slot);

    bool Get(int32_t n) const;
    void Set(int32_t n, bool value);

private:
    int32_t* cells_ = nullptr;
    size_t cell_count_ = 0;
    uint8_t* bytes_ = nullptr;
    size_t byte_count_ = 0;
};

}  // namespace vornu
