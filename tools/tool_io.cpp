/*
 * Gives the commands their shared file access and error output, so that messages carry the same
 * prefix and a failure becomes exit code 1.
 */
#include "tools/tool_io.h"

#include <cstdio>

#include "script/formats/file_bytes.h"

namespace vornu::tool {

std::optional<std::vector<uint8_t>> ReadOrComplain(const std::filesystem::path& path) {
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes) {
        Complain(path.string() + ": cannot be read");
    }
    return bytes;
}

bool WriteOrComplain(const std::string& path, std::span<const uint8_t> bytes) {
    if (path == "-") {
        return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    }
    if (!WriteFileBytes(path, bytes)) {
        Complain(path + ": cannot be written");
        return false;
    }
    return true;
}

// Views the text as bytes without copying; the length is passed along, so zero bytes inside it are
// written too.
bool WriteOrComplain(const std::string& path, std::string_view text) {
    return WriteOrComplain(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Returning the code lets a command report and finish in one return statement.
int Complain(const std::string& message) {
    std::fprintf(stderr, "vornu-tool: %s\n", message.c_str());
    return 1;
}

}  // namespace vornu::tool
