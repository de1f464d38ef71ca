#include <gtest/gtest.h>

#include "script/formats/file_bytes.h"
#include "tests/support/test_game.h"
#include "tools/game_builder.h"

namespace vornu::test {
namespace {

// The reader's part, as scripts/run-demo plays it: Down, then Return, over and
// over in the game's own time. Down picks the first line of a choice, Return
// reads on; with autoplay.txt present the demo ends at its second title.
void PlayTheReader(HeadlessPlatform& platform) {
    HeadlessClock& clock = platform.clock;
    InputState& input = platform.input;
    clock.on_sleep = [&clock, &input] {
        uint32_t phase_ms = clock.Ticks() % 400;
        input.SetKey(VK_DOWN, phase_ms < 30);  // shorter than the key's repeat
        input.SetKey(VK_RETURN, phase_ms >= 200 && phase_ms < 230);
    };
}

// The bundled demo builds from its sources and plays to its end.
TEST(Demo, BuildsAndRunsToTheEnd) {
    TempDir built;
    std::string error;
    ASSERT_TRUE(BuildGame(std::filesystem::path(VORNU_SOURCE_DIR) / "demo", built.path(), error))
        << error;
    // Played from a test game's directory, with the demo's files in it.
    TestGame game;
    for (const auto& item : std::filesystem::directory_iterator(built.path())) {
        std::filesystem::copy(item.path(), game.dir() / item.path().filename(),
                              std::filesystem::copy_options::recursive);
    }
    WriteFileBytes(game.dir() / "autoplay.txt", {});
    RunOptions options;
    options.prepare = PlayTheReader;
    options.timeout = std::chrono::milliseconds(60000);
    HeadlessRun run = RunHeadless(game, options);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_FALSE(run.runtime->error.raised) << run.ErrorText();
    std::optional<std::vector<uint8_t>> primes = ReadFileBytes(game.dir() / "primes.dat");
    ASSERT_TRUE(primes);
    EXPECT_EQ(primes->size(), 25u * 4);
    // The story was read to its end: the choice on the hill took its first line,
    // and the demo quit when the title came round again.
    EXPECT_EQ(run.Number(111), 1);
    EXPECT_EQ(run.Number(50), 1);
}

}  // namespace
}  // namespace vornu::test
