#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/input_state.h"

namespace vornu {

// An SDL axis position (-32768 to 32767) on the games' scale of -1000 to 1000.
int32_t ScaleJoystickAxis(int32_t raw);

// The first joystick or gamepad, as the games' one joystick: the left stick (or
// the first two axes) with the d-pad (or the first hat) pushing it fully over,
// and up to 20 buttons. Gamepads number their buttons as the pads of the games'
// time did: A, B, X, Y, the shoulders, Back, Start, the stick clicks, then the
// rest. A pad plugged in later is taken when none is open; when the open one goes,
// the next one attached is taken.
class SdlJoystick {
public:
    explicit SdlJoystick(InputState& input) : input_(input) {}
    ~SdlJoystick() { Close(); }
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;

    // Window thread: takes in a joystick or gamepad event; true when what the
    // InputState says about the joystick changed.
    bool HandleEvent(const SDL_Event& event);

    // Window thread: reads the open joystick afresh (after SDL_PumpEvents).
    void Refresh() {
        if (joystick_ != nullptr) {
            Update();
        }
    }

    // Before SDL goes.
    void Close();

private:
    bool Open(int device_index);
    void OpenFirst();
    bool Update();

    InputState& input_;
    SDL_GameController* controller_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;  // the gamepad's own, or a plain joystick
    SDL_JoystickID instance_ = -1;
};

}  // namespace vornu
