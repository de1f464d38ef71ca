/*
 * Packs named byte blocks into an index and a data file, and takes such a pair apart again. On the
 * way in, a folder's files are sorted, named and converted before they are laid end to end. The
 * index stores a start for each entry but no length, so on the way out the end has to be worked
 * out from the other offsets.
 */
#include "tools/archive_builder.h"

#include <algorithm>
#include <set>

#include "platform/portable/cp932.h"
#include "script/formats/byte_reader.h"
#include "script/formats/script_entry.h"
#include "tools/entry_sources.h"

namespace vornu {

void BuildArchive(const std::vector<ArchiveSource>& sources, std::vector<uint8_t>& index_bytes,
                  std::vector<uint8_t>& data_bytes) {
    ArchiveIndex index;
    data_bytes.clear();
    for (const ArchiveSource& source : sources) {
        // The offset is the data size so far, so it must be taken before the bytes are appended.
        // Sources of 4, 4 and 3 bytes get 0, 4 and 8.
        index.push_back(ArchiveEntry{source.name, static_cast<uint32_t>(data_bytes.size())});
        data_bytes.insert(data_bytes.end(), source.bytes.begin(), source.bytes.end());
    }
    index_bytes = SerializeArchiveIndex(index);
}

// Failure returns an empty name and sets error; success leaves error as it was. Callers test both,
// so error should be empty on entry.
std::string EntryNameForFile(const std::filesystem::path& file, std::string& error) {
    std::string stem = file.stem().string();
    std::optional<std::string> name = Utf8ToCp932(stem);
    if (!name) {
        error = file.string() + ": the name has no CP932 form";
        return {};
    }
    std::string lowered = LowerAsciiCp932(*name);
    // The limit counts CP932 bytes after conversion, not characters: 26 two-byte characters make
    // 52 and are refused.
    if (lowered.size() > kArchiveNameMax) {
        error = file.string() + ": entry names are at most 51 bytes";
        return {};
    }
    return lowered;
}

bool CollectArchiveSources(const std::filesystem::path& folder, std::vector<ArchiveSource>& out,
                           std::string& error) {
    std::vector<std::filesystem::path> files;
    std::error_code code;
    for (const auto& item : std::filesystem::directory_iterator(folder, code)) {
        if (item.is_regular_file() && IsEntrySource(item.path())) {
            files.push_back(item.path());
        }
    }
    // A folder that can't be opened yields no items and sets code, so the check has to follow the
    // loop.
    if (code) {
        error = folder.string() + ": cannot be read";
        return false;
    }
    // Directory order is unspecified; sorting keeps the archive's layout the same from run to run.
    std::sort(files.begin(), files.end());
    std::set<std::string> seen;
    for (const std::filesystem::path& file : files) {
        std::string name = EntryNameForFile(file, error);
        if (name.empty() && !error.empty()) {
            return false;
        }
        // Names lose their case and extension, so files that differ only in those collide here.
        if (!seen.insert(name).second) {
            error = file.string() + ": another file already makes the entry \"" +
                    file.stem().string() + "\"";
            return false;
        }
        std::optional<std::vector<uint8_t>> bytes = EntryFromSource(file, error);
        if (!bytes) {
            return false;
        }
        // Entries are added to what out already holds, and those added before a failure stay in
        // it.
        out.push_back(ArchiveSource{name, std::move(*bytes)});
    }
    return true;
}

std::vector<ExtractedEntry> SliceArchive(const ArchiveIndex& index,
                                         const std::vector<uint8_t>& data, bool scripts) {
    // Sorted apart from the index, because index order needn't follow data order: an updated entry
    // keeps its place but points further back in the file.
    std::set<uint32_t> offsets;
    for (const ArchiveEntry& entry : index) {
        offsets.insert(entry.offset);
    }
    std::vector<ExtractedEntry> entries;
    for (const ArchiveEntry& entry : index) {
        ExtractedEntry extracted{entry.name, entry.offset, {}};
        // An offset at or past the end of the data gives an entry with no bytes, so the result
        // still matches the index one for one.
        if (entry.offset < data.size()) {
            // The next strictly greater offset ends the entry, so two entries with one offset get
            // the same bytes. With offsets 0, 17 and 8 in 23 bytes of data, the last entry runs
            // from 8 to 17.
            auto next = offsets.upper_bound(entry.offset);
            size_t end = next == offsets.end() ? data.size() : std::min<size_t>(*next, data.size());
            if (scripts) {
                ScriptEntryResult script =
                    ParseScriptEntry(std::span<const uint8_t>(data).subspan(entry.offset));
                // A script that doesn't parse keeps the end found from the offsets.
                if (script.ok) {
                    end = entry.offset + ScriptEntrySize(script.entry);
                }
            }
            extracted.bytes.assign(data.begin() + entry.offset,
                                   data.begin() + static_cast<long>(end));
        }
        entries.push_back(std::move(extracted));
    }
    return entries;
}

}  // namespace vornu
