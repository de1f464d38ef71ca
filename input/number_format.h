#pragma once

#include <cstdint>
#include <string>

namespace vornu {

// 514: the value in decimal. Width 0 gives the plain form; otherwise it is
// right-aligned in `width` characters, padded with spaces or with zeros (after
// the sign). A negative width aligns left, padding with spaces, as the C
// library's formatting does. The text is cut to `max_bytes`.
std::string FormatNumber(int32_t value, int32_t width, bool spaces, size_t max_bytes);

}  // namespace vornu
