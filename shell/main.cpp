// vornu: runs the game in the given directory (the current one by default).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/single_instance.h"
#include "shell/runtime.h"
#include "shell/vornu_main.h"

int main(int argc, char** argv) {
    CLI::App app{"vornu: plays the game whose files are in GAME_DIR"};
    std::string game_directory = ".";
    app.add_option("GAME_DIR", game_directory, "the game's directory (default: the current one)");
    app.set_version_flag("--version", std::string("vornu ") + VORNU_VERSION);
    CLI11_PARSE(app, argc, argv);

    // A second copy ends at once and shows nothing.
    vornu::SingleInstance instance;
    if (!instance.Claim("systemc")) {
        return -1;
    }
    vornu::SdlPlatform sdl;
    vornu::Runtime runtime(sdl.platform(), std::filesystem::path(game_directory));
    return vornu::RunGame(runtime);
}
