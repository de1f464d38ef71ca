/*
 * Adds the script command, which assembles source text into a script entry, disassembles an entry
 * back into text, and prints the instruction table as Markdown. The two converters share one
 * options object, filled during parsing and read by the callback of the chosen subcommand. They
 * write only when the whole input has been converted, and pass their result back through the
 * caller's exit code.
 */
#include <CLI/CLI.hpp>

#include "script/formats/instruction_table.h"
#include "script/formats/script_entry.h"
#include "tools/assembler.h"
#include "tools/commands.h"
#include "tools/disassembler.h"
#include "tools/tool_io.h"

namespace vornu::tool {

namespace {

struct ScriptOptions {
    std::string input;
    // Stays in force when the optional output argument is left out; WriteOrComplain takes it as
    // standard output.
    std::string output = "-";
};

int AssembleFile(const ScriptOptions& options) {
    std::optional<std::vector<uint8_t>> source = ReadOrComplain(options.input);
    if (!source) {
        return 1;
    }
    AssemblyResult result = Assemble(std::string(source->begin(), source->end()));
    if (!result.ok) {
        // The report is given the input name itself and goes to stderr as it is, without the
        // prefix that Complain would add.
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
    // Parsing comes first so that a file of another kind is refused with the parser's reason
    // before Disassemble sees it.
    ScriptEntryResult entry = ParseScriptEntry(*bytes);
    if (!entry.ok) {
        return Complain(options.input + ": not a script entry: " + entry.problem);
    }
    return WriteOrComplain(options.output, Disassemble(entry.entry)) ? 0 : 1;
}

}  // namespace

// The rows come straight from InstructionTable, in its order, so a change to that table shows up
// here without further work. The legend in the heading is fixed text and has to be kept in step
// with the layout notation by hand.
std::string InstructionReference() {
    std::string text =
        "# Instructions\n\n"
        "Every instruction the script machine knows, as `vornu-tool script instructions`\n"
        "prints it. Operands: `N` a number, `S` a text, `A` any operand; `>` marks an\n"
        "operand the instruction writes; `@` a jump offset; `#` the count of the\n"
        "repeated operand (`N*`, `S*`) that follows, which the assembler fills in;\n"
        "`text` and `ruby` are described in script-assembly.md.\n\n"
        "| number | mnemonic | operands |\n|---|---|---|\n";
    for (const InstructionInfo& info : InstructionTable()) {
        std::string layout(info.layout);
        // An instruction without operands gets a dash in place of empty backquotes: number 7,
        // mnemonic foo and an empty layout give "| 7 | `foo` | — |".
        text += "| " + std::to_string(info.number) + " | `" + std::string(info.mnemonic) + "` | " +
                (layout.empty() ? std::string("—") : "`" + layout + "`") + " |\n";
    }
    return text;
}

void AddScriptCommands(CLI::App& app, int& exit_code) {
    CLI::App* script = app.add_subcommand("script", "assemble and disassemble scripts");
    script->require_subcommand(1);
    // Both callbacks hold a copy of this pointer, as they run after this function has returned.
    auto options = std::make_shared<ScriptOptions>();

    CLI::App* assemble = script->add_subcommand("asm", "assembly text to a script entry");
    assemble->add_option("SOURCE", options->input, "assembly source (.vsa)")->required();
    assemble->add_option("ENTRY", options->output, "entry file to write (default: stdout)");
    assemble->callback([options, &exit_code] { exit_code = AssembleFile(*options); });

    CLI::App* disassemble = script->add_subcommand("disasm", "a script entry to assembly text");
    disassemble->add_option("ENTRY", options->input, "script entry (.bin)")->required();
    disassemble->add_option("SOURCE", options->output, "assembly to write (default: stdout)");
    disassemble->callback([options, &exit_code] { exit_code = DisassembleFile(*options); });

    CLI::App* instructions =
        script->add_subcommand("instructions", "print the table of every instruction");
    // Takes no options and always prints to standard output, so only the exit code is captured.
    instructions->callback(
        [&exit_code] { exit_code = WriteOrComplain("-", InstructionReference()) ? 0 : 1; });
}

}  // namespace vornu::tool
