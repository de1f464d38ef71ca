#pragma once

#include <cstdint>
#include <string>

namespace vornu {

// All zero when there is no display.
struct DesktopInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth_bits = 0;  // bytes per pixel × 8: a 24-bit X screen counts as 32
};

class Desktop {
public:
    virtual ~Desktop() = default;
    virtual DesktopInfo Info() = 0;
    // For the run only; nothing restores it at exit, the platform does.
    virtual void DisableScreenSaver() = 0;
};

struct MainWindowSpec {
    std::string title;  // CP932
    int32_t width = 0;
    int32_t height = 0;
    bool fullscreen = false;
};

class MainWindow {
public:
    virtual ~MainWindow() = default;
    virtual bool Create(const MainWindowSpec& spec) = 0;
    virtual void Destroy() = 0;
    // Any thread: puts the pointer over game-screen pixel (x, y), through the
    // window's scaling. The InputState reads the new position at once.
    virtual void WarpMouse(int32_t x, int32_t y) = 0;
    // Window thread: shows or hides the pointer while it is over the window.
    virtual void ShowCursor(bool show) = 0;
};

}  // namespace vornu
