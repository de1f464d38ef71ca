/*
 * Adds the update command, which builds an update file from a manifest or lists what such a file
 * holds. The callback of the chosen subcommand passes the shared options to Build or List and
 * stores the result as the exit code.
 */
#include <CLI/CLI.hpp>

#include "tools/commands.h"
#include "tools/tool_io.h"
#include "tools/update_manifest.h"

namespace vornu::tool {

namespace {

struct UpdateOptions {
    std::string input;
    std::string output;
};

int Build(const UpdateOptions& options) {
    std::optional<std::vector<uint8_t>> manifest = ReadOrComplain(options.input);
    if (!manifest) {
        return 1;
    }
    std::string error;
    // The manifest's own folder is passed as the base directory: work/list.txt gives work, and a
    // bare list.txt gives an empty path.
    std::optional<std::vector<uint8_t>> update = BuildUpdateFromManifest(
        std::string_view(reinterpret_cast<const char*>(manifest->data()), manifest->size()),
        std::filesystem::path(options.input).parent_path(), error);
    if (!update) {
        return Complain(options.input + ": " + error);
    }
    return WriteOrComplain(options.output, *update) ? 0 : 1;
}

int List(const UpdateOptions& options) {
    std::optional<std::vector<uint8_t>> bytes = ReadOrComplain(options.input);
    if (!bytes) {
        return 1;
    }
    std::string error;
    std::string text = ListUpdateFile(*bytes, error);
    // The listing is printed before error is examined, so whatever text ListUpdateFile returned
    // for a damaged file is still shown. The damage is then reported on stderr with exit code 1.
    if (!WriteOrComplain("-", text)) {
        return 1;
    }
    return error.empty() ? 0 : Complain(options.input + ": damaged: " + error);
}

}  // namespace

void AddUpdateCommands(CLI::App& app, int& exit_code) {
    CLI::App* update = app.add_subcommand("update", "update files (update.dat) for the updater");
    update->require_subcommand(1);
    // Shared with both callbacks, which run after this function returns; list leaves output empty.
    auto options = std::make_shared<UpdateOptions>();

    CLI::App* build = update->add_subcommand("build", "a manifest to an update file");
    build->add_option("MANIFEST", options->input, "manifest text (docs/updater.md)")->required();
    build->add_option("OUT", options->output, "update file to write")->required();
    build->callback([options, &exit_code] { exit_code = Build(*options); });

    CLI::App* list = update->add_subcommand("list", "what an update file holds");
    list->add_option("UPDATE_DAT", options->input, "update file")->required();
    list->callback([options, &exit_code] { exit_code = List(*options); });
}

}  // namespace vornu::tool
