/*
 * Decodes little-endian numbers in two ways. ByteReader walks a span with a position that moves
 * only after a successful length check, so callers can chain reads and stop at the first false.
 * The Load functions take a bare pointer and check nothing, so their callers must establish the
 * room first.
 */
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace vornu {

// Bounded little-endian reader over bytes taken from a file. Every read checks
// the remaining length first; a read that does not fit fails and consumes nothing.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t position() const { return position_; }
    // Cannot wrap below zero, because no read moves the position past the end.
    size_t remaining() const { return bytes_.size() - position_; }
    bool at_end() const { return position_ == bytes_.size(); }

    bool ReadU8(uint8_t& out) {
        if (remaining() < 1) {
            return false;
        }
        out = bytes_[position_++];
        return true;
    }

    bool ReadU16(uint16_t& out) {
        if (remaining() < 2) {
            return false;
        }
        // The low byte comes first: 0x34, 0x12 gives 0x1234.
        out = static_cast<uint16_t>(bytes_[position_] | (bytes_[position_ + 1] << 8));
        position_ += 2;
        return true;
    }

    bool ReadI16(int16_t& out) {
        // Reading into a local leaves the caller's value untouched on failure.
        uint16_t value = 0;
        if (!ReadU16(value)) {
            return false;
        }
        out = static_cast<int16_t>(value);
        return true;
    }

    bool ReadU32(uint32_t& out) {
        if (remaining() < 4) {
            return false;
        }
        // Each byte is widened to unsigned before shifting; a plain byte would promote to int,
        // where a shift by 24 can reach the sign bit.
        out = static_cast<uint32_t>(bytes_[position_]) |
              (static_cast<uint32_t>(bytes_[position_ + 1]) << 8) |
              (static_cast<uint32_t>(bytes_[position_ + 2]) << 16) |
              (static_cast<uint32_t>(bytes_[position_ + 3]) << 24);
        position_ += 4;
        return true;
    }

    bool ReadI32(int32_t& out) {
        uint32_t value = 0;
        if (!ReadU32(value)) {
            return false;
        }
        out = static_cast<int32_t>(value);
        return true;
    }

    // A view of the next `count` bytes, or an empty optional-like failure.
    bool ReadBytes(size_t count, std::span<const uint8_t>& out) {
        // Comparing with the remainder avoids the overflow that adding a huge count to the
        // position could cause.
        if (remaining() < count) {
            return false;
        }
        // No bytes are copied, so the view lasts only as long as the underlying buffer.
        out = bytes_.subspan(position_, count);
        position_ += count;
        return true;
    }

    bool Skip(size_t count) {
        if (remaining() < count) {
            return false;
        }
        position_ += count;
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

// Unaligned little-endian loads; a single load on little-endian machines.
inline uint16_t LoadU16(const uint8_t* p) {
    uint16_t value;
    // Copying avoids an unaligned access through a cast pointer.
    std::memcpy(&value, p, sizeof(value));
    if constexpr (std::endian::native == std::endian::big) {
        value = static_cast<uint16_t>((value >> 8) | (value << 8));
    }
    return value;
}

inline uint32_t LoadU32(const uint8_t* p) {
    uint32_t value;
    std::memcpy(&value, p, sizeof(value));
    if constexpr (std::endian::native == std::endian::big) {
        value = __builtin_bswap32(value);
    }
    return value;
}

inline int16_t LoadI16(const uint8_t* p) { return static_cast<int16_t>(LoadU16(p)); }
// The bytes FA FF FF FF give -6, as a backward jump needs.
inline int32_t LoadI32(const uint8_t* p) { return static_cast<int32_t>(LoadU32(p)); }

}  // namespace vornu
