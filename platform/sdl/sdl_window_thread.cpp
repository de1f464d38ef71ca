/*
 * Turns SDL events into window messages and keeps the InputState in step with them. Post wraps
 * another thread's message in a user event; Wait takes events one at a time and hands each to
 * Translate, which either fills in a message or swallows the event, so that Wait goes on to the
 * next. PumpInput is a second way in: it reads the present state of the devices and takes nothing
 * off the queue. Pointer positions pass through the screen, once one is set, to become game-screen
 * pixels.
 */
#include "platform/sdl/sdl_window_thread.h"

#include "platform/sdl/key_codes.h"
#include "platform/sdl/sdl_screen.h"

namespace vornu {

namespace {

// Moves the pointer on the window thread; never leaves this file.
constexpr uint32_t kWarpMessage = 0x8F01;

// The virtual key for an SDL mouse button, or 0 for a button beyond these five.
int VirtualKeyForButton(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return VK_LBUTTON;
        case SDL_BUTTON_RIGHT:
            return VK_RBUTTON;
        case SDL_BUTTON_MIDDLE:
            return VK_MBUTTON;
        case SDL_BUTTON_X1:
            return VK_XBUTTON1;
        case SDL_BUTTON_X2:
            return VK_XBUTTON2;
        default:
            return 0;
    }
}

bool NumLock(uint16_t mod) {
    return (mod & KMOD_NUM) != 0;
}

// The player's display keys: Alt+1 to Alt+4 scale the window, Alt+S switches
// between sharp and smooth scaling. The games never use Alt with these keys.
bool IsDisplayKey(const SDL_Keysym& key) {
    uint16_t mod = key.mod;
    // Either Alt key will do, but Ctrl, Shift or the GUI key held with it rules the display key
    // out: Alt+Shift+S is not one.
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
        // The digit scancodes run in order from SDL_SCANCODE_1, and IsDisplayKey lets no digit but
        // 1 to 4 through, so Alt+3 gives 1 + 2 = 3.
        screen_->SetWindowScale(1 + (key.scancode - SDL_SCANCODE_1));
    }
}

SdlWindowThread::SdlWindowThread(bool video, InputState& input) : video_(video), input_(input) {
    // Events reach us in batches: a press and its release may arrive together,
    // between two of the game's polls (at most about 10 ms apart).
    input_.set_tap_memory_ms(40);
    if (video_) {
        // A number of its own lets Translate tell posted messages from other events, whose data1
        // it must not take for a WindowMessage.
        event_type_ = SDL_RegisterEvents(1);
    }
}

// SDL copies the event but just carries the pointer in it, so the message travels on the heap. A
// successful push hands it to the queue, and Translate frees it.
void SdlWindowThread::Post(WindowMessage message) {
    SDL_Event event{};
    event.type = event_type_;
    event.user.data1 = new WindowMessage(std::move(message));
    // Anything but 1 means the event was filtered out or did not get into the queue. Translate
    // will never see it then, so the message is freed here and dropped.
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

// Pumping updates SDL's own state while the events stay queued, so Wait still delivers their
// messages later.
void SdlWindowThread::PumpInput() {
    SDL_PumpEvents();
    int count = 0;
    const uint8_t* keys = SDL_GetKeyboardState(&count);
    keyboard_.Reconcile(keys, count, NumLock(SDL_GetModState()));
    int x = 0;
    int y = 0;
    uint32_t buttons = SDL_GetMouseState(&x, &y);
    input_.SetKey(VK_LBUTTON, buttons & SDL_BUTTON_LMASK);
    input_.SetKey(VK_RBUTTON, buttons & SDL_BUTTON_RMASK);
    input_.SetKey(VK_MBUTTON, buttons & SDL_BUTTON_MMASK);
    input_.SetKey(VK_XBUTTON1, buttons & SDL_BUTTON_X1MASK);
    input_.SetKey(VK_XBUTTON2, buttons & SDL_BUTTON_X2MASK);
    // Without mouse focus the coordinates do not show a pointer over the window, so it reads as
    // away.
    if (SDL_GetMouseFocus() != nullptr) {
        UpdateMouse(x, y);
    } else {
        input_.set_mouse(kPointerAway, kPointerAway);
    }
    joystick_.Refresh();
}

void SdlWindowThread::RequestWarp(int32_t x, int32_t y) {
    // Set before the message is posted, so that a caller reading the position straight afterwards
    // gets the target and not the old place.
    input_.set_mouse(x, y);
    Post(WindowMessage{kWarpMessage, x, y});
}

// Without a screen there is nothing to convert by, and the last position stands.
void SdlWindowThread::UpdateMouse(int32_t window_x, int32_t window_y) {
    if (screen_ == nullptr) {
        return;
    }
    int32_t x = kPointerAway;
    int32_t y = kPointerAway;
    screen_->WindowToScreen(window_x, window_y, x, y);
    input_.set_mouse(x, y);
}

bool SdlWindowThread::Translate(const SDL_Event& event, WindowMessage& message) {
    if (event.type == event_type_) {
        auto* posted = static_cast<WindowMessage*>(event.user.data1);
        message = std::move(*posted);
        delete posted;
        // A warp is carried out here, on the window thread, and never comes out of Wait.
        if (message.id == kWarpMessage) {
            if (screen_ != nullptr) {
                screen_->WarpMouse(static_cast<int32_t>(message.wparam),
                                   static_cast<int32_t>(message.lparam));
            }
            return false;
        }
        return true;
    }
    if (joystick_.HandleEvent(event)) {
        message = WindowMessage{MSG_JOYSTICK};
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
                case SDL_WINDOWEVENT_FOCUS_GAINED: {
                    // Keys may have gone up while another window had them.
                    int count = 0;
                    const uint8_t* keys = SDL_GetKeyboardState(&count);
                    keyboard_.Reconcile(keys, count, NumLock(SDL_GetModState()));
                    input_.set_focused(true);
                    message = WindowMessage{MSG_ACTIVATE, 1};
                    return true;
                }
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input_.set_focused(false);
                    message = WindowMessage{MSG_ACTIVATE, 0};
                    return true;
                case SDL_WINDOWEVENT_LEAVE:
                    // Without this the last position inside the window would stand until the next
                    // motion.
                    input_.set_mouse(kPointerAway, kPointerAway);
                    message = WindowMessage{MSG_MOUSE_MOVE};
                    return true;
                default:
                    return false;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keysym& keysym = event.key.keysym;
            if (event.type == SDL_KEYDOWN && IsDisplayKey(keysym)) {
                // The runtime's own: the game never sees them.
                if (event.key.repeat == 0) {
                    // Just the first press counts, or a held Alt+S would switch back and forth
                    // with every repeat.
                    OnDisplayKey(keysym);
                }
                return false;
            }
            // A repeat says nothing new about the key, and one still queued from
            // before a release would mark it down again: a held F1 would then
            // write a screenshot for every repeat.
            int key = 0;
            if (event.type == SDL_KEYUP) {
                key = keyboard_.Release(keysym.scancode);
            } else if (event.key.repeat == 0) {
                key = keyboard_.Press(keysym.scancode, NumLock(keysym.mod));
            } else {
                // A repeat looks the key up for its message alone and leaves the tracker as it is.
                key = VirtualKeyForScancode(keysym.scancode, NumLock(keysym.mod));
            }
            message = WindowMessage{event.type == SDL_KEYDOWN ? MSG_KEY_DOWN : MSG_KEY_UP, key,
                                    static_cast<int64_t>(keysym.mod)};
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int key = VirtualKeyForButton(event.button.button);
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // The position goes in before the button, so that a click is paired with the place
            // where it happened.
            UpdateMouse(event.button.x, event.button.y);
            input_.SetKey(key, down);
            message = WindowMessage{down ? MSG_MOUSE_BUTTON_DOWN : MSG_MOUSE_BUTTON_UP, key, 0};
            return true;
        }
        case SDL_MOUSEMOTION:
            UpdateMouse(event.motion.x, event.motion.y);
            message = WindowMessage{MSG_MOUSE_MOVE};
            return true;
        default:
            return false;
    }
}

}  // namespace vornu
