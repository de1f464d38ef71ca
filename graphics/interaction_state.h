#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vornu {

struct ScreenRect {
    int32_t left = -1;
    int32_t top = -1;
    int32_t right = -1;
    int32_t bottom = -1;
};

// A rectangle of the screen that runs a script when it is clicked.
struct ClickRegion {
    std::string script_name;  // CP932, at most 200 bytes; empty = inactive
    ScreenRect rect{0, 0, 0, 0};
    int32_t pressed_image = -1;
};

inline constexpr size_t kClickRegionCount = 10;

// Choices, on-screen buttons, the menu script, hide-mode dragging and click
// regions: global for the whole run.
struct InteractionState {
    int32_t choice_window = -1;
    int32_t highlight_image = -1;
    int32_t choice_count = 0;
    ScreenRect menu_button;
    int32_t menu_button_image = -1;
    ScreenRect skip_button;
    int32_t skip_button_image = -1;
    std::string menu_script_name;  // empty: key list 2 enters hide mode
    int16_t drag_range_x = 0;
    int16_t drag_range_y = 0;
    std::array<ClickRegion, kClickRegionCount> regions{};
};

}  // namespace vornu
