#pragma once

#include <array>
#include <atomic>
#include <chrono>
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
    // Whether the key is down now, as the window thread last saw it.
    bool KeyDown(int virtual_key) const {
        if (!ValidKey(virtual_key)) {
            return false;
        }
        return Word(down_, virtual_key).load(std::memory_order_acquire) & Bit(virtual_key);
    }

    // The game's poll of a key: down now, or pressed since the last poll of it
    // and let go again no longer than the tap memory ago. A tap (a touchpad's, or
    // a quick key) may go down and up between two polls; it still counts once,
    // while a press no poll asked about for longer is forgotten rather than acted
    // on late. Without tap memory (the default) a poll reads the key as it is.
    bool PollKey(int virtual_key) {
        if (!ValidKey(virtual_key)) {
            return false;
        }
        uint32_t bit = Bit(virtual_key);
        bool tapped = Word(pressed_since_poll_, virtual_key).fetch_and(~bit) & bit;
        if (KeyDown(virtual_key)) {
            return true;
        }
        uint32_t pressed_ms =
            press_time_ms_[static_cast<size_t>(virtual_key)].load(std::memory_order_acquire);
        uint32_t memory_ms = tap_memory_ms_.load(std::memory_order_acquire);
        return tapped && memory_ms > 0 && NowMs() - pressed_ms <= memory_ms;
    }

    void SetKey(int virtual_key, bool down) {
        if (!ValidKey(virtual_key)) {
            return;
        }
        uint32_t bit = Bit(virtual_key);
        if (down) {
            bool was_down = Word(down_, virtual_key).fetch_or(bit, std::memory_order_acq_rel) & bit;
            if (!was_down) {
                press_time_ms_[static_cast<size_t>(virtual_key)].store(NowMs(),
                                                                       std::memory_order_release);
                Word(pressed_since_poll_, virtual_key).fetch_or(bit, std::memory_order_acq_rel);
            }
        } else {
            Word(down_, virtual_key).fetch_and(~bit, std::memory_order_acq_rel);
        }
    }

    // The real backend sets it a little above the longest gap between the
    // game's polls; event-driven tests keep it off.
    void set_tap_memory_ms(uint32_t memory_ms) {
        tap_memory_ms_.store(memory_ms, std::memory_order_release);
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
    using KeyBits = std::array<std::atomic<uint32_t>, 8>;
    static bool ValidKey(int virtual_key) { return virtual_key >= 1 && virtual_key <= 255; }
    static uint32_t Bit(int virtual_key) { return 1u << (virtual_key % 32); }
    static std::atomic<uint32_t>& Word(KeyBits& bits, int virtual_key) {
        return bits[static_cast<size_t>(virtual_key) / 32];
    }
    static const std::atomic<uint32_t>& Word(const KeyBits& bits, int virtual_key) {
        return bits[static_cast<size_t>(virtual_key) / 32];
    }
    static uint32_t NowMs() {
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    }

    KeyBits down_{};
    KeyBits pressed_since_poll_{};
    std::array<std::atomic<uint32_t>, 256> press_time_ms_{};
    std::atomic<uint32_t> tap_memory_ms_{0};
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
