/*
 * Fixes the byte layout of update.dat and how its parser treats damage. Files are serialized,
 * checked at known offsets or cut and altered, then parsed again. The parser reports one damage
 * value together with the records that were whole before it, which lets the updater apply those.
 */
#include <gtest/gtest.h>

#include "platform/portable/cp932.h"
#include "updater/formats/update_file.h"

namespace vornu {
namespace {

TEST(UpdateFile, LaysOutTheHeaderAndRecordsWithComplementedTexts) {
    UpdateHeader header{102, "Soft\\Key", Cp932Literal("ゲーム")};
    std::vector<UpdateRecord> records = {
        {102, UpdateArchive::kVoice, "v01", {1, 2, 3}},
        {101, UpdateArchive::kScenario, "", {}},
    };
    std::vector<uint8_t> bytes = SerializeUpdateFile(header, records);
    // A record is a 4-byte version, an archive byte, a name length byte, the name, a 4-byte data
    // size and the data. Here that makes 16 bytes for "v01" and 10 for the record with neither
    // name nor data, after a header of 106.
    ASSERT_EQ(bytes.size(), kUpdateHeaderSize + (4 + 1 + 1 + 3 + 4 + 3) + (4 + 1 + 1 + 4));
    EXPECT_EQ(bytes[0], 102);
    // The cast is needed because ~ works on an int: ~'S' is -84, while the stored byte is 0xAC.
    EXPECT_EQ(bytes[4], static_cast<uint8_t>(~'S'));
    EXPECT_EQ(bytes[4 + 8], 0xFF) << "the key ends in a complemented terminator";
    EXPECT_EQ(bytes[106 + 4], 4) << "voices are archive 4";
    EXPECT_EQ(bytes[106 + 5], 3);
    EXPECT_EQ(bytes[106 + 6], static_cast<uint8_t>(~'v'));

    ParsedUpdateFile parsed = ParseUpdateFile(bytes);
    EXPECT_EQ(parsed.damage, UpdateDamage::kNone);
    EXPECT_EQ(parsed.header.version, 102);
    EXPECT_EQ(parsed.header.registry_key, "Soft\\Key");
    EXPECT_EQ(parsed.header.caption, Cp932Literal("ゲーム"));
    ASSERT_EQ(parsed.records.size(), 2u);
    EXPECT_EQ(parsed.records[0].archive, 4);
    EXPECT_EQ(parsed.records[0].name, "v01");
    EXPECT_EQ(std::vector<uint8_t>(parsed.records[0].data.begin(), parsed.records[0].data.end()),
              (std::vector<uint8_t>{1, 2, 3}));
    // Records keep the order of the file and aren't sorted by version: 102 comes before 101 here.
    EXPECT_EQ(parsed.records[1].version, 101);
    EXPECT_TRUE(parsed.records[1].data.empty());
}

TEST(UpdateFile, OnlyTheFirstFiftyBytesOfATextCount) {
    std::vector<uint8_t> bytes = SerializeUpdateFile({100, std::string(60, 'k'), "c"}, {});
    // Changing the byte right after the 50 that count shows that the parser ignores it. The
    // caption must still read "c", so an overlong key can't spill into the next field.
    bytes[4 + 50] = static_cast<uint8_t>(~'x');  // byte 50 is never part of the text
    ParsedUpdateFile parsed = ParseUpdateFile(bytes);
    EXPECT_EQ(parsed.header.registry_key, std::string(50, 'k'));
    EXPECT_EQ(parsed.header.caption, "c");
}

TEST(UpdateFile, StopsAtTheFirstDamagedRecord) {
    UpdateHeader header{102, "k", "c"};
    std::vector<uint8_t> good = SerializeUpdateFile(
        header,
        {{102, UpdateArchive::kGraphic, "a", {9}}, {102, UpdateArchive::kGraphic, "b", {8, 8}}});
    // The overlong name stands between two good records. Parsing must end there with one record;
    // skipping the bad one and going on would give two.
    std::vector<uint8_t> long_name =
        SerializeUpdateFile(header, {{102, UpdateArchive::kGraphic, "a", {9}},
                                     {102, UpdateArchive::kGraphic, std::string(52, 'n'), {}},
                                     {102, UpdateArchive::kGraphic, "c", {}}});
    std::vector<uint8_t> longest =
        SerializeUpdateFile(header, {{102, UpdateArchive::kGraphic, std::string(51, 'n'), {}}});
    std::vector<uint8_t> odd_archive =
        SerializeUpdateFile(header, {{102, static_cast<UpdateArchive>(9), "a", {}}});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        UpdateDamage damage;
        size_t records;
    };
    // The limits are tested from both sides: 105 bytes are a short header and 106 a whole one
    // without records, and a name may have 51 bytes but not 52. Without its last byte, the second
    // record has 1 of its 2 data bytes and is dropped whole. An archive number outside the enum is
    // no damage.
    const Case cases[] = {
        {"whole", good, UpdateDamage::kNone, 2},
        {"empty", {}, UpdateDamage::kShortHeader, 0},
        {"header cut", {good.begin(), good.begin() + 105}, UpdateDamage::kShortHeader, 0},
        {"no records", {good.begin(), good.begin() + 106}, UpdateDamage::kNone, 0},
        {"record version cut",
         {good.begin(), good.begin() + 106 + 11 + 2},
         UpdateDamage::kCutRecord,
         1},
        {"name cut", {good.begin(), good.begin() + 106 + 11 + 6}, UpdateDamage::kCutRecord, 1},
        {"data cut", {good.begin(), good.end() - 1}, UpdateDamage::kCutRecord, 1},
        {"52-byte name", long_name, UpdateDamage::kNameTooLong, 1},
        {"51-byte name", longest, UpdateDamage::kNone, 1},
        {"unknown archive kept for the caller", odd_archive, UpdateDamage::kNone, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParsedUpdateFile parsed = ParseUpdateFile(c.bytes);
        EXPECT_EQ(parsed.damage, c.damage);
        EXPECT_EQ(parsed.records.size(), c.records);
    }
    EXPECT_EQ(ParseUpdateFile({good.begin(), good.begin() + 60}).header.version, 102)
        << "a cut header still gives the caption its version";
}

// The last two digits follow the point and are padded with a zero: 102 is 1 and 02, and 5 is 0 and
// 05.
TEST(UpdateFile, FormatsVersionsAsTheCaptionShowsThem) {
    EXPECT_EQ(FormatUpdateVersion(102), "1.02");
    EXPECT_EQ(FormatUpdateVersion(110), "1.10");
    EXPECT_EQ(FormatUpdateVersion(5), "0.05");
    EXPECT_EQ(FormatUpdateVersion(1234), "12.34");
}

}  // namespace
}  // namespace vornu
