#include "platform/sdl/sdl_screen.h"

#include <cstdio>
#include <cstring>

namespace vornu {

namespace {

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

}  // namespace

bool SdlScreen::SetUp(const ScreenSpec& spec) {
    if (window_ == nullptr || spec.width < 1 || spec.height < 1) {
        return false;
    }
    spec_ = spec;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
        std::fprintf(stderr, "vornu: %s\n", SDL_GetError());
        return false;
    }
    SDL_RenderSetLogicalSize(renderer_, spec.width, spec.height);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    // The back buffer's own layout: 5-6-5, blue-green-red bytes, or those with a
    // fourth unused byte.
    uint32_t format = spec.bytes_per_pixel == 2   ? SDL_PIXELFORMAT_RGB565
                      : spec.bytes_per_pixel == 3 ? SDL_PIXELFORMAT_BGR24
                                                  : SDL_PIXELFORMAT_RGB888;
    if (spec.bytes_per_pixel == 3 && !RendererHasFormat(renderer_, format)) {
        format = SDL_PIXELFORMAT_RGB888;
        convert_24_bit_ = true;
    }
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, spec.width,
                                 spec.height);
    if (texture_ == nullptr) {
        std::fprintf(stderr, "vornu: %s\n", SDL_GetError());
        Release();
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlScreen::Release() {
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
        if (mailbox_.pixels.size() != frame.pixels.size()) {
            mailbox_ = frame;
        } else {
            std::memcpy(mailbox_.pixels.data(), frame.pixels.data(), frame.pixels.size());
        }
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

void SdlScreen::Redraw() {
    if (renderer_ == nullptr) {
        return;
    }
    SDL_RenderClear(renderer_);
    if (texture_ != nullptr) {
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

void SdlScreen::WindowToScreen(int32_t window_x, int32_t window_y, int32_t& x, int32_t& y) const {
    x = -1;
    y = -1;
    if (renderer_ == nullptr) {
        return;
    }
    float logical_x = 0;
    float logical_y = 0;
    SDL_RenderWindowToLogical(renderer_, window_x, window_y, &logical_x, &logical_y);
    int32_t px = static_cast<int32_t>(logical_x);
    int32_t py = static_cast<int32_t>(logical_y);
    if (logical_x >= 0 && logical_y >= 0 && px < spec_.width && py < spec_.height) {
        x = px;
        y = py;
    }
}

}  // namespace vornu
