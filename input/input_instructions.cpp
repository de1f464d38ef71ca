#include "script/instruction_handlers.h"

namespace vornu {

// Group 5: key lists, the mouse, the grid selection, rectangle lists and utilities.
std::span<const HandlerEntry> InputHandlers() {
    return {};
}

}  // namespace vornu
