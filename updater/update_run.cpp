/*
 * Brings an installed game up to the version in the update file. The run reads the update, locates
 * the installation, compares versions, patches the archives record by record and raises the stored
 * version last. That stored version is the only progress mark: while it keeps its old value,
 * another run selects the same records again, so nothing may raise it before the patching is over.
 * Messages go through one reporter whose caption comes from the update's own header.
 */
#include "updater/update_run.h"

#include <set>
#include <string>
#include <utility>

#include "platform/portable/cp932.h"
#include "platform/portable/game_files.h"
#include "script/formats/byte_writer.h"
#include "shell/formats/install_config.h"
#include "updater/archive_patch.h"
#include "updater/formats/update_file.h"
#include "updater/install_dir_finder.h"
#include "updater/texts.h"

namespace vornu::updater {

namespace {

// A POSIX parent process sees only the low eight bits of an exit value, so -1 arrives there as
// 255.
constexpr int kFailed = -1;

// Holds a reference to the message boxes, which must outlive it.
class Reporter {
public:
    Reporter(MessageBoxes& boxes, std::string caption)
        : boxes_(boxes), caption_(std::move(caption)) {}

    void Show(std::string text) {
        MessageBoxRequest request;
        request.caption = caption_;
        request.text = std::move(text);
        request.buttons = MessageButtons::kOk;
        boxes_.Show(request);
    }

    // A file the player can look for: its full path, then the text.
    void ShowFile(const std::filesystem::path& path, const std::string& suffix) {
        // Only the path is converted to CP932; the suffix is appended as it is and must already be
        // in that encoding. A path that can't be converted is shown unconverted.
        std::string shown = path.string();
        Show(Utf8ToCp932(shown).value_or(shown) + suffix);
    }

private:
    MessageBoxes& boxes_;
    std::string caption_;
};

// Rewrites the installed version, keeping every other byte of the file. The new
// contents go to a temporary file that replaces the old one only when complete.
bool RaiseInstalledVersion(UpdateFiles& files, const std::filesystem::path& system_ini,
                           std::vector<uint8_t> contents, int32_t version) {
    // A rename needs write permission on the directory, not on the file it replaces, so this open
    // is what makes a read-only file count as a failure.
    if (files.OpenExisting(system_ini) == nullptr) {
        return false;
    }
    // Must come before the store below, which would otherwise write past the end of a short
    // vector.
    if (contents.size() < kInstallConfigSize) {
        contents.resize(kInstallConfigSize);  // the runtime reads a short record as zeros
    }
    StoreU32(contents.data() + kInstallVersionOffset, static_cast<uint32_t>(version));
    std::filesystem::path temporary = system_ini;
    temporary += ".update-tmp";
    std::unique_ptr<UpdateFileHandle> file = files.Create(temporary);
    if (file == nullptr) {
        return false;
    }
    // The contents are synced before the rename, so that a crash can't leave the final name on a
    // file whose data never reached the disk.
    bool written = file->WriteAt(0, contents) && file->Sync();
    file.reset();
    if (!written || !files.Rename(temporary, system_ini)) {
        files.Remove(temporary);
        return false;
    }
    // On failure here the new file already has the final name; only its durability is in doubt.
    return files.SyncDirectory(system_ini.parent_path());
}

}  // namespace

int RunUpdate(const UpdateRunOptions& options, UpdateFiles& files, MessageBoxes& boxes) {
    std::optional<std::filesystem::path> update_path =
        FindInDirectory(options.current_dir, "update.dat");
    std::optional<std::vector<uint8_t>> update_bytes =
        update_path ? files.ReadAll(*update_path) : std::nullopt;
    if (!update_bytes) {
        return kFailed;
    }
    ParsedUpdateFile update = ParseUpdateFile(*update_bytes);
    Reporter reporter(boxes, update.header.caption + texts::CaptionVersionWord() +
                                 FormatUpdateVersion(update.header.version));
    if (update.damage == UpdateDamage::kShortHeader) {
        reporter.Show(texts::UpdateFileDamaged());
        return kFailed;
    }

    // The registry key comes from the update's header, so the search can't start before the header
    // is known to be whole.
    std::optional<std::filesystem::path> install_dir = FindInstallDir(
        {options.install_dir, options.wine_prefix, update.header.registry_key}, files);
    if (!install_dir) {
        reporter.Show(texts::InstallDirNotFound());
        return kFailed;
    }
    std::optional<std::filesystem::path> system_ini = FindInDirectory(*install_dir, "system.ini");
    std::optional<std::vector<uint8_t>> config_bytes =
        system_ini ? files.ReadAll(*system_ini) : std::nullopt;
    if (!config_bytes) {
        reporter.Show(texts::SystemIniUnopenable());
        return kFailed;
    }
    int32_t installed_version = ParseInstallConfig(*config_bytes).version;
    // An equal version counts as up to date. This returns before the later damage check, so
    // damaged records don't matter to a game that needs none of them.
    if (installed_version >= update.header.version) {
        reporter.Show(texts::UpdateFinished());
        return 0;
    }

    // Each archive's index and data file is complained about once; a game without
    // voices has no voice archive, and that is no news to the player.
    std::set<std::pair<uint8_t, PatchResult>> reported;
    for (const UpdateRecordView& record : update.records) {
        // With version 2 installed, records for 1 and 2 are skipped and one for 3 is applied. The
        // archive number is checked here because the cast below accepts any value.
        if (record.version <= installed_version || record.archive >= kUpdateArchiveCount) {
            continue;
        }
        auto archive = static_cast<UpdateArchive>(record.archive);
        PatchOutcome outcome = PatchArchive(files, *install_dir, archive, record.name, record.data);
        switch (outcome.result) {
            case PatchResult::kApplied:
                break;
            case PatchResult::kIndexUnopenable:
            case PatchResult::kDataUnopenable:
                // The insert succeeds only the first time a pair is seen. Either way the loop goes
                // on, and an archive that can't be opened doesn't keep the version from being
                // raised.
                if (archive != UpdateArchive::kVoice &&
                    reported.insert({record.archive, outcome.result}).second) {
                    reporter.ShowFile(outcome.file, texts::FileUnopenableSuffix());
                }
                break;
            case PatchResult::kWriteFailed:
                // The version stays, so that running the update again completes it.
                reporter.ShowFile(outcome.file, texts::FileUnwritableSuffix());
                return kFailed;
        }
    }
    // Checked after the loop, so the records that could be parsed are already applied, but the
    // version stays and a run with an intact file goes through them again.
    if (update.damage != UpdateDamage::kNone) {
        reporter.Show(texts::UpdateFileDamaged());
        return kFailed;
    }
    if (!RaiseInstalledVersion(files, *system_ini, std::move(*config_bytes),
                               update.header.version)) {
        return kFailed;
    }
    reporter.Show(texts::UpdateFinished());
    return 0;
}

}  // namespace vornu::updater
