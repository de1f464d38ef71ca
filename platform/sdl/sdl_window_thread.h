#pragma once

#include <SDL.h>

#include "platform/input_state.h"
#include "platform/sdl/keyboard_tracker.h"
#include "platform/sdl/sdl_joystick.h"
#include "platform/window_thread.h"

namespace vornu {

class SdlScreen;

// The window thread's queue on SDL's event loop. Messages from other threads
// travel as user events; keyboard, mouse, joystick and focus events bring the
// InputState up to date and then come out as messages, so that the window
// procedure sees every change of what is held. SDL says nothing when the player
// starts moving or sizing the window, so the moving flag stays clear; while a
// window manager drags the window by its frame, the pointer is off the drawing
// area and reads as away, which keeps its clicks from the game all the same.
class SdlWindowThread : public WindowThread {
public:
    SdlWindowThread(bool video, InputState& input);

    void Post(WindowMessage message) override;
    WindowMessage Wait() override;
    void PumpInput() override;

    void set_screen(SdlScreen* screen) { screen_ = screen; }

    // Any thread: the pointer to game-screen pixel (x, y). The InputState has the
    // new position at once; the window thread moves the pointer.
    void RequestWarp(int32_t x, int32_t y);

    // Before SDL goes.
    void CloseJoystick() { joystick_.Close(); }

private:
    bool Translate(const SDL_Event& event, WindowMessage& message);
    void UpdateMouse(int32_t window_x, int32_t window_y);
    void OnDisplayKey(const SDL_Keysym& key);

    bool video_ = false;
    InputState& input_;
    KeyboardTracker keyboard_{input_};
    SdlJoystick joystick_{input_};
    SdlScreen* screen_ = nullptr;
    uint32_t event_type_ = SDL_USEREVENT;
};

}  // namespace vornu
