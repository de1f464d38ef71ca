/*
 * Runs the updater on real files and checks what it changes, what it reports and what it returns.
 * A record is applied when its version is above the installed one: its data is appended to the
 * archive's data file and its name's index entry is pointed there or added at the end. The version
 * in system.ini is raised when the update was read without damage, and it decides what a later run
 * still applies.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/unit/updater/install_fixture.h"

namespace vornu::test {
namespace {

const std::string kFinished = "アップデート終了しました";
const std::string kDamaged = "update.datファイルが壊れているため、アップデートを中断しました";

// Takes the data as text, so that a test can list a record on one line.
UpdateRecord Record(int32_t version, UpdateArchive archive, std::string name,
                    std::string_view data) {
    return UpdateRecord{version, archive, std::move(name), Bytes(data)};
}

TEST(UpdateRun, AppliesOnlyNewerRecordsRaisesTheVersionAndASecondRunChangesNothing) {
    // The installation is at 101, so the two records of version 102 for known archives apply and
    // those of 101 and 100 don't. The record for archive 7 is passed over without a message and
    // doesn't stop the run.
    UpdateFixture game;
    game.WriteArchive(ArchiveKind::kScenario,
                      {{"start", Bytes("start-101")}, {"title", Bytes("title-100")}});
    game.WriteArchive(ArchiveKind::kGraphic, {{"bg01", Bytes("bg01-100")}});
    std::vector<uint8_t> config_before = game.Read("system.ini");
    game.WriteUpdate(102, {
                              Record(102, UpdateArchive::kScenario, "start", "start-102"),
                              Record(101, UpdateArchive::kScenario, "title", "title-101"),
                              Record(100, UpdateArchive::kGraphic, "bg01", "bg01-100 again"),
                              Record(102, UpdateArchive::kGraphic, "bg02", "bg02-102"),
                              {102, static_cast<UpdateArchive>(7), "lost", Bytes("no archive")},
                          });

    RecordingBoxes boxes;
    EXPECT_EQ(game.Run(boxes), 0);
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{kFinished});
    // The header's caption, a fixed text and the header's version in the form 1.02 are joined.
    EXPECT_EQ(Utf8(boxes.shown[0].caption), "テストアップデートVer1.02");
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::kOk);

    using Entries = std::map<std::string, std::vector<uint8_t>>;
    // "title" stays at title-100 because a record of version 101 isn't newer than an installation
    // at 101. The old bytes of "start" lie before every entry's offset now, so they show up in no
    // entry.
    EXPECT_EQ(game.Entries(ArchiveKind::kScenario),
              (Entries{{"start", Bytes("start-102")}, {"title", Bytes("title-100")}}));
    EXPECT_EQ(game.Entries(ArchiveKind::kGraphic),
              (Entries{{"bg01", Bytes("bg01-100")}, {"bg02", Bytes("bg02-102")}}));
    // Only the version changes in system.ini; the array sizes after the record stay.
    std::vector<uint8_t> config_expected = config_before;
    // One byte is enough, since 101 and 102 differ only in the lowest byte of the version.
    config_expected[kInstallVersionOffset] = 102;
    EXPECT_EQ(game.Read("system.ini"), config_expected);

    std::map<std::string, std::vector<uint8_t>> after_first = game.Snapshot();
    // Two files for each of the two archives, system.ini and the runtime.
    EXPECT_EQ(after_first.size(), 6u) << "no temporary file may be left behind";
    RecordingBoxes again;
    // The version is 102 now, so no record is newer. Applying one again would append its data once
    // more and make the data file grow, which the comparison below would catch.
    EXPECT_EQ(game.Run(again), 0);
    EXPECT_EQ(again.Texts(), std::vector<std::string>{kFinished});
    EXPECT_EQ(game.Snapshot(), after_first);
}

TEST(UpdateRun, AReplacedNameKeepsTheIndexShapeAndANewNameGrowsItAtTheEnd) {
    UpdateFixture game;
    game.WriteArchive(ArchiveKind::kSound,
                      {{"a", Bytes("AAAA")}, {"bb", Bytes("BBBB")}, {"ccc", Bytes("CCCC")}});
    std::vector<uint8_t> index_before = game.Read("SOUND.SNH");
    size_t data_before = game.Read("SOUND.SND").size();
    // Two records for one name: the last one applied wins.
    game.WriteUpdate(102, {Record(102, UpdateArchive::kSound, "bb", "first"),
                           Record(102, UpdateArchive::kSound, "bb", "second")});
    RecordingBoxes boxes;
    ASSERT_EQ(game.Run(boxes), 0);

    std::vector<uint8_t> index = game.Read("SOUND.SNH");
    // An equal size means that "bb" was changed in its place and not added a second time.
    ASSERT_EQ(index.size(), index_before.size());
    ArchiveIndex entries = ParseArchiveIndex(index);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_EQ(entries[1].name, "bb");
    EXPECT_EQ(entries[2].name, "ccc");
    // The old data is 12 bytes long. "first" goes to 12 and "second" after it to 17, where the
    // entry must point.
    EXPECT_EQ(entries[1].offset, data_before + 5);
    // Only the four offset bytes of "bb" differ.
    std::vector<uint8_t> expected = index_before;
    // The offset of "bb" starts at byte 9: 6 bytes for the record of "a" (length, name, offset),
    // then the length byte and two name bytes of "bb". With these four bytes copied over, any
    // other difference between the two indexes fails the comparison.
    std::copy(index.begin() + 1 + 1 + 4 + 1 + 2, index.begin() + 1 + 1 + 4 + 1 + 2 + 4,
              expected.begin() + 1 + 1 + 4 + 1 + 2);
    EXPECT_EQ(index, expected);
    // "first" stays in the data file although no entry points to it any more: 12 + 5 + 6 = 23
    // bytes.
    EXPECT_EQ(game.Read("SOUND.SND").size(), data_before + 5 + 6);
    EXPECT_EQ(game.Entries(ArchiveKind::kSound).at("bb"), Bytes("second"));

    // The first run raised the version to 102, so a record needs at least 103 to be applied.
    game.WriteUpdate(103, {Record(103, UpdateArchive::kSound, "newname", "new")});
    ASSERT_EQ(game.Run(boxes), 0);
    std::vector<uint8_t> grown = game.Read("SOUND.SNH");
    // The new entry takes 12 bytes: a length byte, 7 for the name and 4 for the offset. The old
    // index must stand unchanged before it.
    ASSERT_EQ(grown.size(), index.size() + 1 + 7 + 4);
    EXPECT_TRUE(std::equal(index.begin(), index.end(), grown.begin()));
    EXPECT_EQ(ParseArchiveIndex(grown).back().name, "newname");
    EXPECT_EQ(game.Entries(ArchiveKind::kSound).at("newname"), Bytes("new"));
}

TEST(UpdateRun, ANewRecordReplacesHalfARecordLeftByAnInterruptedRun) {
    UpdateFixture game;
    game.WriteArchive(ArchiveKind::kGraphic, {{"bg01", Bytes("old")}});
    std::vector<uint8_t> index = game.Read("GRAPHIC.GPH");
    std::vector<uint8_t> torn = index;
    // The length byte promises a name of 40 bytes but 7 follow, as when writing stopped halfway.
    torn.insert(torn.end(), {40, 0x9D, 0x9D, 0x9D, 0x9D, 0x9D, 0x9D, 0x9D});
    game.WriteFile("GRAPHIC.GPH", torn);
    game.WriteUpdate(102, {Record(102, UpdateArchive::kGraphic, "b", "new")});
    RecordingBoxes boxes;
    ASSERT_EQ(game.Run(boxes), 0);
    std::vector<uint8_t> expected = index;
    // The entry for "b" is its length, the complemented name and offset 3, right after "old". It
    // has 6 bytes and the torn piece had 8, so writing over the piece without shortening the file
    // would leave 2 stray bytes.
    expected.insert(expected.end(), {1, static_cast<uint8_t>(~'b'), 3, 0, 0, 0});
    EXPECT_EQ(game.Read("GRAPHIC.GPH"), expected);
}

TEST(UpdateRun, UnopenableArchivesAreReportedOncePerFileAndMissingVoicesNotAtAll) {
    UpdateFixture game;
    game.WriteArchive(ArchiveKind::kScenario, {{"start", Bytes("old")}});
    game.WriteArchive(ArchiveKind::kSound, {{"se", Bytes("old")}});
    // The sound archive keeps its index but loses its data, while the graphic and voice archives
    // have neither file.
    std::filesystem::remove(game.install_dir() / "SOUND.SND");
    game.WriteUpdate(102, {
                              Record(102, UpdateArchive::kGraphic, "bg01", "x"),
                              Record(102, UpdateArchive::kVoice, "v01", "x"),
                              Record(102, UpdateArchive::kSound, "se", "x"),
                              Record(102, UpdateArchive::kGraphic, "bg02", "x"),
                              Record(102, UpdateArchive::kVoice, "v02", "x"),
                              Record(102, UpdateArchive::kSound, "se2", "x"),
                              Record(102, UpdateArchive::kScenario, "start", "new"),
                          });
    RecordingBoxes boxes;
    EXPECT_EQ(game.Run(boxes), 0);
    std::string dir = game.install_dir().string();
    // Each archive has two records but gets one message at most. The index is named when both
    // files are missing, the data file when just that one is. Voices stay silent, and the run goes
    // on to the scenario record.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 dir + "/GRAPHIC.GPHファイルが開けませんでした",
                                 dir + "/SOUND.SNDファイルが開けませんでした",
                                 kFinished,
                             }));
    EXPECT_EQ(game.Entries(ArchiveKind::kScenario).at("start"), Bytes("new"));
    EXPECT_EQ(game.Read("SOUND.SNH").size(), 1u + 2 + 4) << "the index is left alone";
    // Records skipped for want of an archive don't hold the version back.
    EXPECT_EQ(game.InstalledVersion(), 102);
}

TEST(UpdateRun, ADamagedUpdateAppliesWhatComesBeforeTheDamageAndKeepsTheVersion) {
    UpdateHeader header{102, "Software\\Maker\\Game", "x"};
    std::vector<UpdateRecord> records = {Record(102, UpdateArchive::kScenario, "first", "1st"),
                                         Record(102, UpdateArchive::kScenario, "second", "2nd")};
    std::vector<uint8_t> good = SerializeUpdateFile(header, records);
    // The first record takes 18 bytes, so the second starts at 124. Cutting 8 bytes further on
    // leaves its version, archive and length bytes and two letters of its name.
    size_t second = kUpdateHeaderSize + 4 + 1 + 1 + 5 + 4 + 3;
    std::vector<UpdateRecord> long_name = records;
    long_name[1].name = std::string(52, 'n');
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t records_applied;
    };
    // records_applied counts the whole records before the damage. Three stray bytes at the end are
    // too few for another version field, so the file counts as damaged although both records were
    // applied.
    const Case cases[] = {
        {"header cut", {good.begin(), good.begin() + 60}, 0},
        {"cut inside the second record's name", {good.begin(), good.begin() + second + 8}, 1},
        {"cut inside the second record's data", {good.begin(), good.end() - 1}, 1},
        {"three bytes after the last record",
         [&] {
             std::vector<uint8_t> bytes = good;
             bytes.insert(bytes.end(), 3, 0);
             return bytes;
         }(),
         2},
        {"a 52-byte name", SerializeUpdateFile(header, long_name), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes the installation, so each needs its own.
        UpdateFixture game;
        game.WriteArchive(ArchiveKind::kScenario, {{"start", Bytes("old")}});
        game.WriteUpdate(c.bytes);
        RecordingBoxes boxes;
        EXPECT_EQ(game.Run(boxes), -1);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kDamaged});
        std::map<std::string, std::vector<uint8_t>> entries = game.Entries(ArchiveKind::kScenario);
        EXPECT_EQ(entries.count("first"), c.records_applied >= 1 ? 1u : 0u);
        EXPECT_EQ(entries.count("second"), c.records_applied >= 2 ? 1u : 0u);
        EXPECT_EQ(game.InstalledVersion(), 101);

        // The repaired file still applies, since the version was not raised.
        game.WriteUpdate(good);
        // Both records are still newer than 101. Where "first" was applied before, it is applied
        // again and its entry replaced, which does no harm to the result.
        EXPECT_EQ(game.Run(boxes), 0);
        EXPECT_EQ(game.Entries(ArchiveKind::kScenario).at("second"), Bytes("2nd"));
        EXPECT_EQ(game.InstalledVersion(), 102);
    }
}

// Each case starts from a working installation and update, and prepare then spoils one thing. A
// missing update.dat ends the run with -1 and no message; a missing runtime or system.ini is
// reported. A newer game is no failure: it gets the usual closing message and 0.
TEST(UpdateRun, StopsBeforeChangingAnythingWhenTheGameCannotBeUpdated) {
    struct Case {
        const char* what;
        std::function<void(UpdateFixture&)> prepare;
        int exit_value;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"no update.dat",
         [](UpdateFixture& game) { std::filesystem::remove(game.update_dir() / "update.dat"); },
         -1,
         {}},
        {"no runtime in the directory",
         [](UpdateFixture& game) { std::filesystem::remove(game.install_dir() / "vornu"); },
         -1,
         {"ゲームのインストールされた場所が見つかりませんでした"}},
        {"no system.ini",
         [](UpdateFixture& game) { std::filesystem::remove(game.install_dir() / "system.ini"); },
         -1,
         {"system.iniファイルが開けませんでした"}},
        {"the game is already newer",
         [](UpdateFixture& game) {
             // The fixture wrote system.ini in its constructor, so the changed version has to be
             // written out again.
             game.config.version = 103;
             game.WriteFile("system.ini", SerializeInstallConfig(game.config));
         },
         0,
         {kFinished}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateFixture game;
        game.WriteArchive(ArchiveKind::kScenario, {{"start", Bytes("old")}});
        game.WriteUpdate(102, {Record(102, UpdateArchive::kScenario, "start", "new")});
        c.prepare(game);
        // Taken after prepare, which may itself change the installation. For the newer game,
        // equality also means that its version isn't lowered from 103 to 102.
        std::map<std::string, std::vector<uint8_t>> before = game.Snapshot();
        RecordingBoxes boxes;
        EXPECT_EQ(game.Run(boxes), c.exit_value);
        EXPECT_EQ(boxes.Texts(), c.texts);
        EXPECT_EQ(game.Snapshot(), before);
    }
}

TEST(UpdateRun, FindsEveryFileRegardlessOfCase) {
    UpdateFixture game;
    game.WriteArchive(ArchiveKind::kScenario, {{"start", Bytes("old")}});
    std::filesystem::path dir = game.install_dir();
    // Renaming comes after writing because the fixture writes fixed spellings. The runtime changes
    // more than its case: it is accepted with .EXE as well as without an extension.
    std::filesystem::rename(dir / "SCENARIO.SNH", dir / "scenario.snh");
    std::filesystem::rename(dir / "SCENARIO.SNR", dir / "Scenario.Snr");
    std::filesystem::rename(dir / "system.ini", dir / "SYSTEM.INI");
    std::filesystem::rename(dir / "vornu", dir / "VORNU.EXE");
    game.WriteUpdate(102, {Record(102, UpdateArchive::kScenario, "start", "new")});
    std::filesystem::rename(game.update_dir() / "update.dat", game.update_dir() / "UPDATE.DAT");

    RecordingBoxes boxes;
    EXPECT_EQ(game.Run(boxes), 0);
    std::map<std::string, std::vector<uint8_t>> files = game.Snapshot();
    // Still four files: the run wrote to the ones it found and created no second file under the
    // usual spelling.
    EXPECT_EQ(files.size(), 4u);
    EXPECT_EQ(ParseInstallConfig(files.at("SYSTEM.INI")).version, 102);
    ArchiveIndex index = ParseArchiveIndex(files.at("scenario.snh"));
    ASSERT_EQ(index.size(), 1u);
    // "old" fills bytes 0 to 2, so the appended "new" starts at 3.
    EXPECT_EQ(index[0].offset, 3u);
    EXPECT_EQ(files.at("Scenario.Snr"), Bytes("oldnew"));
}

}  // namespace
}  // namespace vornu::test
