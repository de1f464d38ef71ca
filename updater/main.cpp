// updater: applies "update.dat" in the current directory to the installed game.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sdl/sdl_message_boxes.h"
#include "updater/install_dir_finder.h"
#include "updater/update_run.h"

namespace {

// SDL starts only when there is something to show.
class LazyMessageBoxes : public vornu::MessageBoxes {
public:
    // The first call starts the session, and later calls reuse it until this object is destroyed.
    vornu::MessageAnswer Show(const vornu::MessageBoxRequest& request) override {
        if (!session_) {
            session_.emplace();
        }
        return session_->boxes().Show(request);
    }

private:
    std::optional<vornu::SdlMessageBoxSession> session_;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"updater: applies update.dat in the current directory to the installed game"};
    std::string install_dir;
    app.add_option("--install-dir", install_dir,
                   "the game's directory (default: the one the Wine registry names)");
    // Returns from main on --help or a bad argument, before any update work begins.
    CLI11_PARSE(app, argc, argv);

    vornu::updater::UpdateRunOptions options;
    // Passed so that the filesystem calls below report failure through it instead of throwing.
    std::error_code error;
    options.current_dir = std::filesystem::current_path(error);
    // Left unset without the option, which lets the registry lookup decide. A relative directory
    // is resolved against the current one.
    if (!install_dir.empty()) {
        options.install_dir = std::filesystem::absolute(install_dir, error);
    }
    options.wine_prefix =
        vornu::updater::DefaultWinePrefix(std::getenv("WINEPREFIX"), std::getenv("HOME"));
    std::unique_ptr<vornu::updater::UpdateFiles> files = vornu::updater::MakePosixUpdateFiles();
    LazyMessageBoxes boxes;
    int result = vornu::updater::RunUpdate(options, *files, boxes);
    // An exit status keeps only the low 8 bits, so -1 would reach the shell as 255 anyway; this
    // spells it out.
    return result == -1 ? 255 : result;
}
