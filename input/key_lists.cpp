/*
 * Answers whether keys, mouse buttons and joystick inputs are pressed, and remembers the pressed
 * ones until they are let go. A poll runs from KeyListDown through InputCodeDown to the platform's
 * input state, and a pressed code is set in runtime.input.held. ReleaseHeldInputs takes codes out
 * of that set, and KeyListHeld reads it without polling, so it knows just the inputs an earlier
 * poll saw.
 */
#include "input/key_lists.h"

#include "input/mouse.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

bool JoystickCodeDown(const InputState& input, int32_t code) {
    if (!input.joystick_present()) {
        return false;
    }
    // Both axes have a dead zone from -400 to 400: -401 is up or left, 401 is down or right.
    switch (code) {
        case kJoystickUp:
            return input.joystick_y() < -400;
        case kJoystickDown:
            return input.joystick_y() >= 401;
        case kJoystickLeft:
            return input.joystick_x() < -400;
        case kJoystickRight:
            return input.joystick_x() >= 401;
        default:
            // Buttons follow on from code 260, so code 263 asks for button 3.
            return input.JoystickButtonDown(code - kJoystickButton0);
    }
}

bool IsMouseButton(int32_t code) {
    return code == VK_LBUTTON || code == VK_RBUTTON || code == VK_MBUTTON;
}

const KeyList* FindKeyList(Runtime& runtime, int32_t list) {
    if (list < 0 || static_cast<size_t>(list) >= kKeyListCount) {
        return nullptr;
    }
    return &runtime.settings.key_lists[static_cast<size_t>(list)];
}

}  // namespace

bool InputCodeDown(Runtime& runtime, int32_t code) {
    const InputState& input = runtime.platform.input;
    // KeyListDown also offers code 0 when a list has that bit set; it never counts as an input.
    if (code <= 0 || code >= kInputCodeCount) {
        return false;
    }
    // Full screen skips the focus and pointer tests here, but KeyListDown tests the focus in
    // either mode.
    if (!runtime.shell.fullscreen) {
        if (!input.focused()) {
            return false;
        }
        // A click on the frame, the menu bar or the bars around the game screen
        // is the window's, not the game's.
        if (IsMouseButton(code) && (input.moving() || !PointerOverGameScreen(runtime))) {
            return false;
        }
    }
    bool down =
        code >= kJoystickUp ? JoystickCodeDown(input, code) : runtime.platform.input.PollKey(code);
    if (down) {
        runtime.input.held.Set(code);
    }
    return down;
}

void ReleaseHeldInputs(Runtime& runtime) {
    const InputState& input = runtime.platform.input;
    HeldInputSet& held = runtime.input.held;
    for (int32_t key = 1; key <= 254; ++key) {
        if (!input.KeyDown(key)) {
            held.Clear(key);
        }
    }
    if (!input.joystick_present()) {
        // A pad pulled out while held must not stay held for good.
        for (int32_t code = kJoystickUp; code < kInputCodeCount; ++code) {
            held.Clear(code);
        }
        return;
    }
    // An axis exactly at -400 or 400 neither presses nor releases.
    if (input.joystick_y() > -400) {
        held.Clear(kJoystickUp);
    }
    if (input.joystick_y() < 400) {
        held.Clear(kJoystickDown);
    }
    if (input.joystick_x() > -400) {
        held.Clear(kJoystickLeft);
    }
    if (input.joystick_x() < 400) {
        held.Clear(kJoystickRight);
    }
    for (int button = 0; button < 20; ++button) {
        if (!input.JoystickButtonDown(button)) {
            held.Clear(kJoystickButton0 + button);
        }
    }
}

void IdleThrottle(Runtime& runtime) {
    Clock& clock = runtime.clock();
    // Sleeping does not restart the stopwatch. The next call therefore normally finds a
    // millisecond gone, restarts it and returns without sleeping.
    if (runtime.input.poll_stopwatch.Elapsed(clock) < 1) {
        clock.Sleep(1);
    } else {
        runtime.input.poll_stopwatch.Start(clock);
    }
}

bool KeyListDown(Runtime& runtime, int32_t list) {
    if (!runtime.platform.input.focused()) {
        runtime.clock().Sleep(1);
        return false;
    }
    if (const KeyList* keys = FindKeyList(runtime, list)) {
        for (int32_t code = 0; code < kInputCodeCount; ++code) {
            if (KeyListHas(*keys, code) && InputCodeDown(runtime, code)) {
                // The first pressed input settles the answer, so later ones in the list are not
                // polled or recorded as held this time.
                return true;
            }
        }
    }
    IdleThrottle(runtime);
    return false;
}

bool KeyListHeld(Runtime& runtime, int32_t list) {
    const KeyList* keys = FindKeyList(runtime, list);
    // Nothing sleeps on this path, unlike in KeyListDown, so a loop on it needs its own pause.
    return keys != nullptr && runtime.input.held.SharesWith(*keys);
}

}  // namespace vornu
