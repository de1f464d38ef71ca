#include <gtest/gtest.h>

#include "script/formats/file_bytes.h"
#include "tests/support/test_game.h"
#include "tools/game_builder.h"

namespace vornu::test {
namespace {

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
    HeadlessRun run = RunHeadless(game);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_FALSE(run.runtime->error.raised) << run.ErrorText();
    std::optional<std::vector<uint8_t>> primes = ReadFileBytes(game.dir() / "primes.dat");
    ASSERT_TRUE(primes);
    EXPECT_EQ(primes->size(), 25u * 4);
}

}  // namespace
}  // namespace vornu::test
