// Any bytes as an archive index: records are read, looked up and written back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/portable/cp932.h"
#include "script/formats/archive_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vornu::ArchiveIndex index = vornu::ParseArchiveIndex(std::span<const uint8_t>(data, size));
    for (const vornu::ArchiveEntry& entry : index) {
        // Lookups lower-case the request, so only a lower-case name is reachable.
        const vornu::ArchiveEntry* found = vornu::FindArchiveEntry(index, entry.name);
        if (found != nullptr && found->name != vornu::LowerAsciiCp932(entry.name)) {
            std::abort();
        }
    }
    std::vector<uint8_t> written = vornu::SerializeArchiveIndex(index);
    if (vornu::ParseArchiveIndex(written).size() != index.size()) {
        std::abort();
    }
    return 0;
}
