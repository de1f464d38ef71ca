#include "input/number_format.h"

#include <algorithm>
#include <cstdio>

namespace vornu {

std::string FormatNumber(int32_t value, int32_t width, bool spaces, size_t max_bytes) {
    // A number takes at most 11 characters, so past max_bytes + 11 a wider field
    // only adds padding that the cut takes away again.
    int32_t limit = static_cast<int32_t>(std::min<size_t>(max_bytes, 1000)) + 11;
    int32_t clamped = std::clamp(width, -limit, limit);
    char buffer[2048];
    int length = std::snprintf(buffer, sizeof buffer, spaces ? "%*d" : "%0*d",
                               static_cast<int>(clamped), static_cast<int>(value));
    if (length < 0) {
        return {};
    }
    std::string text(buffer, std::min<size_t>(static_cast<size_t>(length), sizeof buffer - 1));
    if (text.size() > max_bytes) {
        text.resize(max_bytes);
    }
    return text;
}

}  // namespace vornu
