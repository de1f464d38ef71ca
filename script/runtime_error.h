#pragma once

#include <cstdint>
#include <string_view>

namespace vornu {

struct Runtime;

// The single error path of the script machine: composes the message, hands it to
// the window thread and parks the script thread for good. Never returns.
[[noreturn]] void RaiseRuntimeError(Runtime& runtime, int code, std::string_view a = {},
                                    std::string_view b = {}, std::string_view c = {});

// Code 1 for the running script: its code ended before an instruction did, or a
// jump left it.
[[noreturn]] void RaiseCodeOverrun(Runtime& runtime);

}  // namespace vornu
