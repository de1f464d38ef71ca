// Any bytes as "system.ini": read, checked, and written back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "shell/formats/install_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vornu::InstallConfig config = vornu::ParseInstallConfig(std::span<const uint8_t>(data, size));
    (void)vornu::CheckInstallConfig(config);
    std::array<uint8_t, vornu::kInstallConfigSize> record = vornu::SerializeInstallRecord(config);
    size_t common = size < record.size() ? size : record.size();
    if (std::memcmp(record.data(), data, common) != 0) {
        std::abort();  // the record must be written back exactly as it was read
    }
    return 0;
}
