#pragma once

#include <cstdint>

namespace vornu {

struct Runtime;

// Executes one instruction of the current frame; returns the instruction-number
// register afterwards (999 for a block end).
int16_t StepInstruction(Runtime& runtime);

// The script thread's procedure: poll for pauses, step, forever.
void ScriptThreadProcedure(Runtime& runtime);

// Parks the script thread for the window thread, stopping what runs meanwhile.
void PausePoint(Runtime& runtime);

// The poll every waiting loop makes.
void PollPause(Runtime& runtime);

}  // namespace vornu
