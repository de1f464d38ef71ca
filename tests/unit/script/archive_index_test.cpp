#include <gtest/gtest.h>

#include "platform/portable/cp932.h"
#include "script/formats/archive_index.h"

namespace vornu {
namespace {

TEST(ArchiveIndex, ReadsCompleteRecordsAndIgnoresACutOffTail) {
    ArchiveIndex written = {{"start", 0}, {"title", 1234}, {"", 7}};
    std::vector<uint8_t> bytes = SerializeArchiveIndex(written);
    // Names are stored complemented.
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[1], static_cast<uint8_t>(~'s'));
    ArchiveIndex read = ParseArchiveIndex(bytes);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1].name, "title");
    EXPECT_EQ(read[1].offset, 1234u);

    for (size_t cut = 1; cut < 6; ++cut) {
        std::vector<uint8_t> damaged(bytes.begin(), bytes.end() - static_cast<long>(cut));
        EXPECT_EQ(ParseArchiveIndex(damaged).size(), 2u) << "cut " << cut;
    }
    EXPECT_TRUE(ParseArchiveIndex({}).empty());
}

TEST(ArchiveIndex, LookupLowerCasesAsciiOnlyAndTheFirstEntryWins) {
    // 0x82 0x60 is a double-byte character whose trail byte looks like 'A'... almost:
    // 0x83 0x41 is "ア", trail byte 'A', which must stay upper case.
    std::string katakana = "\x83\x41";
    ArchiveIndex index = {{"start", 1}, {"start", 2}, {"bg" + katakana + "x", 3}};
    ASSERT_NE(FindArchiveEntry(index, "Start"), nullptr);
    EXPECT_EQ(FindArchiveEntry(index, "START")->offset, 1u);
    EXPECT_EQ(FindArchiveEntry(index, "BG" + katakana + "X")->offset, 3u);
    EXPECT_EQ(FindArchiveEntry(index, "bg\x83\x61x"), nullptr);
    EXPECT_EQ(FindArchiveEntry(index, "missing"), nullptr);
}

}  // namespace
}  // namespace vornu
