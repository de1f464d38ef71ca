/*
 * Builds update files from a text manifest and the source files it names, then parses and lists
 * them to check what went in. One fixture supplies a script source, a raw file and a WAV, which
 * the manifest turns into three records. The second test gives manifests with one mistake each and
 * compares the messages, with line numbers where a line is at fault.
 */
#include <gtest/gtest.h>

#include "platform/portable/cp932.h"
#include "script/formats/file_bytes.h"
#include "script/formats/script_entry.h"
#include "sound/formats/sound_entry.h"
#include "tests/support/test_game.h"
#include "tools/update_manifest.h"
#include "updater/formats/update_file.h"

namespace vornu {
namespace {

// Holds the files that kManifest names. Creation failures are recorded with EXPECT because gtest's
// ASSERT macros return from the function and can't be used in a constructor.
class ManifestDir {
public:
    ManifestDir() {
        Write("start.vsa", "    set 1, n0\n    end\n");
        Write("Raw Data.bin", "raw");
        SoundEntry sound;
        sound.format = {1, 1, 8000, 8000, 1, 8};
        sound.samples = {7, 8, 9};
        // The WAV is made from a sound entry with three samples, so the record built from it must
        // be an entry header plus 3 bytes.
        std::vector<uint8_t> wav = WavFromSoundEntry(sound);
        EXPECT_TRUE(WriteFileBytes(dir_.path() / "se01.wav", wav));
    }
    void Write(const std::string& name, std::string_view text) {
        EXPECT_TRUE(
            WriteFileBytes(dir_.path() / name, std::vector<uint8_t>(text.begin(), text.end())));
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    test::TempDir dir_;
};

// In this raw string each double backslash reaches the manifest parser as two characters, and the
// parser turns it into one. The bgm entry gives its own name, while the other two take theirs from
// the file.
constexpr std::string_view kManifest = R"(# the 1.02 patch
version = 1.02
registry_key = "Software\\Maker\\Game"
caption = "テスト"

entry scenario 1.02 start.vsa
entry bgm 1.01 "Raw Data.bin" "Theme"
entry voice 1.02 se01.wav
)";

TEST(UpdateManifest, BuildsTheUpdateFileAndListsItBack) {
    ManifestDir dir;
    std::string error;
    std::optional<std::vector<uint8_t>> bytes =
        BuildUpdateFromManifest(kManifest, dir.path(), error);
    ASSERT_TRUE(bytes) << error;
    ParsedUpdateFile update = ParseUpdateFile(*bytes);
    ASSERT_EQ(update.damage, UpdateDamage::kNone);
    // Versions are stored as whole numbers: 1.02 becomes 102 and the older bgm entry's 1.01
    // becomes 101.
    EXPECT_EQ(update.header.version, 102);
    EXPECT_EQ(update.header.registry_key, "Software\\Maker\\Game");
    EXPECT_EQ(update.header.caption, Cp932Literal("テスト"));
    ASSERT_EQ(update.records.size(), 3u);
    EXPECT_EQ(update.records[0].name, "start");
    // The script record holds the compiled entry, not the source text.
    EXPECT_TRUE(ParseScriptEntry(update.records[0].data).ok);
    EXPECT_EQ(update.records[1].archive, 3);
    EXPECT_EQ(update.records[1].version, 101);
    // Entry names are lowercased, also when the manifest spells them out as "Theme".
    EXPECT_EQ(update.records[1].name, "theme");
    EXPECT_EQ(std::string(update.records[1].data.begin(), update.records[1].data.end()), "raw");
    EXPECT_EQ(update.records[2].archive, 4);
    EXPECT_EQ(update.records[2].data.size(), kSoundEntryHeaderSize + 3);

    // The listing shows names and sizes where the manifest has source files. The voice entry's 24
    // bytes are a 21-byte header and 3 samples.
    std::string listed = ListUpdateFile(*bytes, error);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(listed, R"(version = 1.02
registry_key = "Software\\Maker\\Game"
caption = "テスト"
# entry ARCHIVE VERSION NAME SIZE_BYTES
entry scenario 1.02 "start" 29
entry bgm 1.01 "theme" 3
entry voice 1.02 "se01" 24
)");
    // Losing one byte cuts the third record short, so the message counts the two that are whole.
    bytes->pop_back();
    ListUpdateFile(*bytes, error);
    EXPECT_EQ(error, "after record 2 the file ends inside a record");
}

TEST(UpdateManifest, RefusesWhatTheUpdaterCouldNotUse) {
    ManifestDir dir;
    const std::string head = "version = 1.02\nregistry_key = \"k\"\ncaption = \"c\"\n";
    struct Case {
        std::string manifest;
        std::string error;
    };
    // A bad line is reported before the check for missing keys, as the first two cases show. The
    // long texts are one byte over their limits: 51 against 50 for the key and 52 against 51 for
    // the name.
    const Case cases[] = {
        {"version = 1.2\n", "line 1: a version is written like 1.02"},
        {"registry_key = \"" + std::string(51, 'k') + "\"\n",
         "line 1: registry_key is longer than 50 bytes"},
        {"version = 1.02\ncaption = \"c\"\n", "version, registry_key and caption are all needed"},
        {head + "entry movies 1.02 start.vsa\n",
         "line 4: the archive is one of scenario, graphic, sound, bgm, voice"},
        {head + "entry scenario 1.03 start.vsa\n",
         "line 4: the entry is newer than the update, so every run would apply it again"},
        {head + "entry scenario 1.02 start.vsa \"" + std::string(52, 'n') + "\"\n",
         "line 4: entry names are 1 to 51 bytes"},
        {head + "entry scenario 1.02 \"start.vsa\n", "line 4: a quoted text has no end"},
        {head + "colour = 1\n", "line 4: unknown key colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest);
        std::string error;
        EXPECT_FALSE(BuildUpdateFromManifest(c.manifest, dir.path(), error));
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_FALSE(
        BuildUpdateFromManifest(head + "entry scenario 1.02 missing.vsa\n", dir.path(), error));
    EXPECT_NE(error.find("missing.vsa: cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace vornu
