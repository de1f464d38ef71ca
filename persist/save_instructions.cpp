/*
 * Connects script instructions 134 and 135 to SaveGame and LoadGame; each handler decodes operand
 * 1 before Num reads it as the slot number.
 */
#include "persist/save_game.h"
#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"

namespace vornu {

namespace {

void Save(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    SaveGame(runtime, Num(runtime, 1));
}

void Load(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    LoadGame(runtime, Num(runtime, 1));
}

constexpr HandlerEntry kHandlers[] = {
    {134, &Save},
    {135, &Load},
};

}  // namespace

// 134 and 135: saving and loading a slot.
std::span<const HandlerEntry> SaveHandlers() {
    return kHandlers;
}

}  // namespace vornu
