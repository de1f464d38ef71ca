/*
 * Finds the directory of the installed game. A directory given by the caller is taken first;
 * otherwise the game's key is looked up in the Wine prefix's user.reg and the Windows path found
 * there is turned into a Unix one. Either way the result counts only if the runtime is in it.
 */
#include "updater/install_dir_finder.h"

#include <string>

#include "platform/portable/cp932.h"
#include "platform/portable/game_files.h"
#include "platform/portable/wine_registry.h"

namespace vornu::updater {

namespace {

// The value that names the installation under the game's key.
constexpr std::string_view kInstallValueName = "SYSTEM";

// One of the two names is enough. The regular-file test keeps a mere subdirectory called "vornu"
// from passing, and the error argument keeps that test from throwing.
bool HoldsRuntime(const std::filesystem::path& dir) {
    for (std::string_view name : {"vornu.exe", "vornu"}) {
        std::optional<std::filesystem::path> found = FindInDirectory(dir, name);
        std::error_code error;
        if (found && std::filesystem::is_regular_file(*found, error)) {
            return true;
        }
    }
    return false;
}

std::optional<std::filesystem::path> FromRegistry(const InstallDirRequest& request,
                                                  UpdateFiles& files) {
    // DefaultWinePrefix returns an empty path when neither variable is set, so there is no
    // registry to search.
    if (request.wine_prefix.empty()) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> registry_file =
        FindInDirectory(request.wine_prefix, "user.reg");
    if (!registry_file) {
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> text = files.ReadAll(*registry_file);
    if (!text) {
        return std::nullopt;
    }
    // Wine's registry is Unicode; the key from the update file is CP932.
    std::string key = Cp932ToUtf8Lossy(request.registry_key);
    // The registry text is viewed in place, so `text` must stay alive during the search.
    std::optional<std::string> windows_path = FindWineRegistryString(
        std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), key,
        kInstallValueName);
    if (!windows_path) {
        return std::nullopt;
    }
    return WineUnixPath(request.wine_prefix, *windows_path);
}

}  // namespace

// Takes getenv results directly: null and empty both count as unset. The first variable is the
// prefix itself, while the home directory gets ".wine" added.
std::filesystem::path DefaultWinePrefix(const char* wineprefix_variable,
                                        const char* home_variable) {
    if (wineprefix_variable != nullptr && *wineprefix_variable != '\0') {
        return wineprefix_variable;
    }
    if (home_variable != nullptr && *home_variable != '\0') {
        return std::filesystem::path(home_variable) / ".wine";
    }
    return {};
}

std::optional<std::filesystem::path> FindInstallDir(const InstallDirRequest& request,
                                                    UpdateFiles& files) {
    // A given directory without the runtime ends in nullopt; the registry is not tried as a second
    // choice.
    std::optional<std::filesystem::path> dir =
        request.given_dir ? request.given_dir : FromRegistry(request, files);
    if (!dir || !HoldsRuntime(*dir)) {
        return std::nullopt;
    }
    return dir;
}

}  // namespace vornu::updater
