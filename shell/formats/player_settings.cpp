/*
 * Converts the player's settings to and from a 1190-byte file image, and provides the key-set and
 * volume arithmetic that goes with them. Parsing overlays the file on a serialized copy of the
 * current settings, so the two directions depend on each other: the order of writes in
 * SerializePlayerSettings fixes the offsets ParsePlayerSettings reads.
 */
#include "shell/formats/player_settings.h"

#include <algorithm>
#include <cmath>

#include "script/formats/byte_reader.h"
#include "script/formats/byte_writer.h"

namespace vornu {

void ParsePlayerSettings(std::span<const uint8_t> bytes, PlayerSettings& settings) {
    std::array<uint8_t, kPlayerSettingsSize> full{};
    size_t count = std::min(bytes.size(), full.size());
    // Start from the current values so that a short file keeps them.
    std::vector<uint8_t> current = SerializePlayerSettings(settings);
    // Fits exactly, because the serialized form has 31 * 35 = 1085 bytes of key lists and 105
    // bytes of other fields.
    std::copy(current.begin(), current.end(), full.begin());
    // The overlay works by bytes, not fields: a file of 1090 bytes replaces two bytes of
    // message_speed and leaves its other two as they were.
    std::copy_n(bytes.begin(), count, full.begin());
    const uint8_t* p = full.data();
    for (size_t list = 0; list < kKeyListCount; ++list) {
        std::copy_n(p + list * kKeyListBytes, kKeyListBytes, settings.key_lists[list].begin());
    }
    settings.bgm_switch = p[1085];
    settings.sound_effect_switch = p[1086];
    settings.voice_switch = p[1087];
    settings.message_speed = static_cast<int32_t>(LoadU32(p + 1088));
    settings.fullscreen = p[1092];
    settings.hardware_acceleration = p[1093];
    settings.bgm_source = static_cast<int32_t>(LoadU32(p + 1094));
    settings.bgm_volume_ratio = static_cast<int32_t>(LoadU32(p + 1098));
    settings.sound_effect_volume_ratio = static_cast<int32_t>(LoadU32(p + 1102));
    settings.voice_volume_ratio = static_cast<int32_t>(LoadU32(p + 1106));
    std::copy_n(p + 1110, 80, settings.reserved_block.begin());
    settings.bytes_read = count;
}

std::vector<uint8_t> SerializePlayerSettings(const PlayerSettings& settings) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kPlayerSettingsSize);
    ByteWriter writer(bytes);
    for (const KeyList& list : settings.key_lists) {
        writer.Bytes(list);
    }
    writer.U8(settings.bgm_switch);
    writer.U8(settings.sound_effect_switch);
    writer.U8(settings.voice_switch);
    writer.I32(settings.message_speed);
    writer.U8(settings.fullscreen);
    writer.U8(settings.hardware_acceleration);
    writer.I32(settings.bgm_source);
    writer.I32(settings.bgm_volume_ratio);
    writer.I32(settings.sound_effect_volume_ratio);
    writer.I32(settings.voice_volume_ratio);
    writer.Bytes(settings.reserved_block);
    return bytes;
}

// Code 10 is bit 2 of byte 1. Codes outside 0 to 279 are reported as absent, which also keeps the
// index inside the list.
bool KeyListHas(const KeyList& list, int code) {
    if (code < 0 || code >= static_cast<int>(kKeyListBytes * 8)) {
        return false;
    }
    return (list[static_cast<size_t>(code / 8)] >> (code % 8)) & 1;
}

// Changes one bit and leaves the other codes in its byte alone; codes out of range are ignored.
void KeyListSet(KeyList& list, int code, bool present) {
    if (code < 0 || code >= static_cast<int>(kKeyListBytes * 8)) {
        return;
    }
    uint8_t bit = static_cast<uint8_t>(1u << (code % 8));
    if (present) {
        list[static_cast<size_t>(code / 8)] |= bit;
    } else {
        list[static_cast<size_t>(code / 8)] &= static_cast<uint8_t>(~bit);
    }
}

int32_t Attenuation(int32_t ratio) {
    if (ratio <= 0) {
        return -10000;  // a negative ratio has no logarithm; it is silence too
    }
    // A ratio of 10000 gives 0, 5000 gives -301 and 1 gives -4000, so silence at -10000 lies well
    // below the quietest audible step. Dividing by 10000.0 keeps the fraction that integer
    // division would lose.
    return static_cast<int32_t>(1000.0 * std::log10(ratio / 10000.0));
}

}  // namespace vornu
