#pragma once

#include <cstdint>

namespace vornu {

// Where the ruby characters over the last base characters go.
struct RubyPlacement {
    int32_t first_x = 0;  // of the first ruby character's cell
    int32_t y = 0;
    int32_t pitch = 0;  // from one ruby character to the next
};

// `base_count` two-byte characters of `font_size` end at the cursor; `ruby_count`
// (at least 1) characters spread over them in the ruby line above. When the base
// is wide enough for every ruby character at the ruby line's height less one,
// each gets an equal share of the base and sits in the middle of it; otherwise
// they stand that far apart, centred over the base.
RubyPlacement PlaceRuby(int32_t cursor_x, int32_t cursor_y, int32_t base_count, int32_t ruby_count,
                        int32_t font_size, int32_t ruby_line_height);

}  // namespace vornu
