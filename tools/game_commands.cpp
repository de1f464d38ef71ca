/*
 * Registers the game build command, which hands its two folder arguments to BuildGame and turns a
 * failure into a printed message and an exit code.
 */
#include <CLI/CLI.hpp>

#include "tools/commands.h"
#include "tools/game_builder.h"
#include "tools/tool_io.h"

namespace vornu::tool {

void AddGameCommands(CLI::App& app, int& exit_code) {
    CLI::App* game = app.add_subcommand("game", "whole game directories");
    game->require_subcommand(1);
    // The callback runs during parsing, after this function has returned, so its copies of the
    // pointers keep alive the strings that the options write into.
    auto source = std::make_shared<std::string>();
    auto destination = std::make_shared<std::string>();
    CLI::App* build = game->add_subcommand("build", "a game directory from a source folder");
    build->add_option("SRC", *source, "source folder")->required();
    build->add_option("DEST", *destination, "game directory to write")->required();
    build->callback([source, destination, &exit_code] {
        std::string error;
        if (!BuildGame(*source, *destination, error)) {
            exit_code = Complain(error);
        }
    });
}

}  // namespace vornu::tool
