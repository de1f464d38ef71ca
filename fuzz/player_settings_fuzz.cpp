// Any bytes as "SYSTEM.DAT".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "shell/formats/player_settings.h"

// Parses the input over default settings, writes them back, and aborts unless the output has its
// fixed size and repeats the input's bytes as far as both reach.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vornu::PlayerSettings settings;
    vornu::ParsePlayerSettings(std::span<const uint8_t>(data, size), settings);
    std::vector<uint8_t> written = vornu::SerializePlayerSettings(settings);
    size_t common = size < written.size() ? size : written.size();
    if (written.size() != vornu::kPlayerSettingsSize ||
        std::memcmp(written.data(), data, common) != 0) {
        std::abort();
    }
    // The mask keeps the list index within 0 to 15 for negative codes too: -5 & 15 is 11.
    for (int code = -5; code < 300; ++code) {
        (void)vornu::KeyListHas(settings.key_lists[static_cast<size_t>(code & 15)], code);
    }
    (void)vornu::Attenuation(settings.bgm_volume_ratio);
    return 0;
}
