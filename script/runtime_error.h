#pragma once

#include <cstdint>
#include <string_view>

#include "script/operand_slot.h"

namespace vornu {

struct Runtime;

// The single error path of the script machine: composes the message, hands it to
// the window thread and parks the script thread for good. Never returns.
[[noreturn]] void RaiseRuntimeError(Runtime& runtime, int code, std::string_view a = {},
                                    std::string_view b = {}, std::string_view c = {});

// Code 1 for the running script: its code ended before an instruction did, or a
// jump left it.
[[noreturn]] void RaiseCodeOverrun(Runtime& runtime);

// An access that runs past the end of the storage an operand is bound to; reported
// with the array codes 21 to 24 (tables that are not arrays show array number -1).
[[noreturn]] void RaiseBeyondStorage(Runtime& runtime, const BindingOrigin& origin,
                                     int64_t index);

}  // namespace vornu
