#pragma once

#include <SDL.h>

#include <mutex>
#include <vector>

#include "platform/screen.h"
#include "platform/window_thread.h"

namespace vornu {

// The game screen on an SDL_Renderer: a streaming texture in the back buffer's
// own format (or 32-bit, converted on upload, where the renderer has no 24-bit
// texture), drawn letterboxed at the largest whole-number scale that fits.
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

    // Window coordinates to game-screen pixels; (-1, -1) outside the game screen.
    void WindowToScreen(int32_t window_x, int32_t window_y, int32_t& x, int32_t& y) const;

private:
    void Upload(const Surface& frame);

    WindowThread& window_thread_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    ScreenSpec spec_;
    bool convert_24_bit_ = false;
    std::vector<uint8_t> converted_;

    std::mutex mailbox_mutex_;
    Surface mailbox_;
    bool pending_ = false;
    Surface shown_;
};

}  // namespace vornu
