// Any bytes as a script entry from the scenario data file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "script/formats/script_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vornu::ScriptEntryResult result = vornu::ParseScriptEntry(std::span<const uint8_t>(data, size));
    if (result.ok) {
        if (vornu::ScriptEntrySize(result.entry) > size) {
            std::abort();  // an entry never claims more bytes than there were
        }
        std::vector<uint8_t> written = vornu::SerializeScriptEntry(result.entry);
        if (!vornu::ParseScriptEntry(written).ok) {
            std::abort();
        }
    }
    return 0;
}
