/*
 * Shows submitted frames in an SDL window and converts mouse positions between the window and the
 * game screen. Submit fills mailbox_ and posts a wake-up; ShowLatest swaps the frame into shown_,
 * Upload copies it to the texture and Redraw draws that. Placement supplies the picture's
 * rectangle to both drawing and mouse conversion, so the two agree. SetUp makes the renderer and
 * texture once a window is set, and Release gives them back. mailbox_mutex_ guards only mailbox_
 * and pending_; the rest is used without a lock.
 */
#include "platform/sdl/sdl_screen.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/input_state.h"

namespace vornu {

namespace {

// When the renderer cannot be queried the answer is no, which makes SetUp choose the four-byte
// conversion.
bool RendererHasFormat(SDL_Renderer* renderer, uint32_t format) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        return false;
    }
    for (uint32_t i = 0; i < info.num_texture_formats; ++i) {
        if (info.texture_formats[i] == format) {
            return true;
        }
    }
    return false;
}

// Mesa draws OpenGL on the processor when there is no graphics hardware (a
// virtual X server, a remote desktop). There its every frame costs more than
// SDL's own software renderer, which copies the frame straight to the window.
bool DrawsOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Comparing six characters also takes in SDL's "opengles" and "opengles2" renderers.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    // Asked for at run time, so the program needs no link to an OpenGL library. Without the
    // function or a name, the renderer is kept.
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = get_string != nullptr ? get_string(kGlRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const char* text = reinterpret_cast<const char*>(name);
    return std::strstr(text, "llvmpipe") != nullptr || std::strstr(text, "softpipe") != nullptr ||
           std::strstr(text, "Software Rasterizer") != nullptr;
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    // A renderer the player chose through SDL's own setting stays.
    if (renderer != nullptr && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr &&
        DrawsOnTheProcessor(renderer)) {
        // SDL allows a window one renderer at a time, so the first must go before the second is
        // made.
        SDL_DestroyRenderer(renderer);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

}  // namespace

bool SdlScreen::SetUp(const ScreenSpec& spec) {
    if (window_ == nullptr || spec.width < 1 || spec.height < 1) {
        return false;
    }
    // The back buffer's own layout: 5-6-5, blue-green-red bytes, or those with a
    // fourth unused byte. Nothing else is ever asked for.
    uint32_t format = SDL_PIXELFORMAT_UNKNOWN;
    if (spec.bytes_per_pixel == 2 && spec.red_mask == 0xF800 && spec.green_mask == 0x07E0 &&
        spec.blue_mask == 0x001F) {
        format = SDL_PIXELFORMAT_RGB565;
    } else if ((spec.bytes_per_pixel == 3 || spec.bytes_per_pixel == 4) &&
               spec.red_mask == 0xFF0000 && spec.green_mask == 0x00FF00 &&
               spec.blue_mask == 0x0000FF) {
        // SDL names the three-byte format by byte order in memory and the four-byte one by the
        // packed value; on a little-endian machine both begin blue, green, red.
        format = spec.bytes_per_pixel == 3 ? SDL_PIXELFORMAT_BGR24 : SDL_PIXELFORMAT_RGB888;
    }
    if (format == SDL_PIXELFORMAT_UNKNOWN) {
        std::fprintf(stderr, "vornu: no texture for %d-byte pixels with these masks\n",
                     spec.bytes_per_pixel);
        return false;
    }
    // Placement and the mouse conversions use this size later.
    spec_ = spec;
    renderer_ = CreateRenderer(window_);
    if (renderer_ == nullptr) {
        std::fprintf(stderr, "vornu: %s\n", SDL_GetError());
        return false;
    }
    convert_24_bit_ = false;
    // Without native 24-bit textures the texture gets four bytes per pixel, and convert_24_bit_
    // tells Upload to widen each frame to match.
    if (format == SDL_PIXELFORMAT_BGR24 && !RendererHasFormat(renderer_, format)) {
        format = SDL_PIXELFORMAT_RGB888;
        convert_24_bit_ = true;
    }
    texture_ =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, spec.width, spec.height);
    if (texture_ == nullptr) {
        std::fprintf(stderr, "vornu: %s\n", SDL_GetError());
        // Gives the renderer back too, so the other methods see that nothing is set up.
        Release();
        return false;
    }
    SDL_SetTextureScaleMode(texture_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_ShowWindow(window_);
    // A black picture until the first frame arrives.
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlScreen::Release() {
    // The texture goes first, because destroying a renderer also frees its textures. Clearing the
    // pointers allows a repeated call.
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
}

void SdlScreen::Submit(const Surface& frame) {
    bool wake = false;
    {
        std::lock_guard lock(mailbox_mutex_);
        // A frame of the same byte count is copied into the buffer already there, without a new
        // allocation. Width, height and pitch are then not copied, so equal byte counts must mean
        // equal dimensions.
        if (mailbox_.pixels.size() != frame.pixels.size()) {
            mailbox_ = frame;
        } else {
            std::memcpy(mailbox_.pixels.data(), frame.pixels.data(), frame.pixels.size());
        }
        // Three frames submitted before the window thread looks post one message: only the first
        // finds pending_ false. The post waits until the lock is released, so that the woken
        // thread need not wait for it.
        wake = !pending_;
        pending_ = true;
    }
    // One wake-up per frame in the mailbox: the newest frame wins.
    if (wake) {
        window_thread_.Post(WindowMessage{MSG_FRAME_READY});
    }
}

void SdlScreen::ShowLatest() {
    {
        std::lock_guard lock(mailbox_mutex_);
        if (!pending_) {
            return;
        }
        // Swapping moves no pixels, which keeps the lock short, and hands the old buffer to Submit
        // for reuse. The upload then runs outside the lock and does not hold up Submit.
        std::swap(shown_, mailbox_);
        pending_ = false;
    }
    Upload(shown_);
    Redraw();
}

void SdlScreen::Upload(const Surface& frame) {
    if (texture_ == nullptr || frame.empty()) {
        return;
    }
    if (!convert_24_bit_) {
        SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), static_cast<int>(frame.pitch));
        return;
    }
    // Blue, green, red bytes to the same in four.
    size_t pitch = static_cast<size_t>(frame.width) * 4;
    converted_.resize(pitch * static_cast<size_t>(frame.height));
    for (int32_t y = 0; y < frame.height; ++y) {
        const uint8_t* source = frame.Row(y);
        uint8_t* target = converted_.data() + static_cast<size_t>(y) * pitch;
        for (int32_t x = 0; x < frame.width; ++x) {
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
            target[3] = 0xFF;
            source += 3;
            target += 4;
        }
    }
    SDL_UpdateTexture(texture_, nullptr, converted_.data(), static_cast<int>(pitch));
}

// Worked out afresh on each call, so it follows the window's size and smooth_. Without a renderer
// or its size the rectangle is empty, which WindowToScreen recognises by its width.
LayoutRect SdlScreen::Placement() const {
    int output_width = 0;
    int output_height = 0;
    if (renderer_ == nullptr ||
        SDL_GetRendererOutputSize(renderer_, &output_width, &output_height) != 0) {
        return LayoutRect{};
    }
    return FitGameScreen(spec_.width, spec_.height, output_width, output_height, smooth_);
}

void SdlScreen::Redraw() {
    if (renderer_ == nullptr) {
        return;
    }
    // Blackens the area around the picture; after a present the back buffer's content cannot be
    // relied on, so everything is drawn again.
    SDL_RenderClear(renderer_);
    if (texture_ != nullptr) {
        LayoutRect placed = Placement();
        SDL_Rect target{placed.x, placed.y, placed.width, placed.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}

bool SdlScreen::OutputScale(int& window_width, int& window_height, int& output_width,
                            int& output_height) const {
    if (renderer_ == nullptr || window_ == nullptr) {
        return false;
    }
    // Sizes below 1 are refused because the callers divide by them.
    SDL_GetWindowSize(window_, &window_width, &window_height);
    return SDL_GetRendererOutputSize(renderer_, &output_width, &output_height) == 0 &&
           window_width >= 1 && window_height >= 1 && output_width >= 1 && output_height >= 1;
}

void SdlScreen::WindowToScreen(int32_t window_x, int32_t window_y, int32_t& x, int32_t& y) const {
    // Set first, so that each early return leaves the pointer marked as away.
    x = kPointerAway;
    y = kPointerAway;
    // Window coordinates and the renderer's pixels differ on high-density screens.
    int window_width = 0;
    int window_height = 0;
    int output_width = 0;
    int output_height = 0;
    if (!OutputScale(window_width, window_height, output_width, output_height)) {
        return;
    }
    // Multiplied in 64 bits before dividing, so large coordinates do not overflow. At 400 in a
    // window 800 wide with an output of 1600 pixels, the result is 800.
    int32_t output_x =
        static_cast<int32_t>(static_cast<int64_t>(window_x) * output_width / window_width);
    int32_t output_y =
        static_cast<int32_t>(static_cast<int64_t>(window_y) * output_height / window_height);
    int32_t game_x = 0;
    int32_t game_y = 0;
    LayoutRect placed = Placement();
    if (placed.width < 1) {
        return;
    }
    AreaToGameScreen(placed, spec_.width, spec_.height, output_x, output_y, game_x, game_y);
    x = game_x;
    y = game_y;
}

// The way back from WindowToScreen: game screen to output pixels, then to window coordinates.
void SdlScreen::WarpMouse(int32_t x, int32_t y) {
    int window_width = 0;
    int window_height = 0;
    int output_width = 0;
    int output_height = 0;
    if (!OutputScale(window_width, window_height, output_width, output_height)) {
        return;
    }
    int32_t output_x = 0;
    int32_t output_y = 0;
    if (!GameScreenToArea(Placement(), spec_.width, spec_.height, x, y, output_x, output_y)) {
        return;
    }
    // Output pixel 800 of 1600 becomes 400 in a window 800 wide. The clamp keeps the narrowing to
    // int within range.
    auto to_window = [](int32_t value, int output, int window) {
        int64_t scaled = static_cast<int64_t>(value) * window / output;
        return static_cast<int>(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
    };
    SDL_WarpMouseInWindow(window_, to_window(output_x, output_width, window_width),
                          to_window(output_y, output_height, window_height));
}

void SdlScreen::SetWindowScale(int32_t factor) {
    if (window_ == nullptr || spec_.fullscreen || spec_.width < 1) {
        return;
    }
    int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect usable{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        return;
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;  // no window manager to draw a frame
    }
    // SDL's window size leaves out the frame, so the borders come off the usable area first: 1920
    // pixels with 8 on either side leave 1904.
    int32_t chosen = CappedWindowFactor(factor, spec_.width, spec_.height, usable.w - left - right,
                                        usable.h - top - bottom);
    // A factor of 2 makes a 640 by 480 game 1280 by 960.
    SDL_SetWindowSize(window_, spec_.width * chosen, spec_.height * chosen);
    // Growing from where it stood could push the window off the desktop.
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    Redraw();
}

void SdlScreen::ToggleSmooth() {
    smooth_ = !smooth_;
    if (texture_ != nullptr) {
        // Changes the filter on the existing texture, so no new upload is needed; without a
        // texture, SetUp applies smooth_ later. Placement depends on smooth_ too, so the redraw
        // may also move or resize the picture.
        SDL_SetTextureScaleMode(texture_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    Redraw();
}

}  // namespace vornu
