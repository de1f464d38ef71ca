/*
 * Shows that an update interrupted at any counted file operation leaves usable archives and can be
 * finished by running it again. A clean run through a counting file layer finds how many
 * operations there are. The same update is then repeated on a fresh install for each operation,
 * failing there once or from there on. After each failure the archives are read back and checked,
 * then a normal run must complete the update and give the same index as the clean run.
 */
#include <gtest/gtest.h>

#include "script/formats/script_entry.h"
#include "sound/formats/sound_entry.h"
#include "tests/unit/updater/install_fixture.h"

namespace vornu::test {
namespace {

using updater::UpdateFileHandle;

// Makes the k-th write or flush of a run fail (counting from 1). Once, or, to
// stand for the updater being killed there, that one and every later one. A
// failed write that extends a file leaves its first half behind, as a torn append
// would; a failed overwrite of a few bytes inside a file leaves them as they were.
class FaultyFiles : public UpdateFiles {
public:
    enum class Mode { kOnce, kCrash };

    FaultyFiles(int fail_at, Mode mode) : fail_at_(fail_at), mode_(mode) {}

    // With fail_at 0 nothing fails, and this tells how many operations a whole run makes.
    int operations() const { return count_; }

    // Every counted operation must call this exactly once, before touching the real file. With
    // fail_at 3, kOnce fails operation 3 alone, while kCrash fails 3, 4, 5 and so on. An extra
    // call would shift the numbering.
    bool NextFails() {
        ++count_;
        return fail_at_ > 0 && (count_ == fail_at_ || (mode_ == Mode::kCrash && count_ > fail_at_));
    }

    // Reading, opening, creating and removing go straight through without being counted; writes,
    // truncations, syncs and renames are the steps that can fail.
    std::optional<std::vector<uint8_t>> ReadAll(const std::filesystem::path& path) override {
        return real_->ReadAll(path);
    }
    std::unique_ptr<UpdateFileHandle> OpenExisting(const std::filesystem::path& path) override {
        return Wrap(real_->OpenExisting(path));
    }
    std::unique_ptr<UpdateFileHandle> Create(const std::filesystem::path& path) override {
        return Wrap(real_->Create(path));
    }
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        // The count is taken first, so a failing rename never reaches the disk and both names stay
        // as they were.
        return !NextFails() && real_->Rename(from, to);
    }
    void Remove(const std::filesystem::path& path) override { real_->Remove(path); }
    bool SyncDirectory(const std::filesystem::path& directory) override {
        return !NextFails() && real_->SyncDirectory(directory);
    }

private:
    // Each open file refers back to its owner, so operations on different files share one count.
    // The FaultyFiles must outlive its handles.
    class Handle : public UpdateFileHandle {
    public:
        Handle(FaultyFiles& owner, std::unique_ptr<UpdateFileHandle> real)
            : owner_(owner), real_(std::move(real)) {}
        std::optional<uint64_t> Size() override { return real_->Size(); }
        bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override {
            if (!owner_.NextFails()) {
                return real_->WriteAt(offset, bytes);
            }
            // A write at or past the end counts as an append, as does one to a file whose size
            // can't be read. Of 10 bytes, the first 5 then land before the failure is reported.
            if (offset >= real_->Size().value_or(0)) {
                real_->WriteAt(offset, bytes.first(bytes.size() / 2));
            }
            return false;
        }
        bool Truncate(uint64_t size_bytes) override {
            return !owner_.NextFails() && real_->Truncate(size_bytes);
        }
        bool Sync() override { return !owner_.NextFails() && real_->Sync(); }

    private:
        FaultyFiles& owner_;
        std::unique_ptr<UpdateFileHandle> real_;
    };

    std::unique_ptr<UpdateFileHandle> Wrap(std::unique_ptr<UpdateFileHandle> real) {
        // A file that couldn't be opened stays null, so the updater sees the real failure and not
        // a wrapper around nothing.
        if (!real) {
            return nullptr;
        }
        return std::make_unique<Handle>(*this, std::move(real));
    }

    std::unique_ptr<UpdateFiles> real_ = updater::MakePosixUpdateFiles();
    int fail_at_ = 0;
    Mode mode_ = Mode::kOnce;
    // Runs over the object's whole life and is never reset, so each update run needs a new
    // FaultyFiles.
    int count_ = 0;
};

// Builds a script entry that parses. Different opcodes and variable counts make the old and new
// bytes differ, so the checks can tell which one an index entry points to.
std::vector<uint8_t> Script(uint8_t opcode, int32_t variables) {
    ScriptEntry entry;
    entry.code = {opcode, 0, 116, 0};
    entry.numeric_variables = variables;
    entry.numeric_array_sizes = {10};
    return SerializeScriptEntry(entry);
}

std::vector<uint8_t> Sound(uint8_t sample, size_t count) {
    SoundEntry entry;
    entry.format = {1, 1, 22050, 22050, 1, 8};
    entry.samples.assign(count, sample);
    return SerializeSoundEntry(entry);
}

// A name in both lists is replaced by the update, one in new_entries alone is added, and one in
// old_entries alone must survive unchanged.
struct ArchiveCase {
    ArchiveKind kind;
    NamedEntries old_entries;
    NamedEntries new_entries;  // what the update brings, also under new names
};

// Returns the same data on every call, so it serves both to set up an install and as the expected
// result. It covers a replaced, a kept and an added script, a picture replaced by longer bytes,
// and a sound growing from 9 to 30 samples.
std::vector<ArchiveCase> Archives() {
    return {
        {ArchiveKind::kScenario,
         {{"start", Script(6, 1)}, {"title", Script(6, 2)}},
         {{"start", Script(7, 3)}, {"ending", Script(8, 4)}}},
        {ArchiveKind::kGraphic,
         {{"bg01", Bytes("old picture")}},
         {{"bg01", Bytes("the new picture")}, {"bg02", Bytes("another")}}},
        {ArchiveKind::kSound, {{"se01", Sound(1, 9)}}, {{"se01", Sound(2, 30)}}},
    };
}

UpdateArchive UpdateArchiveOf(ArchiveKind kind) {
    switch (kind) {
        case ArchiveKind::kGraphic:
            return UpdateArchive::kGraphic;
        case ArchiveKind::kSound:
            return UpdateArchive::kSound;
        default:
            // Scenario is also the default, so another kind added to Archives() needs its own case
            // here, or its records would go to the scenario archive.
            return UpdateArchive::kScenario;
    }
}

// Installs the old archives and writes one update with five records, all at version 102. The
// failure numbering relies on this giving the same starting point each time.
void Prepare(UpdateFixture& game) {
    std::vector<UpdateRecord> records;
    for (const ArchiveCase& archive : Archives()) {
        game.WriteArchive(archive.kind, archive.old_entries);
        for (const auto& [name, bytes] : archive.new_entries) {
            records.push_back({102, UpdateArchiveOf(archive.kind), name, bytes});
        }
    }
    game.WriteUpdate(102, records);
}

// The result points into entries and is valid while that list lives; null means the name isn't
// there.
const std::vector<uint8_t>* Find(const NamedEntries& entries, const std::string& name) {
    for (const auto& [entry_name, bytes] : entries) {
        if (entry_name == name) {
            return &bytes;
        }
    }
    return nullptr;
}

bool HoldsAt(const std::filesystem::path& data_file, uint32_t offset,
             const std::vector<uint8_t>* expected) {
    // A null expectation gives false, so callers can pass a version that doesn't exist. A failed
    // or short read compares unequal and is false as well.
    return expected != nullptr &&
           ReadFileRegion(data_file, offset, expected->size()) == std::optional(*expected);
}

// Reads every archive the way the runtime does. Each name must be there with its
// old or its new bytes, or, if the update brings it, not yet there; with
// `complete` every entry must be the new one where there is a new one.
void ExpectArchivesIntact(const UpdateFixture& game, bool complete) {
    for (const ArchiveCase& archive : Archives()) {
        ArchiveFiles names = ArchiveFileNames(archive.kind);
        SCOPED_TRACE(std::string(names.index_name));
        std::filesystem::path data_file = game.install_dir() / std::string(names.data_name);
        ArchiveIndex index = ParseArchiveIndex(game.Read(std::string(names.index_name)));
        std::set<std::string> seen;
        for (const ArchiveEntry& entry : index) {
            SCOPED_TRACE(entry.name);
            // insert reports false for a name already seen, which would mean that the update added
            // an entry where it should have replaced one.
            EXPECT_TRUE(seen.insert(entry.name).second) << "a name twice in the index";
            const std::vector<uint8_t>* old_bytes = Find(archive.old_entries, entry.name);
            const std::vector<uint8_t>* new_bytes = Find(archive.new_entries, entry.name);
            // Neither list knowing the name would mean a garbled index. ASSERT leaves this helper,
            // not the test that called it.
            ASSERT_TRUE(old_bytes || new_bytes) << "a name nobody wrote";
            if (complete) {
                // An entry the update doesn't bring, such as "title", must still have its old
                // bytes.
                EXPECT_TRUE(HoldsAt(data_file, entry.offset, new_bytes ? new_bytes : old_bytes));
            } else {
                // For an added name such as "ending" there are no old bytes, so once it is in the
                // index its new data must already be complete.
                EXPECT_TRUE(HoldsAt(data_file, entry.offset, old_bytes) ||
                            HoldsAt(data_file, entry.offset, new_bytes));
            }
            if (archive.kind == ArchiveKind::kScenario) {
                EXPECT_TRUE(ReadScriptEntry(data_file, entry.offset).ok);
            }
            if (archive.kind == ArchiveKind::kSound) {
                std::string problem;
                EXPECT_TRUE(
                    ParseSoundEntry(*ReadFileRegion(data_file, entry.offset, 1 << 16), problem));
            }
        }
        // Checked after interrupted runs too: an old name may point to old or new data but may
        // never vanish.
        for (const auto& [name, bytes] : archive.old_entries) {
            EXPECT_EQ(seen.count(name), 1u) << name << " was lost";
        }
        if (complete) {
            // After a finished update the index must hold exactly the union of both lists, for
            // scenario "start", "title" and "ending".
            std::set<std::string> all;
            for (const NamedEntries* entries : {&archive.old_entries, &archive.new_entries}) {
                for (const auto& [name, bytes] : *entries) {
                    all.insert(name);
                }
            }
            EXPECT_EQ(seen, all);
        }
    }
}

// Keeps the order of the index, so comparing two results also catches entries that were added in a
// different order.
std::vector<std::string> IndexNames(const UpdateFixture& game, ArchiveKind kind) {
    std::vector<std::string> names;
    for (const ArchiveEntry& entry :
         ParseArchiveIndex(game.Read(std::string(ArchiveFileNames(kind).index_name)))) {
        names.push_back(entry.name);
    }
    return names;
}

TEST(UpdateCrashSafety, AFailedWriteOrFlushAnywhereLeavesEveryArchiveReadableAndRepairable) {
    UpdateFixture reference;
    Prepare(reference);
    // A run without failures, to learn the number of operations. Each later run starts from the
    // same state, so its k-th operation is the same step.
    FaultyFiles counting(0, FaultyFiles::Mode::kOnce);
    RecordingBoxes boxes;
    ASSERT_EQ(reference.Run(counting, boxes), 0);
    ExpectArchivesIntact(reference, true);
    const int operations = counting.operations();
    // Guards against a sweep that tests next to nothing because the operations were no longer
    // being counted.
    ASSERT_GT(operations, 10);

    for (FaultyFiles::Mode mode : {FaultyFiles::Mode::kOnce, FaultyFiles::Mode::kCrash}) {
        for (int k = 1; k <= operations; ++k) {
            SCOPED_TRACE((mode == FaultyFiles::Mode::kCrash ? "killed at " : "failed once at ") +
                         std::to_string(k));
            // A fresh install for each k, so that damage from one failure can't affect the next.
            UpdateFixture game;
            Prepare(game);
            FaultyFiles faulty(k, mode);
            RecordingBoxes faulty_boxes;
            // A failure at any step, even a single one, must make the run report -1.
            EXPECT_EQ(game.Run(faulty, faulty_boxes), -1);
            // Only the very last step, making the renamed system.ini durable, comes
            // after the version is raised, and by then every record is in.
            bool raised = game.InstalledVersion() == 102;
            EXPECT_TRUE(!raised || k == operations);
            // If the version was raised, every entry must be the new one; otherwise a mixture of
            // old and new is accepted.
            ExpectArchivesIntact(game, raised);

            RecordingBoxes repair_boxes;
            // Runs on the same directory through the ordinary file layer, so it has to cope with
            // torn appends and half-finished steps left by the failed run.
            EXPECT_EQ(game.Run(repair_boxes), 0);
            EXPECT_EQ(game.InstalledVersion(), 102);
            ExpectArchivesIntact(game, true);
            for (const ArchiveCase& archive : Archives()) {
                // The repaired index must match the clean run's name for name and in order, so an
                // interruption leaves no trace there.
                EXPECT_EQ(IndexNames(game, archive.kind), IndexNames(reference, archive.kind));
            }
        }
    }
}

}  // namespace
}  // namespace vornu::test
