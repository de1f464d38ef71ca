/*
 * Takes a named lock file without waiting and keeps its descriptor open, and with it the lock,
 * until the object goes.
 */
#include "platform/sdl/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vornu {

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool SingleInstance::Claim(std::string_view name) {
    std::filesystem::path directory;
    if (const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR"); runtime_dir && *runtime_dir) {
        directory = runtime_dir;
    } else {
        std::error_code error;
        directory = std::filesystem::temp_directory_path(error);
        if (error) {
            directory = "/tmp";
        }
    }
    std::filesystem::path path = directory / (std::string(name) + ".lock");
    // O_CLOEXEC keeps programs started from this one from inheriting the descriptor, which would
    // hold the lock after this process ends.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        return false;
    }
    return ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

}  // namespace vornu
