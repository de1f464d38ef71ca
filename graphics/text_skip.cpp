/*
 * Stores one on/off value in both the text state and the menu state, keeping them in step.
 */
#include "graphics/text_skip.h"

#include "shell/runtime.h"

namespace vornu {

void SetTextSkip(Runtime& runtime, bool on) {
    runtime.text.text_skip.store(on, std::memory_order_release);
    runtime.menu.text_skip = on;
}

}  // namespace vornu
