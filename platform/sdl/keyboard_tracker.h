#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/input_state.h"

namespace vornu {

// Keeps the InputState's virtual keys in line with the keys held down. Several
// keys may share a code (both Enter keys; both Shifts for VK_SHIFT): a code is
// down while any of its keys is. A key keeps the code it went down with, so a
// Num Lock change while a keypad key is held cannot leave a code down.
class KeyboardTracker {
public:
    explicit KeyboardTracker(InputState& input) : input_(input) {}

    // The virtual key of the key, 0 when the games cannot name it.
    int Press(SDL_Scancode scancode, bool num_lock);
    int Release(SDL_Scancode scancode);

    // Takes SDL's own view of the keyboard: after the focus returns (keys may have
    // gone up meanwhile), and while the window thread waits for a key's release.
    void Reconcile(const uint8_t* keys, int count, bool num_lock);

private:
    void Refresh(int virtual_key);
    bool AnyDownAs(int virtual_key) const;

    InputState& input_;
    std::array<uint8_t, SDL_NUM_SCANCODES> down_as_{};
};

}  // namespace vornu
