/*
 * Checks that binary settings files survive a trip through an editable text form and back.
 * Settings structs are serialized to bytes, dumped to text and rebuilt, and the rebuilt bytes must
 * equal the first ones, so a field the text left out would show as a difference. The last test
 * feeds the builders faulty text and looks for a telling part of the message they put in the error
 * string.
 */
#include <gtest/gtest.h>

#include "shell/formats/install_config.h"
#include "shell/formats/player_settings.h"
#include "tools/config_text.h"

namespace vornu {
namespace {

// On a failed build this records the error with the dumped text and returns an empty vector, so
// the caller's comparison reports a mismatch instead of reading an empty optional.
std::vector<uint8_t> RoundTripInstall(const std::vector<uint8_t>& bytes) {
    std::string error;
    std::optional<std::vector<uint8_t>> built = BuildInstallConfig(DumpInstallConfig(bytes), error);
    EXPECT_TRUE(built) << error << "\n" << DumpInstallConfig(bytes);
    return built.value_or(std::vector<uint8_t>{});
}

TEST(ConfigText, SystemIniRoundTripsByteForByte) {
    InstallConfig config;
    config.start_script.SetText("start");
    config.title.SetText("\x83\x65\x83\x58\x83\x67");  // "テスト"
    config.screen_width = 800;
    config.transparent_colour = 0x00FF00FF;
    config.version = 205;
    config.reserved_block[7] = 9;
    config.padding = 3;
    config.numeric_variable_count = 200;
    config.numeric_array_count = 2;
    config.numeric_array_sizes = {10, 20};
    config.string_array_count = 1;
    config.string_array_sizes = {5};
    std::vector<uint8_t> bytes = SerializeInstallConfig(config);
    EXPECT_EQ(RoundTripInstall(bytes), bytes);
    // The title was set as CP932 bytes, but the dump must show it as readable text in this source
    // file's encoding.
    EXPECT_NE(DumpInstallConfig(bytes).find("title = \"テスト\""), std::string::npos);

    // Bytes after a text's terminator, a short file and trailing bytes are kept too.
    std::vector<uint8_t> odd = bytes;
    odd[100 + 10] = 0x12;
    EXPECT_EQ(RoundTripInstall(odd), odd);
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 300);
    EXPECT_EQ(RoundTripInstall(cut), cut);
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0xAB);
    EXPECT_EQ(RoundTripInstall(longer), longer);
}

TEST(ConfigText, SystemDatRoundTripsAndNamesKeyListCodes) {
    PlayerSettings settings;
    KeyListSet(settings.key_lists[1], 13, true);
    KeyListSet(settings.key_lists[1], 32, true);
    // 279 is the highest input code the builder accepts; the range message in the next test gives
    // 0 to 279.
    KeyListSet(settings.key_lists[30], 279, true);
    settings.message_speed = 2;
    settings.voice_volume_ratio = 5000;
    std::vector<uint8_t> bytes = SerializePlayerSettings(settings);
    std::string text = DumpPlayerSettings(bytes);
    EXPECT_NE(text.find("keylist.1 = 13 32\n"), std::string::npos) << text;
    std::string error;
    std::optional<std::vector<uint8_t>> built = BuildPlayerSettings(text, error);
    ASSERT_TRUE(built) << error;
    EXPECT_EQ(*built, bytes);
}

TEST(ConfigText, MistakesAreReported) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Several of these texts also lack required keys, yet expect the message about their bad line,
    // so a line's own mistake must be reported ahead of missing keys.
    const Case cases[] = {
        {"bgm = 1\nsound_effects = 1\n", "missing"},
        {"keylist.2 = 300\n", "input codes are 0 to 279"},
        {"no equals sign\n", "expected key = value"},
        {"keylist.2 = 3\nbgm = one\n", "not a number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(BuildPlayerSettings(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
    }
    // A full dump has no missing keys, which leaves the misspelt one as the mistake to report.
    std::string text = DumpPlayerSettings(SerializePlayerSettings(PlayerSettings{}));
    std::string error;
    EXPECT_FALSE(BuildPlayerSettings(text + "fullscren = 1\n", error));
    EXPECT_NE(error.find("unknown key fullscren"), std::string::npos) << error;
    std::string ini = DumpInstallConfig(SerializeInstallConfig(InstallConfig{}));
    size_t title = ini.find("title = \"\"");
    ASSERT_NE(title, std::string::npos);
    // The 10 characters replaced are exactly title = "", and 50 letters are one more than the 49
    // bytes allowed.
    ini.replace(title, 10, "title = \"" + std::string(50, 'x') + "\"");
    EXPECT_FALSE(BuildInstallConfig(ini, error));
    EXPECT_NE(error.find("longer than 49 bytes"), std::string::npos) << error;
}

}  // namespace
}  // namespace vornu
