#pragma once

#include <cstdint>

#include "graphics/formats/pixel_format.h"
#include "graphics/formats/surface.h"

namespace vornu {

struct Runtime;

// The display model every drawing works in: the game screen's size, the pixel
// format of this run, and the back buffer each frame is composed on.
struct Display {
    PixelFormat format;
    Surface back_buffer;
    int32_t width = 0;
    int32_t height = 0;
    bool ready = false;
};

// Start-up: the pixel format for this run's depth, a black back buffer and the
// screen in the main window. Shows its message and returns false on failure.
bool SetUpDisplay(Runtime& runtime);

// Hands the back buffer to the window thread to be shown.
void PresentFrame(Runtime& runtime);

}  // namespace vornu
