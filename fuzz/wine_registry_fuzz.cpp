// The Wine registry reader on arbitrary text: user.reg is a file the player's
// other programs write too.
#include <cstdint>
#include <string_view>

#include "platform/portable/wine_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    vornu::FindWineRegistryString(text, "Software\\Maker\\Game", "SYSTEM");
    vornu::FindWineRegistryString(text, "", "");
    return 0;
}
