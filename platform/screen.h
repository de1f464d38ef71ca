#pragma once

#include <cstdint>

#include "graphics/formats/surface.h"

namespace vornu {

// How the runtime's frames look: the game screen's size and the back buffer's
// pixel format (2, 3 or 4 bytes per pixel, little-endian, with these masks).
struct ScreenSpec {
    int32_t width = 0;
    int32_t height = 0;
    int bytes_per_pixel = 4;
    uint32_t red_mask = 0;
    uint32_t green_mask = 0;
    uint32_t blue_mask = 0;
    bool fullscreen = false;
};

// The game screen in the main window. Frames travel through a mailbox: the
// script thread submits, the window thread shows the newest one.
class Screen {
public:
    virtual ~Screen() = default;
    // Window thread, once the main window exists. False when the frames cannot be shown.
    virtual bool SetUp(const ScreenSpec& spec) = 0;
    // Any thread: copies the frame into the mailbox and wakes the window thread
    // (MSG_FRAME_READY); a newer frame replaces one not yet shown.
    virtual void Submit(const Surface& frame) = 0;
    // Window thread: shows the newest submitted frame, if there is one.
    virtual void ShowLatest() = 0;
    // Window thread: draws the last frame again (after exposure or a size change).
    virtual void Redraw() = 0;
};

}  // namespace vornu
