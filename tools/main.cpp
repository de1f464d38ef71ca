// vornu-tool: archives, scripts, configuration records and whole game
// directories, for players, translators and the project's own tests.
#include <CLI/CLI.hpp>
#include <string>

#include "tools/commands.h"

int main(int argc, char** argv) {
    CLI::App app{"vornu-tool: take apart and build the files of a game"};
    app.set_version_flag("--version", std::string("vornu-tool ") + VORNU_VERSION);
    app.require_subcommand(1);
    int exit_code = 0;
    vornu::tool::AddArchiveCommands(app, exit_code);
    vornu::tool::AddScriptCommands(app, exit_code);
    vornu::tool::AddConfigCommands(app, exit_code);
    vornu::tool::AddGameCommands(app, exit_code);
    vornu::tool::AddPictureCommands(app, exit_code);
    vornu::tool::AddUpdateCommands(app, exit_code);
    CLI11_PARSE(app, argc, argv);
    return exit_code;
}
