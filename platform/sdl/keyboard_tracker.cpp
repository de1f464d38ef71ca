/*
 * Turns key presses and releases into the virtual-key state of a shared InputState. Press and
 * Release record for each scancode the code it went down as, and both end in Refresh, which works
 * out a code's state from that table rather than from the single event. Reconcile sends the
 * differences from a keyboard snapshot through the same two methods.
 */
#include "platform/sdl/keyboard_tracker.h"

#include "platform/sdl/key_codes.h"

namespace vornu {

namespace {

bool Valid(SDL_Scancode scancode) {
    return scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES;
}

}  // namespace

int KeyboardTracker::Press(SDL_Scancode scancode, bool num_lock) {
    if (!Valid(scancode)) {
        return 0;
    }
    int key = VirtualKeyForScancode(scancode, num_lock);
    uint8_t& slot = down_as_[static_cast<size_t>(scancode)];
    // A held key reported again under another code lets go of the old one first; the slot is
    // cleared before Refresh, or AnyDownAs would still find it.
    if (slot != 0 && slot != key) {
        int before = slot;
        slot = 0;
        Refresh(before);
    }
    slot = static_cast<uint8_t>(key);
    Refresh(key);
    return key;
}

int KeyboardTracker::Release(SDL_Scancode scancode) {
    if (!Valid(scancode)) {
        return 0;
    }
    uint8_t& slot = down_as_[static_cast<size_t>(scancode)];
    // A key that went down before the tracker knew of it goes up as itself.
    int key = slot != 0 ? slot : VirtualKeyForScancode(scancode, true);
    slot = 0;
    Refresh(key);
    return key;
}

void KeyboardTracker::Reconcile(const uint8_t* keys, int count, bool num_lock) {
    // Scancode 0 is SDL_SCANCODE_UNKNOWN; those at or past count are taken as up.
    for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode) {
        bool down = scancode < count && keys[scancode] != 0;
        bool known = down_as_[static_cast<size_t>(scancode)] != 0;
        if (down && !known) {
            Press(static_cast<SDL_Scancode>(scancode), num_lock);
        } else if (!down && known) {
            Release(static_cast<SDL_Scancode>(scancode));
        }
    }
}

bool KeyboardTracker::AnyDownAs(int virtual_key) const {
    for (uint8_t key : down_as_) {
        if (key == virtual_key) {
            return true;
        }
    }
    return false;
}

void KeyboardTracker::Refresh(int virtual_key) {
    if (virtual_key == 0) {
        return;
    }
    input_.SetKey(virtual_key, AnyDownAs(virtual_key));
    // For right Shift (0xA1) left becomes 0xA0, so VK_SHIFT stays down while either is.
    if (int generic = GenericModifierKey(virtual_key); generic != 0) {
        // The left and right codes are neighbours, left first.
        int left = (virtual_key & 1) == 0 ? virtual_key : virtual_key - 1;
        input_.SetKey(generic, input_.KeyDown(left) || input_.KeyDown(left + 1));
    }
}

}  // namespace vornu
