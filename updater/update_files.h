#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vornu::updater {

// An open file of the installed game. Every change goes through WriteAt and
// Truncate and is durable only after Sync.
class UpdateFileHandle {
public:
    virtual ~UpdateFileHandle() = default;
    virtual std::optional<uint64_t> Size() = 0;
    virtual bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes) = 0;
    virtual bool Truncate(uint64_t size_bytes) = 0;
    virtual bool Sync() = 0;
};

// The file operations the updater makes, in one place so that tests can make any
// of them fail and check what a crash at that moment would leave behind.
class UpdateFiles {
public:
    virtual ~UpdateFiles() = default;
    virtual std::optional<std::vector<uint8_t>> ReadAll(const std::filesystem::path& path) = 0;
    // An existing file, for reading and writing; never created or truncated.
    virtual std::unique_ptr<UpdateFileHandle> OpenExisting(const std::filesystem::path& path) = 0;
    // A new or emptied file for writing.
    virtual std::unique_ptr<UpdateFileHandle> Create(const std::filesystem::path& path) = 0;
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual void Remove(const std::filesystem::path& path) = 0;
    // Makes a rename in the directory durable.
    virtual bool SyncDirectory(const std::filesystem::path& directory) = 0;
};

// The real file system through POSIX calls.
std::unique_ptr<UpdateFiles> MakePosixUpdateFiles();

}  // namespace vornu::updater
