/*
 * Turns a name from a game file into a real path by walking it one component at a time from the
 * root. SplitRelative first reduces the name to plain components or rejects it; Resolve then looks
 * each one up with FindInDirectory, which tries the exact bytes, then the UTF-8 form, then a scan
 * that ignores ASCII case. Find and ForWriting differ only in whether the last component may be
 * missing. No result is cached, so every call asks the file system again.
 */
#include "platform/portable/game_files.h"

#include <string>
#include <vector>

#include "platform/portable/cp932.h"

namespace vornu {

namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<unsigned char>(x + 0x20);
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<unsigned char>(y + 0x20);
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

bool IsAsciiOnly(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Splits into components; nullopt for absolute names and escapes above the root.
std::optional<std::vector<std::string>> SplitRelative(std::string_view name) {
    if (name.empty()) {
        return std::nullopt;
    }
    if (name[0] == '/' || name[0] == '\\') {
        return std::nullopt;
    }
    if (name.size() >= 2 && name[1] == ':') {
        return std::nullopt;  // a drive letter
    }
    std::vector<std::string> components;
    size_t start = 0;
    // For "a/b" the ends are 1 and 3, and start then becomes 4, past the size, which stops the
    // loop. A trailing separator leads to one more round with an empty component, which is
    // dropped.
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        std::string_view component = name.substr(start, end - start);
        // Resolved on the text alone, before any directory is looked at: a/../b becomes b even if
        // a does not exist, while ../b has nothing to pop and is refused.
        if (component == "..") {
            if (components.empty()) {
                return std::nullopt;
            }
            components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.emplace_back(component);
        }
        start = end + 1;
    }
    // Names such as "." or "a/.." come down to the root itself and count as no name.
    if (components.empty()) {
        return std::nullopt;
    }
    return components;
}

}  // namespace

std::optional<std::filesystem::path> FindInDirectory(const std::filesystem::path& directory,
                                                     std::string_view component) {
    std::error_code error;
    std::filesystem::path exact = directory / std::string(component);
    // symlink_status does not follow links, so a link whose target is missing still counts as
    // found. An exact match also wins over entries that differ only in case.
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) {
        return exact;
    }
    std::optional<std::string> utf8;
    if (!IsAsciiOnly(component)) {
        utf8 = Cp932ToUtf8(component);
        if (utf8) {
            std::filesystem::path converted = directory / *utf8;
            if (std::filesystem::exists(std::filesystem::symlink_status(converted, error))) {
                return converted;
            }
        }
    }
    std::filesystem::directory_iterator it(directory, error);
    if (error) {
        return std::nullopt;
    }
    // If several entries differ only in case, the first one the iterator yields is taken, and that
    // order is unspecified.
    for (const auto& entry : it) {
        std::string candidate = entry.path().filename().string();
        if (EqualsIgnoringAsciiCase(candidate, component) ||
            (utf8 && EqualsIgnoringAsciiCase(candidate, *utf8))) {
            return entry.path();
        }
    }
    return std::nullopt;
}

GameFiles::GameFiles(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> GameFiles::Find(std::string_view name) const {
    return Resolve(name, false);
}

std::optional<std::filesystem::path> GameFiles::ForWriting(std::string_view name) const {
    return Resolve(name, true);
}

std::optional<std::filesystem::path> GameFiles::Resolve(std::string_view name,
                                                        bool allow_new_leaf) const {
    std::optional<std::vector<std::string>> components = SplitRelative(name);
    if (!components) {
        return std::nullopt;
    }
    std::filesystem::path current = root_;
    for (size_t i = 0; i < components->size(); ++i) {
        const std::string& component = (*components)[i];
        std::optional<std::filesystem::path> found = FindInDirectory(current, component);
        if (found) {
            current = *found;
            continue;
        }
        // Only the last component may be new: with two components, i = 1 passes and i = 0 fails,
        // so a missing directory ends the search.
        if (!allow_new_leaf || i + 1 != components->size()) {
            return std::nullopt;
        }
        std::optional<std::string> utf8 = Cp932ToUtf8(component);
        current /= utf8 ? *utf8 : component;
    }
    return current;
}

}  // namespace vornu
