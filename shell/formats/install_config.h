#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornu {

// A 50-byte complemented text field of "system.ini", kept as its plain bytes so
// that reading and writing reproduce the file exactly.
struct ConfigText {
    std::array<uint8_t, 50> plain{};

    // The text up to its terminator (at most 49 bytes; byte 50 would be cut).
    std::string Text() const;
    // Sets the text and clears the rest of the field; longer texts are cut to 49 bytes.
    void SetText(std::string_view text);
};

inline constexpr size_t kInstallConfigSize = 396;

// "system.ini": the game's fixed configuration, followed by the global array sizes.
struct InstallConfig {
    ConfigText start_script;
    ConfigText reset_script;
    ConfigText title;
    ConfigText reserved_text1;
    ConfigText reserved_text2;
    uint16_t padding = 0;
    int32_t screen_width = 0;
    int32_t screen_height = 0;
    int32_t colour_depth = 0;
    uint32_t transparent_colour = 0;
    int32_t max_image = 0;
    int32_t max_message_window = 0;
    int32_t max_graphic_list = 0;
    int32_t max_rect_list = 0;
    int32_t max_wave_channel = 0;
    int32_t max_timer = 0;
    int32_t max_open_file = 0;
    int32_t unused = 0;
    int32_t version = 0;
    int32_t has_voice = 0;
    std::array<uint8_t, 80> reserved_block{};
    int16_t numeric_variable_count = 0;
    int16_t string_variable_count = 0;
    int16_t numeric_array_count = 0;
    int16_t string_array_count = 0;
    std::vector<int32_t> numeric_array_sizes;
    std::vector<int32_t> string_array_sizes;

    // How the file was read: a short record leaves the missing fields zero, and
    // missing array sizes count as 0.
    size_t record_bytes_read = 0;
    size_t array_sizes_read = 0;
};

// Reads the record and the array sizes; never fails, as a short file leaves zeros.
// Negative array counts read no sizes.
InstallConfig ParseInstallConfig(std::span<const uint8_t> bytes);

// The 396-byte record only (what the updater rewrites).
std::array<uint8_t, kInstallConfigSize> SerializeInstallRecord(const InstallConfig& config);

// The record and the array sizes.
std::vector<uint8_t> SerializeInstallConfig(const InstallConfig& config);

// Offset of the game version in the record.
inline constexpr size_t kInstallVersionOffset = 300;

// Checks the counts before anything is allocated; empty when the configuration
// can be used, otherwise a short English reason.
std::string CheckInstallConfig(const InstallConfig& config);

}  // namespace vornu
