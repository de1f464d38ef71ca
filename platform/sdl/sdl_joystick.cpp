/*
 * Reads one SDL gamepad or plain joystick and writes its position and buttons into a shared
 * InputState. Input events serve only as a cue: Update reads the whole device afresh through
 * ReadPad or ReadJoystick, and Store writes the result and tells whether it differs. Open and
 * Close keep controller_, joystick_ and instance_ in step, and a non-null joystick_ is what marks
 * a device as open.
 */
#include "platform/sdl/sdl_joystick.h"

#include <algorithm>

namespace vornu {

namespace {

constexpr int kButtonCount = 20;
constexpr int32_t kFullTilt = 1000;

// An entry's position is its bit in JoystickReading::buttons and its button number in InputState,
// so reordering the table renumbers the buttons. Its 17 entries use bits 0 to 16.
constexpr SDL_GameControllerButton kPadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_MISC1,
    SDL_CONTROLLER_BUTTON_PADDLE1,
    SDL_CONTROLLER_BUTTON_PADDLE2,
    SDL_CONTROLLER_BUTTON_PADDLE3,
    SDL_CONTROLLER_BUTTON_PADDLE4,
    SDL_CONTROLLER_BUTTON_TOUCHPAD,
};
// Store passes on only kButtonCount bits; entries beyond that would be lost.
static_assert(std::size(kPadButtons) <= kButtonCount);

struct JoystickReading {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t buttons = 0;
};

// Replaces the analogue value with full tilt, up and left being negative. When opposite directions
// are both set, down and right win because they are tested last; an axis with neither keeps its
// value.
void PushOver(JoystickReading& reading, bool up, bool down, bool left, bool right) {
    if (up) {
        reading.y = -kFullTilt;
    }
    if (down) {
        reading.y = kFullTilt;
    }
    if (left) {
        reading.x = -kFullTilt;
    }
    if (right) {
        reading.x = kFullTilt;
    }
}

JoystickReading ReadPad(SDL_GameController* pad) {
    JoystickReading reading;
    reading.x = ScaleJoystickAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    reading.y = ScaleJoystickAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    PushOver(reading, SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP),
             SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
             SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
             SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    for (size_t i = 0; i < std::size(kPadButtons); ++i) {
        if (SDL_GameControllerGetButton(pad, kPadButtons[i])) {
            reading.buttons |= 1u << i;
        }
    }
    return reading;
}

JoystickReading ReadJoystick(SDL_Joystick* joystick) {
    JoystickReading reading;
    int axes = SDL_JoystickNumAxes(joystick);
    if (axes > 0) {
        reading.x = ScaleJoystickAxis(SDL_JoystickGetAxis(joystick, 0));
    }
    if (axes > 1) {
        reading.y = ScaleJoystickAxis(SDL_JoystickGetAxis(joystick, 1));
    }
    if (SDL_JoystickNumHats(joystick) > 0) {
        uint8_t hat = SDL_JoystickGetHat(joystick, 0);
        PushOver(reading, hat & SDL_HAT_UP, hat & SDL_HAT_DOWN, hat & SDL_HAT_LEFT,
                 hat & SDL_HAT_RIGHT);
    }
    // The cap keeps the shift below 32 bits and within what Store passes on. A negative count,
    // SDL's error result, runs no loop.
    int buttons = std::min(SDL_JoystickNumButtons(joystick), kButtonCount);
    for (int i = 0; i < buttons; ++i) {
        if (SDL_JoystickGetButton(joystick, i)) {
            reading.buttons |= 1u << i;
        }
    }
    return reading;
}

// The comparison with the old axes has to come before they are overwritten. In the loop, only the
// query is skipped once a change is found; each button is still written.
bool Store(InputState& input, const JoystickReading& reading) {
    bool changed = input.joystick_x() != reading.x || input.joystick_y() != reading.y;
    input.set_joystick_axes(reading.x, reading.y);
    for (int i = 0; i < kButtonCount; ++i) {
        bool down = (reading.buttons >> i) & 1;
        changed = changed || input.JoystickButtonDown(i) != down;
        input.SetJoystickButton(i, down);
    }
    return changed;
}

}  // namespace

// Integer division drops the fraction: 16384 gives 500, and -32768 gives -1000.
int32_t ScaleJoystickAxis(int32_t raw) {
    return std::clamp(raw * kFullTilt / 32767, -kFullTilt, kFullTilt);
}

bool SdlJoystick::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        // In the added events `which` is a device index, while in the others it is an instance id,
        // which is what instance_ holds.
        case SDL_JOYDEVICEADDED:
        case SDL_CONTROLLERDEVICEADDED:
            // A gamepad announces itself both ways; the first one opens it.
            return joystick_ == nullptr && Open(event.jdevice.which);
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // A gamepad's removal is announced both ways too; after the first, instance_ no longer
            // matches and the second does nothing.
            if (joystick_ == nullptr || event.jdevice.which != instance_) {
                return false;
            }
            Close();
            OpenFirst();
            return true;
        case SDL_JOYAXISMOTION:
        case SDL_JOYHATMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            return joystick_ != nullptr && event.jaxis.which == instance_ && Update();
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEREMAPPED:
            return joystick_ != nullptr && event.caxis.which == instance_ && Update();
        default:
            return false;
    }
}

bool SdlJoystick::Open(int device_index) {
    if (SDL_IsGameController(device_index)) {
        controller_ = SDL_GameControllerOpen(device_index);
        // This handle belongs to the controller, so Close must close the controller and not the
        // joystick as well.
        joystick_ = controller_ != nullptr ? SDL_GameControllerGetJoystick(controller_) : nullptr;
    } else {
        joystick_ = SDL_JoystickOpen(device_index);
    }
    if (joystick_ == nullptr) {
        // Gives back a controller that opened without yielding a joystick. InputState is left
        // alone, as joystick_ is null.
        Close();
        return false;
    }
    instance_ = SDL_JoystickInstanceID(joystick_);
    input_.set_joystick_present(true);
    // Takes in what is already held, without waiting for the first input event.
    Update();
    return true;
}

void SdlJoystick::OpenFirst() {
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count && joystick_ == nullptr; ++i) {
        Open(i);
    }
}

// Needs an open device; the callers check joystick_ first.
bool SdlJoystick::Update() {
    return Store(input_, controller_ != nullptr ? ReadPad(controller_) : ReadJoystick(joystick_));
}

void SdlJoystick::Close() {
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
    } else if (joystick_ != nullptr) {
        SDL_JoystickClose(joystick_);
    }
    // Noted before the pointers are cleared. A second Close, such as the destructor's, finds
    // nothing open and changes nothing.
    bool was_open = joystick_ != nullptr;
    controller_ = nullptr;
    joystick_ = nullptr;
    instance_ = -1;
    if (was_open) {
        input_.set_joystick_present(false);
        // An empty reading centres the stick and lets go of buttons still held when the device
        // went.
        Store(input_, JoystickReading{});
    }
}

}  // namespace vornu
