#pragma once

#include <cstdint>

namespace vornu {

struct Runtime;

// The pause after a character the text loop has just drawn: at speed 0 none, and
// none while key list 7 is down or text skip is on; otherwise speed × 50 − 50
// milliseconds, then the screen is refreshed (without the click-wait cursor).
void PaceMessageCharacter(Runtime& runtime);

// A carriage return in a text refreshes the screen at speed 1 only, unless key
// list 7 is held or text skip is on.
void PaceMessageLineBreak(Runtime& runtime);

}  // namespace vornu
