/*
 * Builds the game directory in a fixed order: the destination folder, the two configuration
 * records, an index and data file for each archive folder present, and last the loose files. The
 * steps share one error string, and the first failure ends the build, leaving in place what was
 * already written. Because the loose files are copied last and overwrite, one that bears the name
 * of a generated file replaces it.
 */
#include "tools/game_builder.h"

#include "script/formats/archive_index.h"
#include "script/formats/file_bytes.h"
#include "tools/archive_builder.h"
#include "tools/config_text.h"

namespace vornu {

namespace {

struct ArchiveFolder {
    const char* folder;
    ArchiveKind kind;
};

constexpr ArchiveFolder kArchiveFolders[] = {
    {"scenario", ArchiveKind::kScenario}, {"graphic", ArchiveKind::kGraphic},
    {"sound", ArchiveKind::kSound},       {"voice", ArchiveKind::kVoice},
    {"bgm", ArchiveKind::kBgm},
};

bool WriteOrFail(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                 std::string& error) {
    if (!WriteFileBytes(path, bytes)) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

// The converters' message gets the text file's name in front here, so the user can tell which of
// the two records failed. Nothing is written unless the conversion succeeded.
bool BuildRecord(const std::filesystem::path& text_file, const std::filesystem::path& output,
                 bool install, std::string& error) {
    std::optional<std::vector<uint8_t>> text = ReadFileBytes(text_file);
    if (!text) {
        error = text_file.string() + ": cannot be read";
        return false;
    }
    // The view borrows the bytes held by text, which must outlive the conversion.
    std::string_view view(reinterpret_cast<const char*>(text->data()), text->size());
    std::optional<std::vector<uint8_t>> bytes =
        install ? BuildInstallConfig(view, error) : BuildPlayerSettings(view, error);
    if (!bytes) {
        error = text_file.string() + ": " + error;
        return false;
    }
    return WriteOrFail(output, *bytes, error);
}

}  // namespace

bool BuildGame(const std::filesystem::path& source, const std::filesystem::path& destination,
               std::string& error) {
    std::error_code code;
    // A directory that already exists is no error, so a build can run again over an earlier one.
    std::filesystem::create_directories(destination, code);
    if (code) {
        error = destination.string() + ": cannot be created";
        return false;
    }
    // Both texts are required, unlike the folders below. The || stops at the first failure, so a
    // second one cannot replace its message.
    if (!BuildRecord(source / "system.ini.txt", destination / "system.ini", true, error) ||
        !BuildRecord(source / "system.dat.txt", destination / "SYSTEM.DAT", false, error)) {
        return false;
    }
    for (const ArchiveFolder& archive : kArchiveFolders) {
        std::filesystem::path folder = source / archive.folder;
        if (!std::filesystem::is_directory(folder)) {
            continue;
        }
        std::vector<ArchiveSource> sources;
        if (!CollectArchiveSources(folder, sources, error)) {
            return false;
        }
        // Declared inside the loop so that each archive starts with empty buffers.
        std::vector<uint8_t> index;
        std::vector<uint8_t> data;
        BuildArchive(sources, index, data);
        ArchiveFiles names = ArchiveFileNames(archive.kind);
        if (!WriteOrFail(destination / std::string(names.index_name), index, error) ||
            !WriteOrFail(destination / std::string(names.data_name), data, error)) {
            return false;
        }
    }
    std::filesystem::path files = source / "files";
    if (std::filesystem::is_directory(files)) {
        // Without overwrite_existing the copy would report an error for a file that is already
        // there.
        std::filesystem::copy(files, destination,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing,
                              code);
        if (code) {
            error = files.string() + ": cannot be copied: " + code.message();
            return false;
        }
    }
    return true;
}

}  // namespace vornu
