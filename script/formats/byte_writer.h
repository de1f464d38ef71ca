/*
 * Builds little-endian data, the counterpart of the reader. ByteWriter grows a vector owned by the
 * caller, while the Store functions overwrite bytes that already exist.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace vornu {

// Appends little-endian fields to a byte vector.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

    void U8(uint8_t value) { out_.push_back(value); }
    void U16(uint16_t value) {
        out_.push_back(static_cast<uint8_t>(value));
        out_.push_back(static_cast<uint8_t>(value >> 8));
    }
    void I16(int16_t value) { U16(static_cast<uint16_t>(value)); }
    void U32(uint32_t value) {
        // Lowest byte first: 0x11223344 is appended as 44 33 22 11.
        for (int shift = 0; shift < 32; shift += 8) {
            out_.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Bytes(std::span<const uint8_t> bytes) {
        // An empty span may hold a null pointer, which must not reach memcpy.
        if (bytes.empty()) {
            return;
        }
        // The resize may move the storage, so the source must not be a view into this same vector.
        size_t at = out_.size();
        out_.resize(at + bytes.size());
        std::memcpy(out_.data() + at, bytes.data(), bytes.size());
    }
    void Zeros(size_t count) { out_.insert(out_.end(), count, 0); }

private:
    // Must outlive the writer.
    std::vector<uint8_t>& out_;
};

// The caller must provide four writable bytes; no alignment is needed.
inline void StoreU32(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

inline void StoreU16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace vornu
