#include "graphics/ruby_layout.h"

namespace vornu {

namespace {

// The 32-bit result the script's arithmetic would give.
int32_t Wrap(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace

RubyPlacement PlaceRuby(int32_t cursor_x, int32_t cursor_y, int32_t base_count, int32_t ruby_count,
                        int32_t font_size, int32_t ruby_line_height) {
    // 64 bits: a font size near the 32-bit limits must not overflow on the way.
    int64_t base_width = int64_t{base_count} * font_size;
    int64_t ruby_height = ruby_line_height;
    int64_t count = ruby_count;
    int64_t pitch = 0;
    int64_t offset = 0;
    if (base_width >= count * (ruby_height - 1)) {
        pitch = base_width / count;
        offset = pitch - ruby_height + 1;
    } else {
        pitch = ruby_height - 1;
        offset = base_width - count * pitch;
    }
    // C++ division truncates towards zero, as the placement wants.
    return RubyPlacement{Wrap(cursor_x - base_width + offset / 2), Wrap(cursor_y - ruby_height),
                         Wrap(pitch)};
}

}  // namespace vornu
