#pragma once

#include <SDL.h>

#include <mutex>
#include <vector>

#include "platform/portable/screen_layout.h"
#include "platform/screen.h"
#include "platform/window_thread.h"

namespace vornu {

// The game screen on an SDL_Renderer: a streaming texture in the back buffer's
// own format (or 32-bit, converted on upload, where the renderer has no 24-bit
// texture), drawn centred in the window with black bars. The player picks the
// window's scale and sharp or smooth scaling; fullscreen fills the desktop.
class SdlScreen : public Screen {
public:
    explicit SdlScreen(WindowThread& window_thread) : window_thread_(window_thread) {}
    ~SdlScreen() override { Release(); }

    void set_window(SDL_Window* window) { window_ = window; }

    bool SetUp(const ScreenSpec& spec) override;
    void Submit(const Surface& frame) override;
    void ShowLatest() override;
    void Redraw() override;

    // Window thread: the renderer goes before its window does.
    void Release();

    // Window coordinates to game-screen pixels, also beyond the game screen's edges
    // (over the black bars); (kPointerAway, kPointerAway) before there is a screen.
    void WindowToScreen(int32_t window_x, int32_t window_y, int32_t& x, int32_t& y) const;

    // Window thread: the pointer over game-screen pixel (x, y).
    void WarpMouse(int32_t x, int32_t y);

    // Window thread, the player's display keys. A windowed game's window becomes
    // `factor` game screens large, as far as the desktop has room; fullscreen keeps
    // its size.
    void SetWindowScale(int32_t factor);
    void ToggleSmooth();

private:
    void Upload(const Surface& frame);
    LayoutRect Placement() const;
    bool OutputScale(int& window_width, int& window_height, int& output_width,
                     int& output_height) const;

    WindowThread& window_thread_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    ScreenSpec spec_;
    bool convert_24_bit_ = false;
    bool smooth_ = false;
    std::vector<uint8_t> converted_;

    std::mutex mailbox_mutex_;
    Surface mailbox_;
    bool pending_ = false;
    Surface shown_;
};

}  // namespace vornu
