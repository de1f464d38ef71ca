#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vornu {

// Resolves the names that game files and scripts use inside the game directory.
// `\` and `/` both separate components, each component matches case-insensitively
// (ASCII) and CP932 names are also tried as UTF-8, as the games were made for a
// file system that ignores case. Absolute names and `..` that would leave the game
// directory resolve to nothing.
class GameFiles {
public:
    explicit GameFiles(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // An existing file or directory.
    std::optional<std::filesystem::path> Find(std::string_view name) const;

    // Where to create or replace a file: every directory on the way must exist;
    // the last component reuses an existing entry of any case, or is the name
    // itself (converted to UTF-8 when it is valid CP932).
    std::optional<std::filesystem::path> ForWriting(std::string_view name) const;

private:
    std::optional<std::filesystem::path> Resolve(std::string_view name, bool allow_new_leaf) const;

    std::filesystem::path root_;
};

// Case-insensitive lookup of one name inside a directory (ASCII case folding).
std::optional<std::filesystem::path> FindInDirectory(const std::filesystem::path& directory,
                                                     std::string_view component);

}  // namespace vornu
