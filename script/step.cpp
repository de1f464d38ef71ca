/*
 * Executes script code one instruction at a time and gives the script thread its pause point.
 * StepInstruction reads a number, moves the position past it and calls the handler from the table;
 * PollPause parks the thread when a pause was requested.
 */
#include "script/step.h"

#include <vector>

#include "script/code_stream.h"
#include "script/formats/instruction_table.h"
#include "script/instruction_handlers.h"
#include "script/runtime_error.h"
#include "shell/runtime.h"

namespace vornu {

int16_t StepInstruction(Runtime& runtime) {
    ScriptMachine& machine = runtime.machine;
    ScriptFrame& frame = *machine.current;
    size_t position = frame.position;
    if (position + 2 > frame.code.size()) {
        RaiseCodeOverrun(runtime);
    }
    const uint8_t* p = frame.code.data() + position;
    int16_t number = static_cast<int16_t>(p[0] | (p[1] << 8));
    // Moved on before the handler runs, since a handler such as GotoFile sets the position itself.
    // It may also free the code, so frame and p must not be used after the call.
    frame.position = static_cast<uint32_t>(position + 2);
    machine.instruction_number = number;
    if (number == kBlockEnd) {
        return kBlockEnd;
    }
    static const HandlerTable& handlers = Handlers();
    // The unsigned cast makes -1 compare as 65535 instead of passing as a small number.
    InstructionHandler handler = static_cast<uint16_t>(number) < handlers.size()
                                     ? handlers[static_cast<size_t>(number)]
                                     : nullptr;
    if (handler == nullptr) {
        RaiseRuntimeError(runtime, 20, std::to_string(number));
    }
    handler(runtime);
    return machine.instruction_number;
}

void ScriptThreadProcedure(Runtime& runtime) {
    RunInstructions(runtime, [](size_t) { return false; });
}

void PausePoint(Runtime& runtime) {
    // The playing sounds stop here before the timers and start again after them,
    // once the subsystems that own them exist.
    Clock& clock = runtime.clock();
    // Remembers which timers were running: if 0 and 2 run and 1 is stopped, only 0 and 2 resume
    // afterwards.
    std::vector<size_t> frozen;
    for (size_t i = 0; i < runtime.timers.size(); ++i) {
        Stopwatch& timer = runtime.timers[i];
        if (!timer.stopped) {
            timer.Stop(clock);
            frozen.push_back(i);
        }
    }
    runtime.script_thread.Park();
    for (size_t i : frozen) {
        runtime.timers[i].Resume(clock);
    }
}

void PollPause(Runtime& runtime) {
    if (runtime.script_thread.state() == kScriptPauseRequested) {
        PausePoint(runtime);
    }
}

}  // namespace vornu
