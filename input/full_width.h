#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vornu {

// 506: digits, Latin letters, '+', '-' and the space become their double-byte
// forms; double-byte characters and every other byte stay. The result keeps to
// `max_bytes` without cutting a character in two, and a lead byte that ends the
// text stays alone.
std::string ToFullWidth(std::string_view text, size_t max_bytes);

}  // namespace vornu
