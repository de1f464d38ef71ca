/*
 * Puts one entry into an installed archive, which is a pair of an index file and a data file.
 * PatchArchive opens both and reads the index before it writes anything, then appends the new
 * bytes to the data file and finally changes the index. The bytes of a replaced entry stay in the
 * data file, so it grows with each patch.
 */
#include "updater/archive_patch.h"

#include <memory>
#include <optional>
#include <vector>

#include "platform/portable/game_files.h"
#include "script/formats/archive_index.h"
#include "script/formats/byte_writer.h"
#include "script/formats/complement.h"

namespace vornu::updater {

namespace {

// Mapped by name because the two enums are ordered differently and a cast would pick the wrong
// archive. A number outside UpdateArchive would end as kScenario, so callers must sort those out
// first.
ArchiveKind KindOf(UpdateArchive archive) {
    switch (archive) {
        case UpdateArchive::kScenario:
            return ArchiveKind::kScenario;
        case UpdateArchive::kGraphic:
            return ArchiveKind::kGraphic;
        case UpdateArchive::kSound:
            return ArchiveKind::kSound;
        case UpdateArchive::kBgm:
            return ArchiveKind::kBgm;
        case UpdateArchive::kVoice:
            return ArchiveKind::kVoice;
    }
    return ArchiveKind::kScenario;
}

// `found` changes only when the name exists in the directory; otherwise the caller's preset path
// remains for the failure message.
std::unique_ptr<UpdateFileHandle> OpenInDir(UpdateFiles& files, const std::filesystem::path& dir,
                                            std::string_view name, std::filesystem::path& found) {
    std::optional<std::filesystem::path> path = FindInDirectory(dir, name);
    if (!path) {
        return nullptr;
    }
    found = *path;
    return files.OpenExisting(*path);
}

struct IndexPlace {
    bool found = false;
    uint64_t position = 0;  // of the entry's offset field, or where a new record goes
    uint64_t complete_size = 0;
};

// Walks the index the way the runtime reads it. An interrupted earlier run may
// have left half a record at the end; a new record replaces it.
IndexPlace FindIndexPlace(const std::vector<uint8_t>& index_bytes, std::string_view name) {
    IndexPlace place;
    uint64_t position = 0;
    for (const ArchiveEntry& entry : ParseArchiveIndex(index_bytes)) {
        // A record is a length byte, the name and a 4-byte offset. For a 5-byte name at position 0
        // the offset field is at 6 and the next record at 10.
        uint64_t offset_field = position + 1 + entry.name.size();
        // The walk goes on after a match, because complete_size needs the end of the last whole
        // record.
        if (!place.found && entry.name == name) {
            place.found = true;
            place.position = offset_field;
        }
        position = offset_field + 4;
    }
    place.complete_size = position;
    if (!place.found) {
        place.position = position;
    }
    return place;
}

}  // namespace

PatchOutcome PatchArchive(UpdateFiles& files, const std::filesystem::path& install_dir,
                          UpdateArchive archive, std::string_view name,
                          std::span<const uint8_t> data) {
    ArchiveFiles names = ArchiveFileNames(KindOf(archive));
    std::filesystem::path index_path = install_dir / std::string(names.index_name);
    std::filesystem::path data_path = install_dir / std::string(names.data_name);
    std::unique_ptr<UpdateFileHandle> index =
        OpenInDir(files, install_dir, names.index_name, index_path);
    if (!index) {
        return {PatchResult::kIndexUnopenable, index_path};
    }
    std::unique_ptr<UpdateFileHandle> data_file =
        OpenInDir(files, install_dir, names.data_name, data_path);
    if (!data_file) {
        return {PatchResult::kDataUnopenable, data_path};
    }
    std::optional<std::vector<uint8_t>> index_bytes = files.ReadAll(index_path);
    if (!index_bytes) {
        return {PatchResult::kIndexUnopenable, index_path};
    }

    // The size before the write is where the new bytes begin, and so becomes the entry's offset.
    std::optional<uint64_t> data_size = data_file->Size();
    // The index holds 32-bit offsets: a data file beyond that cannot take more.
    if (!data_size || *data_size > UINT32_MAX || !data_file->WriteAt(*data_size, data) ||
        !data_file->Sync()) {
        return {PatchResult::kWriteFailed, data_path};
    }
    uint32_t new_offset = static_cast<uint32_t>(*data_size);

    // Names are compared exactly, so `name` must already have the spelling and case the index
    // uses.
    IndexPlace place = FindIndexPlace(*index_bytes, name);
    // For a known name the change is just the 4 offset bytes, written in place; a new name needs
    // the whole record.
    std::vector<uint8_t> change;
    ByteWriter writer(change);
    if (!place.found) {
        writer.U8(static_cast<uint8_t>(name.size()));
        writer.Bytes(Complement(name));
    }
    writer.U32(new_offset);
    // Overwriting alone could leave stray bytes: after an 8-byte torn tail, a record with a 2-byte
    // name covers only 7 of them.
    bool torn_tail = !place.found && place.complete_size < index_bytes->size();
    if ((torn_tail && !index->Truncate(place.complete_size)) ||
        !index->WriteAt(place.position, change) || !index->Sync()) {
        return {PatchResult::kWriteFailed, index_path};
    }
    return {};
}

}  // namespace vornu::updater
