#include <CLI/CLI.hpp>

#include "script/formats/script_entry.h"
#include "tools/assembler.h"
#include "tools/commands.h"
#include "tools/disassembler.h"
#include "tools/tool_io.h"

namespace vornu::tool {

namespace {

struct ScriptOptions {
    std::string input;
    std::string output = "-";
};

int AssembleFile(const ScriptOptions& options) {
    std::optional<std::vector<uint8_t>> source = ReadOrComplain(options.input);
    if (!source) {
        return 1;
    }
    AssemblyResult result = Assemble(std::string(source->begin(), source->end()));
    if (!result.ok) {
        std::fputs(result.ErrorReport(options.input).c_str(), stderr);
        return 1;
    }
    return WriteOrComplain(options.output, SerializeScriptEntry(result.entry)) ? 0 : 1;
}

int DisassembleFile(const ScriptOptions& options) {
    std::optional<std::vector<uint8_t>> bytes = ReadOrComplain(options.input);
    if (!bytes) {
        return 1;
    }
    ScriptEntryResult entry = ParseScriptEntry(*bytes);
    if (!entry.ok) {
        return Complain(options.input + ": not a script entry: " + entry.problem);
    }
    return WriteOrComplain(options.output, Disassemble(entry.entry)) ? 0 : 1;
}

}  // namespace

void AddScriptCommands(CLI::App& app, int& exit_code) {
    CLI::App* script = app.add_subcommand("script", "assemble and disassemble scripts");
    script->require_subcommand(1);
    auto options = std::make_shared<ScriptOptions>();

    CLI::App* assemble = script->add_subcommand("asm", "assembly text to a script entry");
    assemble->add_option("SOURCE", options->input, "assembly source (.vsa)")->required();
    assemble->add_option("ENTRY", options->output, "entry file to write (default: stdout)");
    assemble->callback([options, &exit_code] { exit_code = AssembleFile(*options); });

    CLI::App* disassemble = script->add_subcommand("disasm", "a script entry to assembly text");
    disassemble->add_option("ENTRY", options->input, "script entry (.bin)")->required();
    disassemble->add_option("SOURCE", options->output, "assembly to write (default: stdout)");
    disassemble->callback([options, &exit_code] { exit_code = DisassembleFile(*options); });
}

}  // namespace vornu::tool
