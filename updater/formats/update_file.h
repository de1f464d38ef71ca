#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornu {

// "update.dat": a header naming the game and the update version, then records,
// each one archive entry that first appeared in a given game version.

inline constexpr size_t kUpdateTextFieldSize = 51;
inline constexpr size_t kUpdateTextMax = 50;  // byte 50 of a field is always cut off
inline constexpr size_t kUpdateHeaderSize = 4 + 2 * kUpdateTextFieldSize;

// The archive of a record, by its number in the file. This order differs from
// ArchiveKind's (BGM is 3 and voices are 4 here).
enum class UpdateArchive : uint8_t {
    kScenario = 0,
    kGraphic = 1,
    kSound = 2,
    kBgm = 3,
    kVoice = 4
};
inline constexpr uint8_t kUpdateArchiveCount = 5;

struct UpdateHeader {
    int32_t version = 0;       // version × 100
    std::string registry_key;  // CP932, a path under HKEY_CURRENT_USER
    std::string caption;       // CP932
};

// A record as read: the data stays in the buffer the file was read into.
struct UpdateRecordView {
    int32_t version = 0;
    uint8_t archive = 0;  // numbers beyond UpdateArchive are kept, to be skipped
    std::string name;     // plain CP932
    std::span<const uint8_t> data;
};

enum class UpdateDamage {
    kNone,
    kShortHeader,  // the file ends inside the header
    kCutRecord,    // a record runs past the end of the file
    kNameTooLong,  // longer than an index record can hold
};

struct ParsedUpdateFile {
    UpdateHeader header;
    // The complete records in file order, up to the first damaged one.
    std::vector<UpdateRecordView> records;
    UpdateDamage damage = UpdateDamage::kNone;
};

// Reads the header and the records. Nothing after a damaged record is trusted, so
// reading stops there; a short header leaves the missing fields zero or empty.
ParsedUpdateFile ParseUpdateFile(std::span<const uint8_t> bytes);

struct UpdateRecord {
    int32_t version = 0;
    UpdateArchive archive = UpdateArchive::kScenario;
    std::string name;  // plain CP932, at most kArchiveNameMax bytes
    std::vector<uint8_t> data;
};

// Writes the layout ParseUpdateFile reads. Texts longer than kUpdateTextMax bytes
// are cut; callers check names and sizes first.
std::vector<uint8_t> SerializeUpdateFile(const UpdateHeader& header,
                                         const std::vector<UpdateRecord>& records);

// "1.02" for 102: the form of the message caption.
std::string FormatUpdateVersion(int32_t version);

}  // namespace vornu
