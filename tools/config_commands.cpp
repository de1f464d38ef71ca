/*
 * Converts the two configuration records to editable text and back. AddConfigCommands registers
 * dump and build, which share one ConfigOptions and store their result in the caller's exit_code.
 * Both commands first decide which of the two records they deal with and then leave the conversion
 * to the functions of config_text.h.
 */
#include <CLI/CLI.hpp>

#include "platform/portable/cp932.h"
#include "tools/commands.h"
#include "tools/config_text.h"
#include "tools/tool_io.h"

namespace vornu::tool {

namespace {

// The "-" default serves dump, where the output is optional; build requires a file name.
struct ConfigOptions {
    std::string input;
    std::string output = "-";
};

// Which record a file holds, by its name: "system.ini" or "SYSTEM.DAT".
bool IsSettingsFile(const std::string& path) {
    // Compares without regard to ASCII case and tests only the start of the name, so
    // "SYSTEM.DAT.bak" counts too. Any other name is taken for the install configuration.
    std::string name = LowerAsciiCp932(std::filesystem::path(path).filename().string());
    return name.rfind("system.dat", 0) == 0;
}

int Dump(const ConfigOptions& options) {
    std::optional<std::vector<uint8_t>> bytes = ReadOrComplain(options.input);
    if (!bytes) {
        return 1;
    }
    std::string text =
        IsSettingsFile(options.input) ? DumpPlayerSettings(*bytes) : DumpInstallConfig(*bytes);
    return WriteOrComplain(options.output, text) ? 0 : 1;
}

int Build(const ConfigOptions& options) {
    std::optional<std::vector<uint8_t>> text = ReadOrComplain(options.input);
    if (!text) {
        return 1;
    }
    // A view into text, which must stay alive until the record is built.
    std::string_view view(reinterpret_cast<const char*>(text->data()), text->size());
    std::string error;
    // The heading that DumpPlayerSettings writes decides first, so a dump can be built under
    // another file name. The output name helps when the heading was removed.
    bool settings =
        view.find("# SYSTEM.DAT") != std::string_view::npos || IsSettingsFile(options.output);
    std::optional<std::vector<uint8_t>> bytes =
        settings ? BuildPlayerSettings(view, error) : BuildInstallConfig(view, error);
    if (!bytes) {
        return Complain(options.input + ": " + error);
    }
    return WriteOrComplain(options.output, *bytes) ? 0 : 1;
}

}  // namespace

void AddConfigCommands(CLI::App& app, int& exit_code) {
    CLI::App* config = app.add_subcommand("config", "system.ini and SYSTEM.DAT as readable text");
    config->require_subcommand(1);
    // Held by both callbacks, because they run after this function has returned.
    auto options = std::make_shared<ConfigOptions>();

    CLI::App* dump = config->add_subcommand("dump", "a record to text");
    dump->add_option("FILE", options->input, "system.ini or SYSTEM.DAT")->required();
    dump->add_option("TEXT", options->output, "text to write (default: stdout)");
    dump->callback([options, &exit_code] { exit_code = Dump(*options); });

    CLI::App* build = config->add_subcommand("build", "text to a record");
    build->add_option("TEXT", options->input, "text made by dump")->required();
    build->add_option("FILE", options->output, "record to write")->required();
    build->callback([options, &exit_code] { exit_code = Build(*options); });
}

}  // namespace vornu::tool
