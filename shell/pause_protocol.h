#pragma once

namespace vornu {

struct Runtime;

// The window thread's side of the pause protocol: bring the script thread to rest
// before touching what it owns, and let it go on afterwards.
void PauseScriptThread(Runtime& runtime);
void ResumeScriptThread(Runtime& runtime);

}  // namespace vornu
