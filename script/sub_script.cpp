#include "script/sub_script.h"

#include <string>

#include "script/frame_chain.h"
#include "script/script_loader.h"
#include "script/step.h"

namespace vornu {

void RunSubScript(Runtime& runtime, std::string_view name) {
    // The name may live in state the script changes.
    const std::string script_name(name);
    ScriptMachine& machine = runtime.machine;
    ScriptFrame* noted = machine.current;
    int16_t waiting_instruction = machine.instruction_number;
    PushScriptFile(runtime, script_name);
    bool taken_over = false;
    RunInstructions(runtime, [&](size_t) {
        if (taken_over) {
            return false;
        }
        if (machine.current == noted) {
            return true;
        }
        // Checked after every instruction, so the noted frame is known to be gone
        // before anything could be allocated where it was.
        taken_over = !IsOnFrameChain(runtime, noted);
        return false;
    });
    machine.instruction_number = waiting_instruction;
}

}  // namespace vornu
