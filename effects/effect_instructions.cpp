#include "script/instruction_handlers.h"

namespace vornu {

// Group 3: the effect setups, 398 and 399.
std::span<const HandlerEntry> EffectHandlers() {
    return {};
}

}  // namespace vornu
