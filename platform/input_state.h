#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/virtual_keys.h"

namespace vornu {

// Where the pointer reads while it is not over the window: far enough outside the
// game screen that no cell or rectangle of it is near.
inline constexpr int32_t kPointerAway = -32768;

// What the player is pressing, as the window thread last saw it: written by the
// window thread from the platform's events, read by any thread. Keys are
// Windows virtual-key codes (1 to 255; 1, 2 and 4 are the mouse buttons).
class InputState {
public:
    bool KeyDown(int virtual_key) const {
        if (virtual_key < 1 || virtual_key > 255) {
            return false;
        }
        uint32_t word =
            words_[static_cast<size_t>(virtual_key) / 32].load(std::memory_order_acquire);
        return (word >> (virtual_key % 32)) & 1;
    }

    void SetKey(int virtual_key, bool down) {
        if (virtual_key < 1 || virtual_key > 255) {
            return;
        }
        uint32_t bit = 1u << (virtual_key % 32);
        std::atomic<uint32_t>& word = words_[static_cast<size_t>(virtual_key) / 32];
        if (down) {
            word.fetch_or(bit, std::memory_order_acq_rel);
        } else {
            word.fetch_and(~bit, std::memory_order_acq_rel);
        }
    }

    // Whether the main window has the keyboard focus.
    bool focused() const { return focused_.load(std::memory_order_acquire); }
    void set_focused(bool focused) { focused_.store(focused, std::memory_order_release); }

    // Whether the player is moving or sizing the main window.
    bool moving() const { return moving_.load(std::memory_order_acquire); }
    void set_moving(bool moving) { moving_.store(moving, std::memory_order_release); }

    // The first joystick or gamepad: axes scaled to -1000..1000, buttons 0 to 19.
    bool joystick_present() const { return joystick_present_.load(std::memory_order_acquire); }
    void set_joystick_present(bool present) {
        joystick_present_.store(present, std::memory_order_release);
    }
    int32_t joystick_x() const { return joystick_x_.load(std::memory_order_acquire); }
    int32_t joystick_y() const { return joystick_y_.load(std::memory_order_acquire); }
    void set_joystick_axes(int32_t x, int32_t y) {
        joystick_x_.store(x, std::memory_order_release);
        joystick_y_.store(y, std::memory_order_release);
    }
    bool JoystickButtonDown(int button) const {
        return button >= 0 && button < 20 &&
               ((joystick_buttons_.load(std::memory_order_acquire) >> button) & 1);
    }
    void SetJoystickButton(int button, bool down) {
        if (button < 0 || button >= 20) {
            return;
        }
        if (down) {
            joystick_buttons_.fetch_or(1u << button, std::memory_order_acq_rel);
        } else {
            joystick_buttons_.fetch_and(~(1u << button), std::memory_order_acq_rel);
        }
    }

    struct Point {
        int32_t x = 0;
        int32_t y = 0;
    };
    // The pointer in game-screen pixels through the window's scaling, both
    // coordinates from one moment. Over the black bars it reads just outside the
    // game screen (negative, or the width or height and beyond); away from the
    // window it reads (kPointerAway, kPointerAway).
    Point mouse() const {
        uint64_t packed = mouse_.load(std::memory_order_acquire);
        return Point{static_cast<int32_t>(static_cast<uint32_t>(packed)),
                     static_cast<int32_t>(static_cast<uint32_t>(packed >> 32))};
    }
    int32_t mouse_x() const { return mouse().x; }
    int32_t mouse_y() const { return mouse().y; }
    void set_mouse(int32_t x, int32_t y) { mouse_.store(Pack(x, y), std::memory_order_release); }

private:
    std::array<std::atomic<uint32_t>, 8> words_{};
    std::atomic<bool> focused_{true};
    std::atomic<bool> moving_{false};
    std::atomic<bool> joystick_present_{false};
    std::atomic<int32_t> joystick_x_{0};
    std::atomic<int32_t> joystick_y_{0};
    std::atomic<uint32_t> joystick_buttons_{0};

    static constexpr uint64_t Pack(int32_t x, int32_t y) {
        return static_cast<uint64_t>(static_cast<uint32_t>(x)) |
               (static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32);
    }

    std::atomic<uint64_t> mouse_{Pack(kPointerAway, kPointerAway)};
};

}  // namespace vornu
