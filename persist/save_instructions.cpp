#include "script/instruction_handlers.h"

namespace vornu {

// 134 and 135: saving and loading a slot.
std::span<const HandlerEntry> SaveHandlers() {
    return {};
}

}  // namespace vornu
