#pragma once

#include <filesystem>

namespace vornu {

struct Runtime;

// The runtime from start-up to shutdown on the given runtime object, whose
// platform and game directory are set. Returns the process exit code.
int RunGame(Runtime& runtime);

}  // namespace vornu
