#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/portable/cp932.h"
#include "platform/sdl/sdl_message_boxes.h"

namespace vornu {

namespace {

class SdlWindowThread : public WindowThread {
public:
    explicit SdlWindowThread(bool video) : video_(video) {
        if (video_) {
            event_type_ = SDL_RegisterEvents(1);
        }
    }

    void Post(WindowMessage message) override {
        SDL_Event event{};
        event.type = event_type_;
        event.user.data1 = new WindowMessage(std::move(message));
        if (SDL_PushEvent(&event) != 1) {
            delete static_cast<WindowMessage*>(event.user.data1);
        }
    }

    WindowMessage Wait() override {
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

    bool Peek(WindowMessage& message) override {
        SDL_Event event{};
        while (SDL_PollEvent(&event) == 1) {
            if (Translate(event, message)) {
                return true;
            }
        }
        return false;
    }

    void set_main_window_id(uint32_t id) { main_window_id_ = id; }

private:
    bool Translate(const SDL_Event& event, WindowMessage& message) {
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
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    message = WindowMessage{MSG_PAINT};
                    return true;
                }
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    message = WindowMessage{MSG_MINIMIZED};
                    return true;
                }
                if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                    message = WindowMessage{MSG_RESTORED};
                    return true;
                }
                return false;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                message = WindowMessage{event.type == SDL_KEYDOWN ? MSG_KEY_DOWN : MSG_KEY_UP,
                                        event.key.keysym.scancode};
                return true;
            default:
                return false;
        }
    }

    bool video_ = false;
    uint32_t event_type_ = SDL_USEREVENT;
    uint32_t main_window_id_ = 0;
};

class SdlDesktop : public Desktop {
public:
    explicit SdlDesktop(bool video) : video_(video) {}

    DesktopInfo Info() override {
        DesktopInfo info;
        SDL_DisplayMode mode{};
        if (video_ && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            info.width = mode.w;
            info.height = mode.h;
            info.depth_bits = SDL_BYTESPERPIXEL(mode.format) * 8;
        }
        return info;
    }

    void DisableScreenSaver() override {
        if (video_) {
            SDL_DisableScreenSaver();
        }
    }

private:
    bool video_ = false;
};

class SdlMainWindow : public MainWindow {
public:
    SdlMainWindow(bool video, SdlMessageBoxes& boxes, SdlWindowThread& thread)
        : video_(video), boxes_(boxes), thread_(thread) {}
    ~SdlMainWindow() override { Destroy(); }

    bool Create(const MainWindowSpec& spec) override {
        if (!video_ || spec.width < 1 || spec.height < 1) {
            return false;
        }
        std::string title = Cp932ToUtf8Lossy(spec.title);
        uint32_t flags = SDL_WINDOW_SHOWN;
        if (spec.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   spec.width, spec.height, flags);
        if (window_ == nullptr) {
            std::fprintf(stderr, "vornu: %s\n", SDL_GetError());
            return false;
        }
        boxes_.set_parent(window_);
        thread_.set_main_window_id(SDL_GetWindowID(window_));
        return true;
    }

    void Destroy() override {
        if (window_ != nullptr) {
            boxes_.set_parent(nullptr);
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
    }

private:
    bool video_ = false;
    SdlMessageBoxes& boxes_;
    SdlWindowThread& thread_;
    SDL_Window* window_ = nullptr;
};

bool InitialiseSdl() {
    // The game asks before it ends; a terminal's Ctrl+C should still just end it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

}  // namespace

struct SdlBackend {
    SdlBackend()
        : video(InitialiseSdl()),
          window(video),
          message_boxes(video),
          desktop(video),
          main_window(video, message_boxes, window) {}
    ~SdlBackend() {
        main_window.Destroy();
        SDL_Quit();
    }

    bool video;
    SteadyClock clock;
    SdlWindowThread window;
    SdlMessageBoxes message_boxes;
    SdlDesktop desktop;
    SdlMainWindow main_window;
    Platform platform{clock, window, message_boxes, desktop, main_window};
};

SdlPlatform::SdlPlatform() : backend_(std::make_unique<SdlBackend>()) {}
SdlPlatform::~SdlPlatform() = default;

Platform& SdlPlatform::platform() { return backend_->platform; }

}  // namespace vornu
