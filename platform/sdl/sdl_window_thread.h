#pragma once

#include <SDL.h>

#include "platform/input_state.h"
#include "platform/window_thread.h"

namespace vornu {

class SdlScreen;

// The window thread's queue on SDL's event loop. Messages from other threads
// travel as user events; keyboard, mouse and focus events keep the InputState
// up to date on their way through.
class SdlWindowThread : public WindowThread {
public:
    SdlWindowThread(bool video, InputState& input);

    void Post(WindowMessage message) override;
    WindowMessage Wait() override;
    void PumpInput() override;

    void set_screen(SdlScreen* screen) { screen_ = screen; }

private:
    bool Translate(const SDL_Event& event, WindowMessage& message);
    void UpdateMouse(int32_t window_x, int32_t window_y);
    void OnDisplayKey(const SDL_Keysym& key);

    bool video_ = false;
    InputState& input_;
    SdlScreen* screen_ = nullptr;
    uint32_t event_type_ = SDL_USEREVENT;
};

}  // namespace vornu
