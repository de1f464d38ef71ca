/*
 * Packs folders of files into an archive and slices them out again, then feeds damaged script
 * entries to the parser. Collecting sources turns file names into entry names and assembles .vsa
 * files, and it must stop with a readable error when a name or a source cannot be used. The last
 * test also runs a game to see how a damaged entry is reported to the player.
 */
#include <gtest/gtest.h>

#include "script/formats/file_bytes.h"
#include "script/formats/script_entry.h"
#include "tests/support/test_game.h"
#include "tools/archive_builder.h"

namespace vornu::test {
namespace {

// ASSERT_TRUE requires a function returning void. On failure it leaves this helper only, so the
// calling test carries on with the failure recorded.
void WriteText(const std::filesystem::path& path, std::string_view text) {
    ASSERT_TRUE(WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end())));
}

TEST(ArchiveBuilder, PacksAFolderInNameOrderAndSlicesItBack) {
    TempDir folder;
    WriteText(folder.path() / "Title.vsa", "set 1, n100\nend\n");
    WriteText(folder.path() / "data.bin", "raw bytes");
    WriteText(folder.path() / "ignored.txt", "not an entry source");
    WriteText(folder.path() / "\xe3\x81\x82.bin", "kana");  // "あ": stored as CP932
    std::vector<ArchiveSource> sources;
    std::string error;
    ASSERT_TRUE(CollectArchiveSources(folder.path(), sources, error)) << error;
    ASSERT_EQ(sources.size(), 3u);
    // The order is that of the file names before lower-casing: 'T' (0x54) sorts before 'd' (0x64),
    // so "title" comes ahead of "data".
    EXPECT_EQ(sources[0].name, "title");
    EXPECT_EQ(sources[1].name, "data");
    EXPECT_EQ(sources[2].name, "\x82\xa0");

    std::vector<uint8_t> index;
    std::vector<uint8_t> data;
    BuildArchive(sources, index, data);
    std::vector<ExtractedEntry> entries = SliceArchive(ParseArchiveIndex(index), data, true);
    ASSERT_EQ(entries.size(), 3u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, sources[i].name);
        EXPECT_EQ(entries[i].bytes, sources[i].bytes);
    }
    // The .vsa source was assembled on collection, so its bytes form a script entry and not the
    // text that was written.
    EXPECT_TRUE(ParseScriptEntry(entries[0].bytes).ok);
}

TEST(ArchiveBuilder, RefusesSourcesItCannotUse) {
    TempDir broken;
    WriteText(broken.path() / "bad.vsa", "frobnicate\n");
    std::vector<ArchiveSource> sources;
    std::string error;
    EXPECT_FALSE(CollectArchiveSources(broken.path(), sources, error));
    EXPECT_NE(error.find("bad.vsa:1: unknown instruction"), std::string::npos) << error;

    TempDir clash;
    WriteText(clash.path() / "same.bin", "a");
    // The two files differ on disk, but without extension and in lower case both would become the
    // entry "same".
    WriteText(clash.path() / "SAME.vsa", "end\n");
    sources.clear();
    EXPECT_FALSE(CollectArchiveSources(clash.path(), sources, error));
    EXPECT_NE(error.find("already makes the entry"), std::string::npos) << error;

    TempDir long_name;
    // 52 bytes is one more than an entry name may have.
    WriteText(long_name.path() / (std::string(52, 'n') + ".bin"), "a");
    sources.clear();
    EXPECT_FALSE(CollectArchiveSources(long_name.path(), sources, error));
    EXPECT_NE(error.find("at most 51 bytes"), std::string::npos) << error;
}

TEST(ScriptEntries, DamagedEntriesAreRefusedAndReportedWhenCalled) {
    std::vector<uint8_t> good = SerializeScriptEntry(ScriptEntry{{0x74, 0x00}, 1, 0, {10}, {}});
    struct Case {
        std::vector<uint8_t> bytes;
        const char* problem;
    };
    std::vector<uint8_t> negative = good;
    negative[6] = 0xFF;  // the numeric variable count
    negative[7] = 0xFF;
    negative[8] = 0xFF;
    negative[9] = 0xFF;
    std::vector<uint8_t> huge_arrays = good;
    // This sets the low byte of a little-endian count, which turns 1 array into 255.
    huge_arrays[14] = 0xFF;  // a numeric array count the file cannot hold
    std::vector<uint8_t> cut(good.begin(), good.end() - 2);
    // The first four bytes are a 32-bit value for the extent of the code. 0x7FFFFFFF reaches far
    // beyond the entry, while 2 is less than the four bytes the value itself occupies and is
    // reported as negative.
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0x7F}, "past the end"},
        {{2, 0, 0, 0}, "negative"},
        {negative, "negative"},
        {huge_arrays, "past the end"},
        {cut, "past the end"},
    };
    for (const Case& c : cases) {
        ScriptEntryResult result = ParseScriptEntry(c.bytes);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.problem.find(c.problem), std::string::npos) << result.problem;
    }
    TestGame game;
    // The damage goes unnoticed at startup; the error appears when gosubfile calls the entry, with
    // the wording for a file that cannot be opened.
    game.AddScript("start", "gosubfile \"damaged\"\nend\n");
    game.AddScriptEntry("damaged", cut);
    HeadlessRun run = BuildAndRun(game);
    EXPECT_NE(run.ErrorText().find("ファイル\r\ndamaged.BIN\r\nが開けませんでした"),
              std::string::npos)
        << run.ErrorText();
}

}  // namespace
}  // namespace vornu::test
