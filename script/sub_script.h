#pragma once

#include <string_view>

namespace vornu {

struct Runtime;

// Runs the named script as a callee of the current frame until it has returned
// to it: the menu script and the click regions run this way inside the wait
// that started them. A script that drops its callers has taken over and runs on
// for good.
void RunSubScript(Runtime& runtime, std::string_view name);

}  // namespace vornu
