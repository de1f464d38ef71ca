#pragma once

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/input_state.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "platform/window_thread.h"

namespace vornu {

// The services the runtime gets from its platform backend (platform/sdl for the
// real program, platform/headless for tests).
struct Platform {
    Clock& clock;
    WindowThread& window;
    MessageBoxes& message_boxes;
    Desktop& desktop;
    MainWindow& main_window;
    Screen& screen;
    InputState& input;
};

}  // namespace vornu
