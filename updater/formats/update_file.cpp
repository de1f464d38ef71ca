/*
 * Reads and writes the binary layout of an update file: a fixed header with the version and two
 * padded text fields, then records until the end of the file. Texts and names are stored
 * complemented, versions, sizes and data plainly. ParseUpdateFile keeps what it read before any
 * damage and reports the kind of damage beside it, while SerializeUpdateFile writes the same
 * fields in the same order, so the two must change together.
 */
#include "updater/formats/update_file.h"

#include <algorithm>
#include <cstdio>

#include "script/formats/archive_index.h"
#include "script/formats/byte_reader.h"
#include "script/formats/byte_writer.h"
#include "script/formats/complement.h"

namespace vornu {

namespace {

// A complemented field keeps its text up to the first terminator within the
// bytes that count.
std::string ReadTextField(std::span<const uint8_t> field) {
    // Uncomplemented first, so that the stored 0xFF terminator turns into the zero searched for
    // below. A field cut short by the end of the file is accepted too.
    std::string text = Uncomplement(field.first(std::min(field.size(), kUpdateTextMax)));
    size_t end = text.find('\0');
    if (end != std::string::npos) {
        text.resize(end);
    }
    return text;
}

// Fills exactly 51 bytes: a 4-byte text is followed by 47 terminators, and a full 50-byte text
// still gets one.
void WriteTextField(ByteWriter& writer, std::string_view text) {
    std::string_view kept = text.substr(0, std::min(text.size(), kUpdateTextMax));
    writer.Bytes(Complement(kept));
    for (size_t i = kept.size(); i < kUpdateTextFieldSize; ++i) {
        writer.U8(0xFF);  // a complemented terminator
    }
}

}  // namespace

ParsedUpdateFile ParseUpdateFile(std::span<const uint8_t> bytes) {
    ParsedUpdateFile file;
    ByteReader reader(bytes);
    if (!reader.ReadI32(file.header.version)) {
        file.damage = UpdateDamage::kShortHeader;
        return file;
    }
    std::span<const uint8_t> key;
    std::span<const uint8_t> caption;
    bool whole = reader.ReadBytes(kUpdateTextFieldSize, key) &&
                 reader.ReadBytes(kUpdateTextFieldSize, caption);
    // The version has been read, so at least 4 bytes exist. In a 60-byte file 56 remain: the whole
    // key field and 5 bytes of the caption.
    if (!whole) {
        // What there is of the texts still names the game in messages.
        std::span<const uint8_t> rest = bytes.subspan(4);
        file.header.registry_key =
            ReadTextField(rest.first(std::min(rest.size(), kUpdateTextFieldSize)));
        if (rest.size() > kUpdateTextFieldSize) {
            file.header.caption = ReadTextField(rest.subspan(kUpdateTextFieldSize));
        }
        file.damage = UpdateDamage::kShortHeader;
        return file;
    }
    file.header.registry_key = ReadTextField(key);
    file.header.caption = ReadTextField(caption);

    while (!reader.at_end()) {
        UpdateRecordView record;
        uint8_t name_length = 0;
        std::span<const uint8_t> name;
        uint32_t data_size = 0;
        // Even an empty record takes 10 bytes: version 4, archive 1, name length 1, data size 4. A
        // length that reaches beyond the file fails its ReadBytes.
        if (!reader.ReadI32(record.version) || !reader.ReadU8(record.archive) ||
            !reader.ReadU8(name_length) || !reader.ReadBytes(name_length, name) ||
            !reader.ReadU32(data_size) || !reader.ReadBytes(data_size, record.data)) {
            file.damage = UpdateDamage::kCutRecord;
            return file;
        }
        // Tested after the whole record was read, so a long name in a record that is also cut
        // counts as kCutRecord.
        if (name_length > kArchiveNameMax) {
            file.damage = UpdateDamage::kNameTooLong;
            return file;
        }
        record.name = Uncomplement(name);
        file.records.push_back(std::move(record));
    }
    return file;
}

std::vector<uint8_t> SerializeUpdateFile(const UpdateHeader& header,
                                         const std::vector<UpdateRecord>& records) {
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    writer.I32(header.version);
    WriteTextField(writer, header.registry_key);
    WriteTextField(writer, header.caption);
    for (const UpdateRecord& record : records) {
        // The casts below narrow the name length to 8 bits and the data size to 32; ManifestReader
        // checks the data size before it gets here.
        writer.I32(record.version);
        writer.U8(static_cast<uint8_t>(record.archive));
        writer.U8(static_cast<uint8_t>(record.name.size()));
        writer.Bytes(Complement(record.name));
        writer.U32(static_cast<uint32_t>(record.data.size()));
        writer.Bytes(record.data);
    }
    return bytes;
}

std::string FormatUpdateVersion(int32_t version) {
    char text[32];
    // Reverses ParseVersion: 102 splits into 1 and 2, and the padding makes that "1.02" instead of
    // "1.2".
    std::snprintf(text, sizeof(text), "%d.%02d", version / 100, version % 100);
    return text;
}

}  // namespace vornu
