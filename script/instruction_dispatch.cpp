/*
 * Builds the table that maps an instruction number straight to its handler. Numbers from the
 * instruction table, except the block end, first get a placeholder that raises error 20, and the
 * handler groups then overwrite theirs. A number that neither step fills stays null.
 */
#include "script/formats/instruction_table.h"
#include "script/instruction_handlers.h"
#include "script/runtime_error.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

void NotBuiltYet(Runtime& runtime) {
    RaiseRuntimeError(runtime, 20, std::to_string(runtime.machine.instruction_number));
}

HandlerTable BuildHandlers() {
    HandlerTable table{};
    for (const InstructionInfo& info : InstructionTable()) {
        if (info.number != kBlockEnd) {
            table[static_cast<size_t>(info.number)] = &NotBuiltYet;
        }
    }
    const std::span<const HandlerEntry> groups[] = {
        ArithmeticHandlers(), ControlFlowHandlers(), ScriptCallHandlers(), DataFileHandlers(),
        SystemHandlers(),     TimerHandlers(),       ImageHandlers(),      PictureHandlers(),
        ScreenHandlers(),     GraphicListHandlers(), EffectHandlers(),     InputHandlers(),
        MessageHandlers(),    ClickWaitHandlers(),   SaveHandlers(),
    };
    // Has to run after the placeholders are set, or they would replace real handlers. If two
    // groups list one number, the later group wins.
    for (std::span<const HandlerEntry> group : groups) {
        for (const HandlerEntry& entry : group) {
            table[static_cast<size_t>(entry.number)] = entry.handler;
        }
    }
    return table;
}

}  // namespace

const HandlerTable& Handlers() {
    // Built on the first call and shared by later ones.
    static const HandlerTable table = BuildHandlers();
    return table;
}

}  // namespace vornu
