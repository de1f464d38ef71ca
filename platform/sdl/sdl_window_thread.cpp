#include "platform/sdl/sdl_window_thread.h"

#include "platform/sdl/key_codes.h"
#include "platform/sdl/sdl_screen.h"

namespace vornu {

namespace {

int VirtualKeyForButton(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 4;
        default:
            return 0;
    }
}

// The player's display keys: Alt+1 to Alt+4 scale the window, Alt+S switches
// between sharp and smooth scaling. The games never use Alt with these keys.
bool IsDisplayKey(const SDL_Keysym& key) {
    uint16_t mod = key.mod;
    if ((mod & KMOD_ALT) == 0 || (mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_GUI)) != 0) {
        return false;
    }
    switch (key.scancode) {
        case SDL_SCANCODE_1:
        case SDL_SCANCODE_2:
        case SDL_SCANCODE_3:
        case SDL_SCANCODE_4:
        case SDL_SCANCODE_S:
            return true;
        default:
            return false;
    }
}

}  // namespace

void SdlWindowThread::OnDisplayKey(const SDL_Keysym& key) {
    if (screen_ == nullptr) {
        return;
    }
    if (key.scancode == SDL_SCANCODE_S) {
        screen_->ToggleSmooth();
    } else {
        screen_->SetWindowScale(1 + (key.scancode - SDL_SCANCODE_1));
    }
}

SdlWindowThread::SdlWindowThread(bool video, InputState& input) : video_(video), input_(input) {
    if (video_) {
        event_type_ = SDL_RegisterEvents(1);
    }
}

void SdlWindowThread::Post(WindowMessage message) {
    SDL_Event event{};
    event.type = event_type_;
    event.user.data1 = new WindowMessage(std::move(message));
    if (SDL_PushEvent(&event) != 1) {
        delete static_cast<WindowMessage*>(event.user.data1);
    }
}

WindowMessage SdlWindowThread::Wait() {
    for (;;) {
        SDL_Event event{};
        if (SDL_WaitEvent(&event) != 1) {
            continue;
        }
        WindowMessage message;
        if (Translate(event, message)) {
            return message;
        }
    }
}

void SdlWindowThread::PumpInput() {
    SDL_PumpEvents();
    int count = 0;
    const uint8_t* keys = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        int key = VirtualKeyForScancode(static_cast<SDL_Scancode>(scancode));
        if (key != 0 && !keys[scancode]) {
            input_.SetKey(key, false);
        }
    }
    for (int scancode = 0; scancode < count; ++scancode) {
        int key = VirtualKeyForScancode(static_cast<SDL_Scancode>(scancode));
        if (key != 0 && keys[scancode]) {
            input_.SetKey(key, true);
        }
    }
    int x = 0;
    int y = 0;
    uint32_t buttons = SDL_GetMouseState(&x, &y);
    input_.SetKey(1, buttons & SDL_BUTTON_LMASK);
    input_.SetKey(2, buttons & SDL_BUTTON_RMASK);
    input_.SetKey(4, buttons & SDL_BUTTON_MMASK);
    UpdateMouse(x, y);
}

void SdlWindowThread::UpdateMouse(int32_t window_x, int32_t window_y) {
    if (screen_ == nullptr) {
        return;
    }
    int32_t x = -1;
    int32_t y = -1;
    screen_->WindowToScreen(window_x, window_y, x, y);
    input_.set_mouse(x, y);
}

bool SdlWindowThread::Translate(const SDL_Event& event, WindowMessage& message) {
    if (event.type == event_type_) {
        auto* posted = static_cast<WindowMessage*>(event.user.data1);
        message = std::move(*posted);
        delete posted;
        return true;
    }
    switch (event.type) {
        case SDL_QUIT:
            message = WindowMessage{MSG_CLOSE_REQUESTED};
            return true;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    message = WindowMessage{MSG_PAINT};
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                    message = WindowMessage{MSG_MINIMIZED};
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                    message = WindowMessage{MSG_RESTORED};
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input_.set_focused(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                    return false;
                case SDL_WINDOWEVENT_LEAVE:
                    input_.set_mouse(-1, -1);
                    return false;
                default:
                    return false;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.type == SDL_KEYDOWN && IsDisplayKey(event.key.keysym)) {
                // The runtime's own: the game never sees them.
                if (event.key.repeat == 0) {
                    OnDisplayKey(event.key.keysym);
                }
                return false;
            }
            int key = VirtualKeyForScancode(event.key.keysym.scancode);
            // A repeat says nothing new about the key, and one still queued from
            // before a release would mark it down again: a held F1 would then
            // write a screenshot for every repeat.
            if (event.key.repeat == 0) {
                input_.SetKey(key, event.type == SDL_KEYDOWN);
            }
            message = WindowMessage{event.type == SDL_KEYDOWN ? MSG_KEY_DOWN : MSG_KEY_UP, key,
                                    static_cast<int64_t>(event.key.keysym.mod)};
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            input_.SetKey(VirtualKeyForButton(event.button.button),
                          event.type == SDL_MOUSEBUTTONDOWN);
            UpdateMouse(event.button.x, event.button.y);
            return false;
        case SDL_MOUSEMOTION:
            UpdateMouse(event.motion.x, event.motion.y);
            return false;
        default:
            return false;
    }
}

}  // namespace vornu
