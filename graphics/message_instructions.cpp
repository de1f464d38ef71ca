#include "script/instruction_handlers.h"

namespace vornu {

// Message windows and text: groups 8 and 9 apart from the click waits and choices.
std::span<const HandlerEntry> MessageHandlers() {
    return {};
}

}  // namespace vornu
