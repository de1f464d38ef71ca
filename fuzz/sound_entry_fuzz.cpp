// WAVE files and sound entries on arbitrary bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "sound/formats/sound_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    std::string problem;
    if (std::optional<vornu::SoundEntry> entry = vornu::SoundEntryFromWav(bytes, problem)) {
        // What was taken from a WAVE file must make a WAVE file that gives it back.
        std::optional<vornu::SoundEntry> again =
            vornu::SoundEntryFromWav(vornu::WavFromSoundEntry(*entry), problem);
        if (!again || again->samples != entry->samples) {
            std::abort();
        }
    }
    vornu::ParseSoundEntry(bytes, problem);
    return 0;
}
