#pragma once

#include <cstdint>

namespace vornu {

struct Runtime;

// 816: lets the player pick one of the choice lines written into the choice
// window, with the pointer or the previous / next key lists, and confirm it with
// the decide key list; with `cancellable` 1 the cancel key list gives up.
// Returns the line's number from 1, 0 after a cancel, -1 when there are no
// lines (or no choice window to hold them).
int32_t SelectChoice(Runtime& runtime, int32_t cancellable);

}  // namespace vornu
