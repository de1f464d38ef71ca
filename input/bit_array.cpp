/*
 * Gives bit access to the storage of a script variable without copying it, so Set changes the
 * variable itself. DecodeOperand finds out whether the operand is a number or a string and how far
 * its storage reaches, then fills either the cell pair or the byte pair. Get and Set use whichever
 * pair is filled; with neither, reads give 0 and writes do nothing. The object must not outlive
 * the storage it points to.
 */
#include "input/bit_array.h"

#include "script/operand_decoder.h"
#include "script/operand_storage.h"

namespace vornu {

namespace {

enum class OperandClass { kNumber, kString, kNothing };

// The operand's kind from its type byte, which the decoder does not keep.
OperandClass PeekOperandClass(const Runtime& runtime) {
    const ScriptFrame& frame = *runtime.machine.current;
    if (frame.position >= frame.code.size()) {
        return OperandClass::kNothing;
    }
    switch (frame.code[frame.position]) {
        case 1:
        case 4:
        case 5:
        case 7:
        case 8:
            return OperandClass::kNumber;
        case 3:
        case 6:
        case 9:
            return OperandClass::kString;
        default:
            // A bare type byte binds nothing new.
            return OperandClass::kNothing;
    }
}

size_t ElementsFromBinding(const BindingOrigin& origin) {
    switch (origin.kind) {
        case StorageKind::kGlobalNumericArray:
        case StorageKind::kLocalNumericArray:
        case StorageKind::kGlobalStringArray:
        case StorageKind::kLocalStringArray:
            // Element 3 of a 10-element array leaves 7 elements, which is 224 bits for numbers.
            // The index must not exceed the size, or the difference would turn into a huge count.
            return static_cast<size_t>(origin.size - origin.index);
        default:
            return 1;
    }
}

}  // namespace

BitArray BitArray::DecodeOperand(Runtime& runtime, int slot) {
    // Has to come before the decoding, which moves the script position past the type byte.
    OperandClass kind = PeekOperandClass(runtime);
    // Qualified because the plain name would find this member function and call itself without
    // end.
    vornu::DecodeOperand(runtime, slot);
    BitArray bits;
    const OperandSlot& bound = runtime.machine.slots[static_cast<size_t>(slot)];
    if (kind == OperandClass::kNumber) {
        bits.cells_ = bound.number;
        bits.cell_count_ = ElementsFromBinding(LocateNumber(runtime, bound.number));
    } else if (kind == OperandClass::kString) {
        // String slots lie back to back, so an array element's storage runs on
        // through the elements after it.
        bits.bytes_ = bound.text;
        bits.byte_count_ = ElementsFromBinding(LocateString(runtime, bound.text)) * kStringSlotSize;
    }
    return bits;
}

bool BitArray::Get(int32_t n) const {
    if (n < 0) {
        return false;
    }
    size_t bit = static_cast<size_t>(n);
    if (cells_ != nullptr && bit / 32 < cell_count_) {
        // Bit 37 is bit 5 of cell 1. Shifting the value instead of reading its bytes gives the
        // little-endian numbering on any host.
        return (static_cast<uint32_t>(cells_[bit / 32]) >> (bit % 32)) & 1;
    }
    if (bytes_ != nullptr && bit / 8 < byte_count_) {
        return (bytes_[bit / 8] >> (bit % 8)) & 1;
    }
    return false;
}

void BitArray::Set(int32_t n, bool value) {
    if (n < 0) {
        return;
    }
    size_t bit = static_cast<size_t>(n);
    if (cells_ != nullptr && bit / 32 < cell_count_) {
        // Unsigned, so that bit 31 of a cell can be set and cleared like the others.
        uint32_t mask = 1u << (bit % 32);
        uint32_t cell = static_cast<uint32_t>(cells_[bit / 32]);
        cells_[bit / 32] = static_cast<int32_t>(value ? cell | mask : cell & ~mask);
    } else if (bytes_ != nullptr && bit / 8 < byte_count_) {
        uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
        bytes_[bit / 8] =
            static_cast<uint8_t>(value ? bytes_[bit / 8] | mask : bytes_[bit / 8] & ~mask);
    }
}

}  // namespace vornu
