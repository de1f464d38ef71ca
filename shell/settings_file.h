#pragma once

#include <cstddef>

namespace vornu {

struct Runtime;

// Instruction 136: "SYSTEM.DAT" is written whole from the current values,
// KeyList table included. Replaced through a temporary file, so a crash never
// leaves a half-written settings file. Returns false when it cannot be written.
bool WriteWholeSettings(Runtime& runtime);

// The start-up question and the settings dialog rewrite the fields from offset
// 1085 up to `end_offset` in place; nothing happens when the file cannot be opened.
bool WritePartialSettings(Runtime& runtime, size_t end_offset);

// End offsets of the two partial writes.
inline constexpr size_t kStartupSettingsEnd = 1094;

}  // namespace vornu
