#pragma once

#include <string>
#include <string_view>

namespace vornu {

// The message template of a runtime error code in CP932, with %s for each
// argument; empty for codes that do not exist.
std::string RuntimeErrorTemplate(int code);

// Formats the code's template with its arguments, cut to 199 bytes.
std::string FormatRuntimeErrorMessage(int code, std::string_view a, std::string_view b,
                                      std::string_view c);

// The whole text the error dialog shows, cut to 199 bytes: the script's name, the
// instruction number and the message; code 99 shows its message alone.
std::string ComposeRuntimeErrorText(int code, std::string_view script_name, int16_t instruction,
                                    std::string_view a, std::string_view b, std::string_view c);

inline constexpr size_t kRuntimeErrorTextMax = 199;

}  // namespace vornu
