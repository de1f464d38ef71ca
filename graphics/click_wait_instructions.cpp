#include "script/instruction_handlers.h"

namespace vornu {

// Click waits, choices, on-screen buttons, click regions and the menu script.
std::span<const HandlerEntry> ClickWaitHandlers() {
    return {};
}

}  // namespace vornu
