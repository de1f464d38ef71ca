/*
 * Builds a small installation in one temporary directory and an update.dat in another, runs the
 * updater on them and reads the results back from disk. The constructor writes system.ini at
 * version 101 and a runtime file; a test then adds archives and an update, calls Run, and compares
 * through Read, Entries or Snapshot. Message boxes are recorded instead of shown, so a run never
 * waits for an answer.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/portable/cp932.h"
#include "script/formats/archive_index.h"
#include "script/formats/file_bytes.h"
#include "shell/formats/install_config.h"
#include "tests/support/test_game.h"
#include "tools/archive_builder.h"
#include "updater/formats/update_file.h"
#include "updater/update_files.h"
#include "updater/update_run.h"

namespace vornu::test {

using updater::UpdateFiles;
using updater::UpdateRunOptions;

using NamedEntries = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Copies the characters without a terminator: Bytes("old") is 3 bytes.
inline std::vector<uint8_t> Bytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Message boxes that only remember what they were asked to show.
class RecordingBoxes : public MessageBoxes {
public:
    MessageAnswer Show(const MessageBoxRequest& request) override {
        shown.push_back(request);
        return MessageAnswer::kOk;
    }
    // The texts in UTF-8, for readable expectations.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& request : shown) {
            texts.push_back(Cp932ToUtf8Lossy(request.text));
        }
        return texts;
    }

    // In the order shown, and not cleared between runs: a second run with the same object appends
    // to the list.
    std::vector<MessageBoxRequest> shown;
};

// An installed game (system.ini, archives, the runtime) and a folder with an
// update.dat beside it.
class UpdateFixture {
public:
    UpdateFixture() {
        config.title.SetText("test");
        config.version = 101;
        config.numeric_array_count = 2;
        config.numeric_array_sizes = {10, 20};  // bytes after the record must survive
        WriteFile("system.ini", SerializeInstallConfig(config));
        WriteFile("vornu", Bytes("#!/bin/sh\n"));
    }

    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        // A failed ASSERT leaves only this function, so the test that called it still goes on.
        ASSERT_TRUE(WriteFileBytes(install_dir() / name, bytes));
    }

    void WriteArchive(ArchiveKind kind, const NamedEntries& entries) {
        std::vector<ArchiveSource> sources;
        for (const auto& [name, bytes] : entries) {
            sources.push_back({name, bytes});
        }
        std::vector<uint8_t> index;
        std::vector<uint8_t> data;
        // Offsets follow the order of the entries: three entries of 4 bytes each start at 0, 4 and
        // 8. Names are stored as given, so pass them in lower case.
        BuildArchive(sources, index, data);
        ArchiveFiles names = ArchiveFileNames(kind);
        WriteFile(std::string(names.index_name), index);
        WriteFile(std::string(names.data_name), data);
    }

    void WriteUpdate(const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(WriteFileBytes(update_dir() / "update.dat", bytes));
    }

    void WriteUpdate(int32_t version, const std::vector<UpdateRecord>& records) {
        UpdateHeader header;
        header.version = version;
        // The same key as in the registry text of install_dir_test.cpp, whose last test needs the
        // two to agree.
        header.registry_key = "Software\\Maker\\Game";
        header.caption = Cp932Literal("テスト");
        WriteUpdate(SerializeUpdateFile(header, records));
    }

    UpdateRunOptions Options() const {
        UpdateRunOptions options;
        options.current_dir = update_dir();
        // A given directory keeps the registry out of the run; a test of the registry lookup has
        // to reset it.
        options.install_dir = install_dir();
        return options;
    }

    int Run(UpdateFiles& files, RecordingBoxes& boxes) {
        return updater::RunUpdate(Options(), files, boxes);
    }

    int Run(RecordingBoxes& boxes) {
        std::unique_ptr<UpdateFiles> files = updater::MakePosixUpdateFiles();
        return Run(*files, boxes);
    }

    std::vector<uint8_t> Read(const std::string& name) const {
        // A missing file reads as empty, so the two look alike to the caller.
        return ReadFileBytes(install_dir() / name).value_or(std::vector<uint8_t>{});
    }

    int32_t InstalledVersion() const { return ParseInstallConfig(Read("system.ini")).version; }

    // Every file of the installation by name, to see what a run changed.
    std::map<std::string, std::vector<uint8_t>> Snapshot() const {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto& item : std::filesystem::directory_iterator(install_dir())) {
            std::string name = item.path().filename().string();
            files[name] = Read(name);
        }
        return files;
    }

    // The bytes each name of an archive's index points at, up to the next entry
    // or the end of the data file.
    std::map<std::string, std::vector<uint8_t>> Entries(ArchiveKind kind) const {
        // Bytes left behind by a replacement fall to the entry stored before them. With a, bb and
        // ccc at 0, 4 and 8, moving bb to 17 makes a run from 0 to 8, its old neighbour's bytes
        // included. Compare whole maps only where no such bytes follow an entry. If a name occurs
        // twice in the index, the first one is kept.
        ArchiveFiles names = ArchiveFileNames(kind);
        std::map<std::string, std::vector<uint8_t>> entries;
        ArchiveIndex index = ParseArchiveIndex(Read(std::string(names.index_name)));
        for (ExtractedEntry& entry :
             SliceArchive(index, Read(std::string(names.data_name)), false)) {
            entries.emplace(entry.name, std::move(entry.bytes));
        }
        return entries;
    }

    const std::filesystem::path& install_dir() const { return install_.path(); }
    const std::filesystem::path& update_dir() const { return update_.path(); }

    // Changing it does nothing on disk until the test serializes it and writes system.ini again.
    InstallConfig config;

private:
    TempDir install_;
    TempDir update_;
};

}  // namespace vornu::test
