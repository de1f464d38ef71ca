#pragma once

#include <optional>

namespace vornu {

struct Runtime;

// The steps of start-up before the window exists. Each returns nullopt to go
// on, or the process exit code after it has shown its message.

std::optional<int> ReadInstallConfig(Runtime& runtime);
std::optional<int> ReadPlayerSettings(Runtime& runtime);
void LoadArchiveIndexes(Runtime& runtime);
std::optional<int> LoadStartScript(Runtime& runtime);
std::optional<int> DecideDisplayMode(Runtime& runtime);

// Frees the global variables and arrays (at the end, or when start-up gives up).
void FreeScriptGlobals(Runtime& runtime);

}  // namespace vornu
