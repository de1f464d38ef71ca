#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "script/formats/script_entry.h"

namespace vornu {

struct Runtime;
struct ScriptFrame;

enum class ScriptLoadFailure { kNone, kNotInIndex, kDataFileUnopenable, kDamaged };

struct ScriptLoadResult {
    ScriptLoadFailure failure = ScriptLoadFailure::kNone;
    std::string problem;
    ScriptEntry entry;
};

// Looks the name up in the scenario index and reads its entry, touching no frame.
ScriptLoadResult ReadScript(Runtime& runtime, std::string_view name);

// Runtime error 1 for a failed read: the name followed by ".BIN" for a missing or
// damaged entry, "SCENARIO.SNR" for a data file that cannot be opened.
[[noreturn]] void RaiseScriptLoadFailure(Runtime& runtime, std::string_view name,
                                         const ScriptLoadResult& result);

// Gives the frame the entry's code and fresh local storage, position at the start.
void InstallScript(ScriptFrame& frame, ScriptEntry&& entry);

// Local numeric variable 0 receives the count, local numeric array 0 the values
// and zeros up to its tenth element. A script that lacks them gets what fits.
void PassArguments(ScriptFrame& frame, std::span<const int32_t> values);

// Makes a frame running `entry` the callee of the current frame, with the values
// passed to it, and makes it current.
void PushCalleeFrame(Runtime& runtime, std::string_view name, uint8_t depth, ScriptEntry&& entry,
                     std::span<const int32_t> values);

// Pushes the named script as a callee of the current frame, with no arguments,
// and makes it current (the message-window features run scripts this way).
void PushScriptFile(Runtime& runtime, std::string_view name);

}  // namespace vornu
