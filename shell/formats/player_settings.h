#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vornu {

inline constexpr size_t kKeyListCount = 31;
inline constexpr size_t kKeyListBytes = 35;
inline constexpr size_t kPlayerSettingsSize = 1190;
// The settings dialog and the start-up question rewrite the file from here on.
inline constexpr size_t kSettingsSwitchesOffset = 1085;

// A set of 280 input codes: code n is bit n % 8 of byte n / 8.
using KeyList = std::array<uint8_t, kKeyListBytes>;

// "SYSTEM.DAT": what the player may change.
struct PlayerSettings {
    std::array<KeyList, kKeyListCount> key_lists{};
    uint8_t bgm_switch = 0;
    uint8_t sound_effect_switch = 0;
    uint8_t voice_switch = 0;
    int32_t message_speed = 0;
    uint8_t fullscreen = 0;
    uint8_t hardware_acceleration = 0;
    int32_t bgm_source = 0;
    int32_t bgm_volume_ratio = 0;
    int32_t sound_effect_volume_ratio = 0;
    int32_t voice_volume_ratio = 0;
    std::array<uint8_t, 80> reserved_block{};

    size_t bytes_read = 0;  // a shorter file leaves the unread fields as they were
};

// Fills the fields from the file's bytes in order; fields past the end of a short
// file keep the values `settings` had.
void ParsePlayerSettings(std::span<const uint8_t> bytes, PlayerSettings& settings);

std::vector<uint8_t> SerializePlayerSettings(const PlayerSettings& settings);

bool KeyListHas(const KeyList& list, int code);
void KeyListSet(KeyList& list, int code, bool present);

// Hundredths of a decibel for a volume ratio of 0 to 10000; 0 (or less) is silence.
int32_t Attenuation(int32_t ratio);

}  // namespace vornu
