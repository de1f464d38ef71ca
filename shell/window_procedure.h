#pragma once

#include <cstdint>

#include "platform/window_thread.h"

namespace vornu {

struct Runtime;

// Answers one message on the window thread; the result goes back to a sender.
int64_t WindowProcedure(Runtime& runtime, const WindowMessage& message);

}  // namespace vornu
