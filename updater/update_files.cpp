/*
 * Implements the updater's file access with POSIX calls. PosixUpdateFiles opens files and hands
 * out PosixHandle objects, which write at explicit offsets and close their descriptor when
 * destroyed. Failures come back as null, nullopt or false, except that Remove reports nothing.
 */
#include "updater/update_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "script/formats/file_bytes.h"

namespace vornu::updater {

namespace {

// Sole owner of its descriptor. Copying is deleted because two copies would close the same number
// twice.
class PosixHandle : public UpdateFileHandle {
public:
    explicit PosixHandle(int fd) : fd_(fd) {}
    ~PosixHandle() override { ::close(fd_); }
    PosixHandle(const PosixHandle&) = delete;
    PosixHandle& operator=(const PosixHandle&) = delete;

    std::optional<uint64_t> Size() override {
        struct stat status {};
        if (::fstat(fd_, &status) != 0) {
            return std::nullopt;
        }
        return static_cast<uint64_t>(status.st_size);
    }

    bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override {
        // pwrite may write less than asked, so the loop continues after the part done. An
        // interrupted call is repeated; a result of 0 counts as failure, which prevents an endless
        // loop. Empty input succeeds at once.
        size_t written = 0;
        while (written < bytes.size()) {
            ssize_t n = ::pwrite(fd_, bytes.data() + written, bytes.size() - written,
                                 static_cast<off_t>(offset + written));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            written += static_cast<size_t>(n);
        }
        return true;
    }

    bool Truncate(uint64_t size_bytes) override {
        return ::ftruncate(fd_, static_cast<off_t>(size_bytes)) == 0;
    }

    // PatchArchive relies on this to have the data on disk before it touches the index.
    bool Sync() override { return ::fsync(fd_) == 0; }

private:
    int fd_ = -1;
};

// The mode matters only when the flags create a file, and the umask narrows it further.
std::unique_ptr<UpdateFileHandle> Open(const std::filesystem::path& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    // Directories, devices and pipes are refused. No handle owns the descriptor yet, so it is
    // closed by hand.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixHandle>(fd);
}

class PosixUpdateFiles : public UpdateFiles {
public:
    std::optional<std::vector<uint8_t>> ReadAll(const std::filesystem::path& path) override {
        return ReadFileBytes(path);
    }

    // Without O_CREAT a missing file gives null instead of an empty new one.
    std::unique_ptr<UpdateFileHandle> OpenExisting(const std::filesystem::path& path) override {
        return Open(path, O_RDWR);
    }

    // An existing file loses its contents as soon as it is opened.
    std::unique_ptr<UpdateFileHandle> Create(const std::filesystem::path& path) override {
        return Open(path, O_WRONLY | O_CREAT | O_TRUNC);
    }

    // Replaces an existing target in one step; both paths must be on the same file system.
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return std::rename(from.c_str(), to.c_str()) == 0;
    }

    void Remove(const std::filesystem::path& path) override { ::unlink(path.c_str()); }

    // Syncing a file does not cover its directory entry, so a creation or rename needs this to
    // survive a crash.
    bool SyncDirectory(const std::filesystem::path& directory) override {
        int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        bool synced = ::fsync(fd) == 0;
        ::close(fd);
        return synced;
    }
};

}  // namespace

std::unique_ptr<UpdateFiles> MakePosixUpdateFiles() {
    return std::make_unique<PosixUpdateFiles>();
}

}  // namespace vornu::updater
