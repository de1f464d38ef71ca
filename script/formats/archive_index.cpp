/*
 * Converts archive indexes between their file bytes and a vector of entries, and finds entries by
 * name. Each record is a length byte, that many inverted name bytes and a little-endian 32-bit
 * offset, with no record count or end mark.
 */
#include "script/formats/archive_index.h"

#include "platform/portable/cp932.h"
#include "script/formats/byte_reader.h"
#include "script/formats/byte_writer.h"
#include "script/formats/complement.h"

namespace vornu {

ArchiveIndex ParseArchiveIndex(std::span<const uint8_t> bytes) {
    ArchiveIndex index;
    ByteReader reader(bytes);
    uint8_t length = 0;
    while (reader.ReadU8(length)) {
        std::span<const uint8_t> name;
        uint32_t offset = 0;
        // The order matters: the name must be consumed before the offset that follows it.
        if (!reader.ReadBytes(length, name) || !reader.ReadU32(offset)) {
            break;
        }
        index.push_back(ArchiveEntry{Uncomplement(name), offset});
    }
    return index;
}

std::vector<uint8_t> SerializeArchiveIndex(const ArchiveIndex& index) {
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    for (const ArchiveEntry& entry : index) {
        // The length field is one byte, so a name must not exceed 255 bytes.
        writer.U8(static_cast<uint8_t>(entry.name.size()));
        writer.Bytes(Complement(entry.name));
        writer.U32(entry.offset);
    }
    return bytes;
}

// The result points into the index, so it is valid only while that vector stays unchanged. Stored
// names are not lower-cased here.
const ArchiveEntry* FindArchiveEntry(const ArchiveIndex& index, std::string_view name) {
    std::string lowered = LowerAsciiCp932(name);
    for (const ArchiveEntry& entry : index) {
        if (entry.name == lowered) {
            return &entry;
        }
    }
    return nullptr;
}

ArchiveFiles ArchiveFileNames(ArchiveKind kind) {
    switch (kind) {
        case ArchiveKind::kScenario:
            return {"SCENARIO.SNH", "SCENARIO.SNR"};
        case ArchiveKind::kGraphic:
            return {"GRAPHIC.GPH", "GRAPHIC.GPC"};
        case ArchiveKind::kSound:
            return {"SOUND.SNH", "SOUND.SND"};
        case ArchiveKind::kVoice:
            return {"VOICE.SNH", "VOICE.SND"};
        case ArchiveKind::kBgm:
            return {"BGM.SNH", "BGM.SND"};
    }
    // Reached only for a value outside the enumerators.
    return {"", ""};
}

}  // namespace vornu
