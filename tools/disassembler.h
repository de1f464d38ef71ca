#pragma once

#include <string>

#include "script/formats/script_entry.h"

namespace vornu {

// Turns a script entry into assembly text that assembles back to the same bytes.
// Stretches that do not decode as instructions are kept as raw bytes.
std::string Disassemble(const ScriptEntry& entry);

}  // namespace vornu
