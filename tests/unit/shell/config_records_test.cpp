/*
 * Pins down the byte layout of two binary records, the install configuration and the player
 * settings, by serializing structs, inspecting single bytes and parsing the result again. It also
 * covers short input, which the two parsers treat differently: missing install fields read as
 * zero, while missing player settings keep the values the target struct already had. The remaining
 * checks cover the plausibility test for counts and the conversion of volume ratios.
 */
#include <gtest/gtest.h>

#include "shell/formats/install_config.h"
#include "shell/formats/player_settings.h"

namespace vornu {
namespace {

TEST(InstallConfig, TextFieldsAreComplementedAndHoldAtMost49Bytes) {
    InstallConfig config;
    config.title.SetText(std::string(60, 't'));
    config.screen_width = 800;
    config.version = 205;
    config.numeric_array_count = 1;
    config.numeric_array_sizes = {12};
    std::vector<uint8_t> bytes = SerializeInstallConfig(config);
    ASSERT_EQ(bytes.size(), 400u);
    // The title starts at byte 100. Complementing turns its zero terminator into 0xFF, which is
    // what byte 149 holds.
    EXPECT_EQ(bytes[100], static_cast<uint8_t>(~'t'));
    EXPECT_EQ(bytes[149], 0xFF);  // the 50th byte is the terminator
    EXPECT_EQ(bytes[kInstallVersionOffset], 205);
    InstallConfig read = ParseInstallConfig(bytes);
    EXPECT_EQ(read.title.Text(), std::string(49, 't'));
    EXPECT_EQ(read.screen_width, 800);
    EXPECT_EQ(read.numeric_array_sizes, std::vector<int32_t>{12});

    // A field whose 50 bytes hold no terminator still yields 49 bytes.
    for (size_t i = 0; i < 50; ++i) {
        bytes[100 + i] = static_cast<uint8_t>(~'u');
    }
    EXPECT_EQ(ParseInstallConfig(bytes).title.Text(), std::string(49, 'u'));
}

TEST(InstallConfig, AShortRecordReadsAsZeros) {
    InstallConfig config;
    config.screen_width = 640;
    config.screen_height = 480;
    std::vector<uint8_t> bytes = SerializeInstallConfig(config);
    // The width lies before byte 256 and survives; the height lies beyond the cut. The shortened
    // record still passes CheckInstallConfig.
    bytes.resize(256);
    InstallConfig read = ParseInstallConfig(bytes);
    EXPECT_EQ(read.screen_width, 640);
    EXPECT_EQ(read.screen_height, 0);
    EXPECT_EQ(read.record_bytes_read, 256u);
    EXPECT_TRUE(CheckInstallConfig(read).empty());
}

TEST(InstallConfig, ImpossibleCountsAreRefused) {
    InstallConfig config;
    EXPECT_TRUE(CheckInstallConfig(config).empty());
    config.string_array_count = 1;
    config.string_array_sizes = {-1};
    EXPECT_FALSE(CheckInstallConfig(config).empty());
    // Both sizes are positive now, so the refusal comes from their magnitude and not from a sign.
    config.string_array_sizes = {1 << 24};  // 1.6 GiB of strings
    config.numeric_array_count = 1;
    config.numeric_array_sizes = {1 << 24};
    EXPECT_FALSE(CheckInstallConfig(config).empty());
    // A fresh config leaves max_image as the sole reason for the refusal.
    InstallConfig objects;
    objects.max_image = 2'000'000'000;
    EXPECT_FALSE(CheckInstallConfig(objects).empty());
}

TEST(PlayerSettings, LayoutAndShortFiles) {
    PlayerSettings settings;
    KeyListSet(settings.key_lists[1], 13, true);
    KeyListSet(settings.key_lists[30], 279, true);
    settings.bgm_switch = 1;
    settings.message_speed = 3;
    settings.fullscreen = 1;
    settings.voice_volume_ratio = 5000;
    std::vector<uint8_t> bytes = SerializePlayerSettings(settings);
    ASSERT_EQ(bytes.size(), kPlayerSettingsSize);
    // A list is a bitmap of 35 bytes, code / 8 choosing the byte and code % 8 the bit: 13 gives
    // byte 1, bit 5. Code 279 is the last of the 280 bits, and list 30 ends at byte 1084, just
    // before bgm_switch.
    EXPECT_EQ(bytes[35 + 1], 1 << 5);      // code 13 of list 1
    EXPECT_EQ(bytes[30 * 35 + 34], 0x80);  // code 279 of list 30
    EXPECT_EQ(bytes[1085], 1);
    EXPECT_EQ(bytes[1088], 3);
    EXPECT_EQ(bytes[1092], 1);
    EXPECT_EQ(bytes[1106] | (bytes[1107] << 8), 5000);

    // A file that ends after the switches keeps the other fields as they were.
    PlayerSettings before;
    before.reserved_block[0] = 0xAB;
    before.voice_volume_ratio = 77;
    // The first 1090 bytes include the key lists and bgm_switch at 1085 but not the ratio at 1106.
    ParsePlayerSettings(std::span<const uint8_t>(bytes).first(1090), before);
    EXPECT_TRUE(KeyListHas(before.key_lists[1], 13));
    EXPECT_EQ(before.bgm_switch, 1);
    EXPECT_EQ(before.voice_volume_ratio, 77);
    EXPECT_EQ(before.reserved_block[0], 0xAB);
    EXPECT_EQ(before.bytes_read, 1090u);
}

TEST(PlayerSettings, AttenuationOfTheVolumeRatios) {
    // The values follow 1000 * log10(ratio / 10000), so half volume gives -301 and a tenth gives
    // -1000. Zero and negative ratios have no logarithm and map to the floor of -10000.
    const std::pair<int32_t, int32_t> cases[] = {{0, -10000}, {10000, 0},    {5000, -301},
                                                 {1, -4000},  {-20, -10000}, {1000, -1000}};
    for (auto [ratio, expected] : cases) {
        EXPECT_EQ(Attenuation(ratio), expected) << ratio;
    }
}

}  // namespace
}  // namespace vornu
