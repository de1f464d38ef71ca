#pragma once

#include <cstdio>
#include <memory>
#include <vector>

namespace vornu {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The data files scripts open by number (0 to the configured count).
using OpenFileTable = std::vector<OpenFile>;

}  // namespace vornu
