/*
 * Looks up a string value in the text of a Wine registry file, and turns a Windows drive path into
 * a path under a Wine prefix. FindWineRegistryString goes through the text line by line,
 * remembering only whether the latest section header named the wanted key, while Unescape decodes
 * headers, value names and data. WineUnixPath starts at the prefix's drive entry and follows the
 * rest of the path through FindInDirectory, which supplies the case-insensitive matching. The two
 * share no state and report failure as nullopt.
 */
#include "platform/portable/wine_registry.h"

#include <cstdint>
#include <vector>

#include "platform/portable/game_files.h"

namespace vornu {

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The range of the code point picks the length: 0x3042 takes the three-byte form and gives E3 81
// 82.
void AppendUtf8(std::string& out, uint32_t code_point) {
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
}

// Wine writes every character outside printable ASCII as an escape: \xHHHH for
// UTF-16 code units (a surrogate pair takes two), \NNN in octal, or the C letters.
// The text is read up to the unescaped `terminator`; `text` is left after it.
std::optional<std::string> Unescape(std::string_view& text, char terminator) {
    std::string out;
    uint32_t high_surrogate = 0;
    // A high surrogate is held back until its low half arrives: D83D followed by DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. UTF-8 needs the joined code point, not the two
    // halves.
    auto put_unit = [&](uint32_t unit) {
        if (unit >= 0xD800 && unit < 0xDC00) {
            high_surrogate = unit;
            return;
        }
        if (unit >= 0xDC00 && unit < 0xE000 && high_surrogate != 0) {
            unit = 0x10000 + ((high_surrogate - 0xD800) << 10) + (unit - 0xDC00);
        }
        high_surrogate = 0;
        AppendUtf8(out, unit);
    };
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // An escaped terminator never reaches this test, because the escape branch below consumes
        // it together with its backslash. Callers rely on `text` then starting right after the
        // terminator.
        if (c == terminator) {
            text.remove_prefix(i + 1);
            return out;
        }
        if (c != '\\') {
            out.push_back(c);  // bytes outside ASCII are taken as UTF-8
            ++i;
            continue;
        }
        if (++i == text.size()) {
            break;
        }
        c = text[i++];
        if (c == 'x') {
            uint32_t unit = 0;
            int digits = 0;
            // Stops after four digits, so a hex letter that follows stays text: \x3042b is 0x3042
            // and then the letter b. Fewer digits are accepted when another character ends the
            // run.
            while (digits < 4 && i < text.size() && HexValue(text[i]) >= 0) {
                unit = unit * 16 + static_cast<uint32_t>(HexValue(text[i++]));
                ++digits;
            }
            if (digits == 0) {
                out.push_back('x');
            } else {
                put_unit(unit);
            }
        } else if (c >= '0' && c <= '7') {
            uint32_t unit = static_cast<uint32_t>(c - '0');
            // One to three octal digits: \101 gives (1 * 8 + 0) * 8 + 1 = 65, the letter A.
            for (int digits = 1; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7';
                 ++digits) {
                unit = unit * 8 + static_cast<uint32_t>(text[i++] - '0');
            }
            put_unit(unit);
        } else {
            static constexpr std::string_view kLetters = "abefnrtv";
            static constexpr std::string_view kControls = "\a\b\x1b\f\n\r\t\v";
            // The two strings pair up by position, so they must keep the same order and length.
            // Any other character stands for itself, which is how an escaped backslash or quote is
            // decoded.
            size_t letter = kLetters.find(c);
            out.push_back(letter == std::string_view::npos ? c : kControls[letter]);
        }
    }
    return std::nullopt;  // no terminator on the line
}

// The components of a key path, without empty ones.
std::vector<std::string_view> KeyComponents(std::string_view path) {
    std::vector<std::string_view> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            components.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return components;
}

// Comparing by component makes leading, trailing and doubled backslashes irrelevant. Only ASCII
// letters ignore case; other characters must match byte for byte.
bool SameKey(std::string_view a, std::string_view b) {
    std::vector<std::string_view> left = KeyComponents(a);
    std::vector<std::string_view> right = KeyComponents(b);
    if (left.size() != right.size()) {
        return false;
    }
    for (size_t i = 0; i < left.size(); ++i) {
        if (!EqualsIgnoringAsciiCase(left[i], right[i])) {
            return false;
        }
    }
    return true;
}

// The string of a value line's data: "..." or str(2):"..." (kept unexpanded, as
// the registry hands it out).
std::optional<std::string> StringData(std::string_view data) {
    if (data.substr(0, 7) == "str(2):") {
        data.remove_prefix(7);
    }
    // Data of other types does not start with a quote here and gives nullopt.
    if (data.empty() || data[0] != '"') {
        return std::nullopt;
    }
    data.remove_prefix(1);
    return Unescape(data, '"');
}

}  // namespace

// Both names are compared with text already decoded to UTF-8, so they have to be UTF-8 as well.
std::optional<std::string> FindWineRegistryString(std::string_view registry_text,
                                                  std::string_view key_path,
                                                  std::string_view value_name) {
    // Stays false until a matching header is met, so lines before the first header are ignored.
    bool in_key = false;
    size_t start = 0;
    while (start < registry_text.size()) {
        size_t end = registry_text.find('\n', start);
        if (end == std::string_view::npos) {
            end = registry_text.size();
        }
        std::string_view line = registry_text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        if (line[0] == '[') {
            line.remove_prefix(1);
            // Decoding comes before the comparison because the file escapes the backslashes
            // between components. Whatever follows the closing bracket is ignored, and a header
            // without one matches no key, so its values are skipped.
            std::optional<std::string> key = Unescape(line, ']');
            in_key = key && SameKey(*key, key_path);
            continue;
        }
        if (!in_key) {
            continue;
        }
        // Stays empty for the default value, so an empty value_name selects that one.
        std::string name;
        if (line[0] == '@') {
            line.remove_prefix(1);  // the default value, which has no name
        } else if (line[0] == '"') {
            line.remove_prefix(1);
            std::optional<std::string> read = Unescape(line, '"');
            if (!read) {
                continue;
            }
            name = *read;
        } else {
            continue;  // comments (#time=, ;;), continued hex data
        }
        // Reading the name has moved `line` past it, so the equals sign must come next with
        // nothing in between.
        if (line.empty() || line[0] != '=' || !EqualsIgnoringAsciiCase(name, value_name)) {
            continue;
        }
        // The first matching value decides: if its data is not a string, the answer is nullopt and
        // no later line is tried.
        return StringData(line.substr(1));
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> WineUnixPath(const std::filesystem::path& prefix,
                                                  std::string_view windows_path) {
    if (windows_path.substr(0, 4) == "\\\\?\\") {
        windows_path.remove_prefix(4);
    }
    if (windows_path.size() < 2 || windows_path[1] != ':' ||
        !((windows_path[0] >= 'a' && windows_path[0] <= 'z') ||
          (windows_path[0] >= 'A' && windows_path[0] <= 'Z'))) {
        return std::nullopt;  // only drive paths have a place in the prefix
    }
    // Wine names its drive links in lower case, such as c:, so the lowered name normally matches
    // at the first, exact try.
    std::string drive = {LowerAscii(windows_path[0]), ':'};
    std::optional<std::filesystem::path> current = FindInDirectory(prefix / "dosdevices", drive);
    size_t start = 2;
    // Starts after the drive's two characters. A component that is not found empties `current`,
    // which ends the walk before it is dereferenced again.
    while (current && start <= windows_path.size()) {
        size_t end = windows_path.find_first_of("\\/", start);
        if (end == std::string_view::npos) {
            end = windows_path.size();
        }
        std::string_view component = windows_path.substr(start, end - start);
        start = end + 1;
        if (!component.empty() && component != ".") {
            current = FindInDirectory(*current, component);
        }
    }
    std::error_code error;
    // FindInDirectory also accepts links whose target is missing. This check follows the link, so
    // such a path gives nullopt.
    if (!current || !std::filesystem::exists(*current, error)) {
        return std::nullopt;
    }
    return current;
}

}  // namespace vornu
