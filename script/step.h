#pragma once

#include <cstdint>

#include "script/fast_path.h"
#include "shell/runtime.h"

namespace vornu {

// Executes one instruction of the current frame; returns the instruction-number
// register afterwards (999 for a block end).
int16_t StepInstruction(Runtime& runtime);

// Parks the script thread for the window thread, stopping what runs meanwhile.
void PausePoint(Runtime& runtime);

// The poll every waiting loop makes.
void PollPause(Runtime& runtime);

// The script thread's loop: poll for a pause, execute the next instruction, for
// as long as `stop(position)` is false (forever on the script thread). Runs of
// fast instructions keep the position in a register; every other instruction
// goes through StepInstruction.
template <typename Stop>
void RunInstructions(Runtime& runtime, Stop stop) {
    ScriptMachine& machine = runtime.machine;
    ScriptThreadControl& thread = runtime.script_thread;
    for (;;) {
        if (thread.state() == kScriptPauseRequested) {
            PausePoint(runtime);
        }
        if (stop(machine.current->position)) {
            return;
        }
        OperandCursor cursor = MakeCursor(machine);
        for (;;) {
            size_t start = cursor.position;
            if (start + 2 > cursor.size) {
                break;
            }
            int16_t number = LoadI16(cursor.code + start);
            cursor.position = start + 2;
            // The instruction-number register is left to StepInstruction: only runtime
            // errors show it, and no fast instruction raises one.
            if (!fast_path::Run(machine, number, cursor)) {
                cursor.position = start;
                break;
            }
            if (thread.state() == kScriptPauseRequested || stop(cursor.position)) {
                break;
            }
        }
        machine.current->position = static_cast<uint32_t>(cursor.position);
        if (thread.state() == kScriptPauseRequested || stop(machine.current->position)) {
            continue;
        }
        StepInstruction(runtime);
    }
}

// The script thread's procedure.
void ScriptThreadProcedure(Runtime& runtime);

}  // namespace vornu
