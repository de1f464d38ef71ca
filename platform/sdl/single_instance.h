#pragma once

#include <string_view>

namespace vornu {

// Only one copy of the runtime runs at a time: a lock file in the user's runtime
// directory (or the temporary directory), held with flock for the whole run.
class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another copy holds the lock or the lock cannot be made.
    bool Claim(std::string_view name);

private:
    int fd_ = -1;
};

}  // namespace vornu
