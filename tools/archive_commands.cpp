/*
 * Lists, extracts and packs archives that consist of an index file and a data file.
 * AddArchiveCommands puts the three subcommands on the CLI app and gives them one shared
 * ArchiveOptions; the parser fills it and then runs the callback of the chosen command. Each
 * command returns a process exit code, 0 or 1, which its callback stores in the caller's
 * exit_code. Listing and extracting parse the index and slice the data by it, while packing
 * collects a folder's files and builds both parts in memory before writing.
 */
#include <CLI/CLI.hpp>
#include <cstdio>

#include "platform/portable/cp932.h"
#include "script/formats/archive_index.h"
#include "script/formats/file_bytes.h"
#include "tools/archive_builder.h"
#include "tools/commands.h"
#include "tools/disassembler.h"
#include "tools/tool_io.h"

namespace vornu::tool {

namespace {

// Fields that a subcommand does not register stay empty. List relies on that: an empty data means
// no data file was given.
struct ArchiveOptions {
    std::string index;
    std::string data;
    std::string folder;
    bool disassemble = false;
};

// For terminal output only. Extract uses the strict conversion instead, because a file name needs
// to know when the decoding failed.
std::string ShownName(const std::string& name) {
    return Cp932ToUtf8Lossy(name);
}

int List(const ArchiveOptions& options) {
    std::optional<std::vector<uint8_t>> index_bytes = ReadOrComplain(options.index);
    if (!index_bytes) {
        return 1;
    }
    ArchiveIndex index = ParseArchiveIndex(*index_bytes);
    std::optional<std::vector<uint8_t>> data;
    if (!options.data.empty()) {
        data = ReadOrComplain(options.data);
        if (!data) {
            return 1;
        }
    }
    // An entry's size comes from its slice of the data, so without the data file only names and
    // offsets can be shown.
    if (data) {
        for (const ExtractedEntry& entry : SliceArchive(index, *data, false)) {
            std::printf("%-40s %10u %10zu\n", ShownName(entry.name).c_str(), entry.offset,
                        entry.bytes.size());
        }
    } else {
        for (const ArchiveEntry& entry : index) {
            std::printf("%-40s %10u\n", ShownName(entry.name).c_str(), entry.offset);
        }
    }
    return 0;
}

int Extract(const ArchiveOptions& options) {
    std::optional<std::vector<uint8_t>> index_bytes = ReadOrComplain(options.index);
    // Both files are read before either result is tested, so one run tries both even when the
    // index fails.
    std::optional<std::vector<uint8_t>> data = ReadOrComplain(options.data);
    if (!index_bytes || !data) {
        return 1;
    }
    std::error_code code;
    // This overload reports through code instead of throwing; it also makes parent folders and
    // accepts a folder that is already there.
    std::filesystem::create_directories(options.folder, code);
    ArchiveIndex index = ParseArchiveIndex(*index_bytes);
    bool scripts = options.disassemble;
    int number = 0;
    for (const ExtractedEntry& entry : SliceArchive(index, *data, scripts)) {
        // An entry keeps its own name only if that decodes, is not empty and has no '/', which
        // would turn it into a path with folders. Otherwise it is named by position: a third entry
        // with an undecodable name becomes "entry2".
        std::optional<std::string> name = Cp932ToUtf8(entry.name);
        std::string file = name && !name->empty() && name->find('/') == std::string::npos
                               ? *name
                               : "entry" + std::to_string(number);
        // Counted before the continue below, so the number is the entry's position whether or not
        // it was a script or had a usable name.
        ++number;
        std::filesystem::path path = std::filesystem::path(options.folder) / file;
        if (scripts) {
            ScriptEntryResult script = ParseScriptEntry(entry.bytes);
            if (script.ok) {
                // Appending keeps a dot in the entry's own name: "a.b" becomes "a.b.vsa", where
                // replacing the extension would drop the "b".
                path += ".vsa";
                if (!WriteOrComplain(path.string(), Disassemble(script.entry))) {
                    return 1;
                }
                continue;
            }
            // An entry that does not parse as a script is no failure of the command; it falls
            // through to the raw .bin output.
            std::fprintf(stderr, "vornu-tool: %s: %s; kept as raw bytes\n", file.c_str(),
                         script.problem.c_str());
        }
        path += ".bin";
        if (!WriteOrComplain(path.string(), entry.bytes)) {
            return 1;
        }
    }
    return 0;
}

int Pack(const ArchiveOptions& options) {
    std::vector<ArchiveSource> sources;
    std::string error;
    if (!CollectArchiveSources(options.folder, sources, error)) {
        return Complain(error);
    }
    std::vector<uint8_t> index;
    std::vector<uint8_t> data;
    BuildArchive(sources, index, data);
    // The index is written first, and the data file is not attempted if that fails.
    return WriteOrComplain(options.index, index) && WriteOrComplain(options.data, data) ? 0 : 1;
}

}  // namespace

void AddArchiveCommands(CLI::App& app, int& exit_code) {
    CLI::App* archive = app.add_subcommand("archive", "list, extract and pack resource archives");
    archive->require_subcommand(1);
    // The callbacks run while the app parses, after this function has returned, so each holds a
    // share of the options. exit_code is captured by reference and must outlive the parsing.
    auto options = std::make_shared<ArchiveOptions>();

    CLI::App* list = archive->add_subcommand("list", "list the entries of an index");
    list->add_option("INDEX", options->index, "index file (.SNH, .GPH)")->required();
    list->add_option("DATA", options->data, "data file, to show entry sizes too");
    list->callback([options, &exit_code] { exit_code = List(*options); });

    CLI::App* extract = archive->add_subcommand("extract", "write every entry to a folder");
    extract->add_option("INDEX", options->index, "index file")->required();
    extract->add_option("DATA", options->data, "data file")->required();
    extract->add_option("FOLDER", options->folder, "where the entries go")->required();
    extract->add_flag("--disassemble", options->disassemble,
                      "write script entries as assembly (.vsa)");
    extract->callback([options, &exit_code] { exit_code = Extract(*options); });

    CLI::App* pack =
        archive->add_subcommand("pack", "make an archive of the files of a folder, one entry each");
    pack->add_option("FOLDER", options->folder, "folder of .vsa and .bin files")->required();
    pack->add_option("INDEX", options->index, "index file to write")->required();
    pack->add_option("DATA", options->data, "data file to write")->required();
    pack->callback([options, &exit_code] { exit_code = Pack(*options); });
}

}  // namespace vornu::tool
