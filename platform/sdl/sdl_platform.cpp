#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/portable/cp932.h"
#include "platform/sdl/sdl_message_boxes.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/sdl_window_thread.h"

namespace vornu {

namespace {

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
    SdlMainWindow(bool video, SdlMessageBoxes& boxes, SdlWindowThread& thread, SdlScreen& screen)
        : video_(video), boxes_(boxes), thread_(thread), screen_(screen) {}
    ~SdlMainWindow() override { Destroy(); }

    bool Create(const MainWindowSpec& spec) override {
        if (!video_ || spec.width < 1 || spec.height < 1) {
            return false;
        }
        std::string title = Cp932ToUtf8Lossy(spec.title);
        // Shown once the screen is set up: the renderer may have to make the window
        // anew for its OpenGL, and the player should see only the second one.
        uint32_t flags = SDL_WINDOW_HIDDEN;
        SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, spec.width, spec.height};
        if (spec.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            // Already as large as the desktop: without a window manager to make it
            // fullscreen, the window would stay at the game's size.
            SDL_Rect desktop{};
            if (SDL_GetDisplayBounds(0, &desktop) == 0) {
                place = desktop;
            }
        }
        window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h, flags);
        if (window_ == nullptr) {
            std::fprintf(stderr, "vornu: %s\n", SDL_GetError());
            return false;
        }
        boxes_.set_parent(window_);
        screen_.set_window(window_);
        thread_.set_screen(&screen_);
        return true;
    }

    void WarpMouse(int32_t x, int32_t y) override { thread_.RequestWarp(x, y); }

    void ShowCursor(bool show) override {
        if (video_) {
            SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        }
    }

    void Destroy() override {
        if (window_ != nullptr) {
            boxes_.set_parent(nullptr);
            thread_.set_screen(nullptr);
            screen_.Release();
            screen_.set_window(nullptr);
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
    }

private:
    bool video_ = false;
    SdlMessageBoxes& boxes_;
    SdlWindowThread& thread_;
    SdlScreen& screen_;
    SDL_Window* window_ = nullptr;
};

bool InitialiseSdl() {
    // The game asks before it ends; a terminal's Ctrl+C should still just end it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The software renderer's frames go to the window as they are, not through
    // another renderer of SDL's.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return false;
    }
    // Without a display SDL falls back on a driver that shows nothing: a game that
    // runs unseen helps nobody, the message that no window can be made does. Only
    // when asked for by name is such a driver used.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool shows_nothing =
        driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 ||
                              SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "evdev") == 0);
    if (shows_nothing && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_Quit();
        return false;
    }
    // The joystick is read in the background too, so that it is right the moment
    // the window comes back to the front. Without joystick support the game simply
    // has no joystick; pads already attached announce themselves as added.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "vornu: no joystick: %s\n", SDL_GetError());
    }
    return true;
}

}  // namespace

struct SdlBackend {
    SdlBackend()
        : video(InitialiseSdl()),
          window(video, input),
          message_boxes(video),
          desktop(video),
          screen(window),
          main_window(video, message_boxes, window, screen) {}
    ~SdlBackend() {
        main_window.Destroy();
        window.CloseJoystick();
        SDL_Quit();
    }

    bool video;
    SteadyClock clock;
    InputState input;
    SdlWindowThread window;
    SdlMessageBoxes message_boxes;
    SdlDesktop desktop;
    SdlScreen screen;
    SdlMainWindow main_window;
    Platform platform{clock, window, message_boxes, desktop, main_window, screen, input};
};

SdlPlatform::SdlPlatform() : backend_(std::make_unique<SdlBackend>()) {}
SdlPlatform::~SdlPlatform() = default;

Platform& SdlPlatform::platform() {
    return backend_->platform;
}

}  // namespace vornu
