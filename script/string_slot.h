#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vornu {

// A string slot: up to 100 bytes of CP932 text and a terminator. Every string
// variable, array element and operand buffer has this size, and runs of slots
// lie back to back in memory (the data-file instructions rely on it).
inline constexpr size_t kStringSlotSize = 101;
inline constexpr size_t kStringMax = 100;
using StringSlot = std::array<uint8_t, kStringSlotSize>;
static_assert(sizeof(StringSlot) == kStringSlotSize);

// Length of the text in a slot; byte 100 always ends it, even when a block read
// has overwritten it.
inline size_t SlotLength(const uint8_t* slot) {
    const void* end = std::memchr(slot, 0, kStringMax);
    return end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - slot) : kStringMax;
}

inline std::string_view SlotText(const uint8_t* slot) {
    return std::string_view(reinterpret_cast<const char*>(slot), SlotLength(slot));
}

// Stores a text (cut after 100 bytes) and its terminator.
inline void SetSlotText(uint8_t* slot, std::string_view text) {
    size_t length = text.size() < kStringMax ? text.size() : kStringMax;
    std::memmove(slot, text.data(), length);
    slot[length] = 0;
}

}  // namespace vornu
