#pragma once

#include <atomic>
#include <cstdint>

#include "graphics/text_drawing.h"

namespace vornu {

// The message text state: one for the whole run.
struct TextState {
    int32_t current_window = -1;
    int32_t cursor_x = 0;
    int32_t cursor_y = 0;
    MessageStyle style;  // font size, text colour, shadow colour, face
    RubyStyle ruby;      // ruby line height, size, colours
    int32_t line_height = 0;
    bool newline_pending = false;
    int32_t stored_827 = 0;  // kept and never used
    // Also written by the window thread (settings dialog, menu): single values
    // read without locking.
    std::atomic<int32_t> message_speed{0};  // 0 fastest … 3 slow
    std::atomic<bool> text_skip{false};
};

}  // namespace vornu
