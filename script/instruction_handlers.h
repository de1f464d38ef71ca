#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vornu {

struct Runtime;

// Handlers take no arguments beyond the runtime and return nothing: they read
// their fields from the stream and write results through operand bindings.
using InstructionHandler = void (*)(Runtime&);

struct HandlerEntry {
    int16_t number;
    InstructionHandler handler;
};

// Each group's handlers, listed by the file that implements them.
std::span<const HandlerEntry> ArithmeticHandlers();
std::span<const HandlerEntry> ControlFlowHandlers();
std::span<const HandlerEntry> ScriptCallHandlers();
std::span<const HandlerEntry> DataFileHandlers();
std::span<const HandlerEntry> SystemHandlers();
std::span<const HandlerEntry> TimerHandlers();
std::span<const HandlerEntry> ImageHandlers();
std::span<const HandlerEntry> PictureHandlers();
std::span<const HandlerEntry> ScreenHandlers();
std::span<const HandlerEntry> GraphicListHandlers();
std::span<const HandlerEntry> EffectHandlers();
std::span<const HandlerEntry> InputHandlers();
std::span<const HandlerEntry> MessageHandlers();
std::span<const HandlerEntry> ClickWaitHandlers();
std::span<const HandlerEntry> SaveHandlers();

using HandlerTable = std::array<InstructionHandler, 1000>;

// Every number of the instruction table has a handler here; instructions whose
// subsystem is not built yet raise runtime error 20 like undefined numbers do.
const HandlerTable& Handlers();

}  // namespace vornu
