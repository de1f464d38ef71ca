#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "shell/formats/player_settings.h"

namespace vornu {

inline constexpr int32_t kInputCodeCount = 280;

// The inputs a poll saw pressed and the window thread has not yet seen released,
// in a KeyList's layout. The script thread sets bits while it polls and the
// window thread clears them, so every change is one atomic read-modify-write.
class HeldInputSet {
public:
    void Set(int32_t code) {
        if (InRange(code)) {
            Word(code).fetch_or(Bit(code), std::memory_order_acq_rel);
        }
    }
    void Clear(int32_t code) {
        if (InRange(code)) {
            Word(code).fetch_and(~Bit(code), std::memory_order_acq_rel);
        }
    }
    bool Has(int32_t code) const {
        return InRange(code) &&
               (words_[static_cast<size_t>(code) / 32].load(std::memory_order_acquire) & Bit(code));
    }
    // Whether the list names any input of the set.
    bool SharesWith(const KeyList& list) const {
        for (int32_t code = 0; code < kInputCodeCount; ++code) {
            if (KeyListHas(list, code) && Has(code)) {
                return true;
            }
        }
        return false;
    }
    void ClearAll() {
        for (std::atomic<uint32_t>& word : words_) {
            word.store(0, std::memory_order_release);
        }
    }

private:
    static bool InRange(int32_t code) { return code >= 0 && code < kInputCodeCount; }
    static uint32_t Bit(int32_t code) { return 1u << (code % 32); }
    std::atomic<uint32_t>& Word(int32_t code) { return words_[static_cast<size_t>(code) / 32]; }

    std::array<std::atomic<uint32_t>, (kInputCodeCount + 31) / 32> words_{};
};

}  // namespace vornu
