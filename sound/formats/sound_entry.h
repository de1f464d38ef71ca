#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornu {

// The PCM description that the sound device is given as it is.
struct WaveFormat {
    uint16_t format_tag = 1;  // 1: PCM
    uint16_t channels = 0;
    uint32_t samples_per_second = 0;
    uint32_t average_bytes_per_second = 0;
    uint16_t block_alignment = 0;
    uint16_t bits_per_sample = 0;
};

inline constexpr size_t kWaveFormatSize = 16;
inline constexpr size_t kSoundEntryHeaderSize = 1 + kWaveFormatSize + 4;

// A sound as it stands in the sound-effect, voice and BGM data files.
struct SoundEntry {
    uint8_t leading_byte = 0;  // not interpreted, kept as it was
    WaveFormat format;
    std::vector<uint8_t> samples;
};

// Reads the entry that starts at `bytes`; trailing bytes are ignored. Nullopt with
// a reason when the header or the samples it announces are cut off.
std::optional<SoundEntry> ParseSoundEntry(std::span<const uint8_t> bytes, std::string& problem);

std::vector<uint8_t> SerializeSoundEntry(const SoundEntry& entry);

// Takes the "fmt " and "data" chunks of a RIFF WAVE file. Only plain PCM of 8 or
// 16 bits whose block alignment and byte rate agree with it is taken, since the
// runtime plays the format as it is written.
std::optional<SoundEntry> SoundEntryFromWav(std::span<const uint8_t> wav, std::string& problem);

// The entry's bytes straight from a WAVE file, for the toolbox; the error names
// the file.
std::optional<std::vector<uint8_t>> SoundEntryBytesFromWav(std::span<const uint8_t> wav,
                                                           std::string_view file_name,
                                                           std::string& error);

std::vector<uint8_t> WavFromSoundEntry(const SoundEntry& entry);

}  // namespace vornu
