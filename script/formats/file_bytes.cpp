/*
 * Reads files wholly or in part and writes them either in place or by way of a replacement. Reads
 * use stdio, and the whole-file read is simply a region read without a limit. WriteFileAtomically
 * uses file descriptors instead, because it has to sync the data before the rename.
 */
#include "script/formats/file_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

namespace vornu {

namespace {

// unique_ptr does not call its deleter for null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
    return ReadFileRegion(path, 0, UINT64_MAX);
}

std::optional<std::vector<uint8_t>> ReadFileRegion(const std::filesystem::path& path,
                                                   uint64_t offset, uint64_t max_bytes) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    std::error_code error;
    uint64_t size = std::filesystem::file_size(path, error);
    if (error) {
        // Not a regular file (a directory, say): treat as unopenable.
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    // Starting at or past the end is an empty result, not a failure; it also keeps the subtraction
    // below from wrapping.
    if (offset >= size) {
        return bytes;
    }
    // With size 100, offset 90 and a limit of 50, this gives 10.
    uint64_t count = std::min<uint64_t>(size - offset, max_bytes);
    if (fseeko(file.get(), static_cast<off_t>(offset), SEEK_SET) != 0) {
        return bytes;
    }
    bytes.resize(count);
    size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // Drops the zero-filled tail if fewer bytes arrived than the size promised.
    bytes.resize(got);
    return bytes;
}

bool WriteFileBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return false;
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return false;
    }
    // Small writes may still sit in the stdio buffer, so their errors can first show up here.
    return std::fflush(file.get()) == 0;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::filesystem::path temporary = path;
    // The same directory keeps both names on one file system, which rename requires.
    temporary += ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    size_t written = 0;
    // write may accept only part of the data, so the rest is offered again.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // The contents must reach the disk before the new name points at them.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace vornu
