#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/formats/script_entry.h"

namespace vornu {

struct AssemblyError {
    int line = 0;
    std::string message;
};

struct AssemblyResult {
    bool ok = false;
    ScriptEntry entry;
    std::vector<AssemblyError> errors;

    // "name:line: message" lines, for the terminal.
    std::string ErrorReport(std::string_view source_name) const;
};

// Assembles the script assembly language (docs/script-assembly.md) into a script
// entry. Source text is UTF-8; inline texts are stored as CP932.
AssemblyResult Assemble(std::string_view source);

}  // namespace vornu
