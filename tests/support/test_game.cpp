/*
 * Collects scripts and pictures in memory, writes them with the settings as a game directory, and
 * runs that game in-process. Anything a run should see has to be added before Write, which turns
 * the collected entries into archives. RunHeadless then runs the game on the calling thread while
 * a second thread watches the time. The HeadlessRun it returns owns the platform and runtime, so
 * variables and the error stay readable after the game has ended.
 */
#include "tests/support/test_game.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <thread>

#include "platform/portable/cp932.h"
#include "script/formats/file_bytes.h"
#include "shell/vornu_main.h"
#include "tools/archive_builder.h"
#include "tools/assembler.h"
#include "tools/disassembler.h"

namespace vornu::test {

TempDir::TempDir() {
    // mkdtemp needs the six trailing X's and overwrites them in place, hence a mutable string and
    // not a constant.
    std::string pattern = (std::filesystem::temp_directory_path() / "vornu-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary directory";
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // Moving from a TempDir clears its path, so an empty path means another object now owns the
    // directory and will remove it.
    if (path_.empty()) {
        return;
    }
    // With an error code, a failed removal is ignored; an exception leaving a destructor would end
    // the whole test program.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

TestGame::TestGame() {
    // Start and reset both name "start", so a test has to add a script of that name, as RunScript
    // does, or change these fields.
    config.start_script.SetText("start");
    config.reset_script.SetText("start");
    config.title.SetText(Cp932Literal("テスト"));
    config.screen_width = 640;
    config.screen_height = 480;
    config.colour_depth = 32;
    config.transparent_colour = 0x00FF00FF;
    config.max_image = 20;
    config.max_message_window = 5;
    config.max_graphic_list = 10;
    config.max_rect_list = 5;
    config.max_wave_channel = 8;
    config.max_timer = 9;
    config.max_open_file = 9;
    config.version = 101;
    config.has_voice = 1;
    config.numeric_variable_count = 200;
    config.string_variable_count = 120;
    config.numeric_array_count = 3;
    // The list holds one size per array, so its length must agree with the count above: 3 arrays
    // of 10, 20 and 5 elements.
    config.numeric_array_sizes = {10, 20, 5};
    config.string_array_count = 2;
    config.string_array_sizes = {5, 3};
    settings.bgm_switch = 1;
    settings.sound_effect_switch = 1;
    settings.voice_switch = 1;
    settings.message_speed = 0;
    settings.bgm_volume_ratio = 10000;
    settings.sound_effect_volume_ratio = 10000;
    settings.voice_volume_ratio = 10000;
}

void TestGame::AddScript(const std::string& name, std::string_view source) {
    AssemblyResult result = Assemble(source);
    // ASSERT leaves just this function: a source that does not assemble notes a failure and adds
    // nothing, and the calling test carries on.
    ASSERT_TRUE(result.ok) << result.ErrorReport(name);
    std::vector<uint8_t> bytes = SerializeScriptEntry(result.entry);
    // The disassembler must give back these very bytes.
    AssemblyResult again = Assemble(Disassemble(result.entry));
    ASSERT_TRUE(again.ok) << again.ErrorReport(name + " (disassembled)")
                          << Disassemble(result.entry);
    // A mismatch is noted without returning, so the script is still added below and the test can
    // run it.
    EXPECT_EQ(SerializeScriptEntry(again.entry), bytes)
        << "disassembly of " << name << " does not round-trip:\n"
        << Disassemble(result.entry);
    AddScriptEntry(name, bytes);
}

void TestGame::AddScriptEntry(const std::string& name, const std::vector<uint8_t>& bytes) {
    // Entries keep the order they were added in; a name given twice stays as two entries.
    scripts_.emplace_back(LowerAsciiCp932(name), bytes);
}

void TestGame::AddGraphicEntry(const std::string& name, const std::vector<uint8_t>& bytes) {
    graphics_.emplace_back(LowerAsciiCp932(name), bytes);
}

void TestGame::Write() {
    ASSERT_TRUE(WriteFileBytes(dir() / "system.ini", SerializeInstallConfig(config)));
    ASSERT_TRUE(WriteFileBytes(dir() / "SYSTEM.DAT", SerializePlayerSettings(settings)));
    auto write_archive = [&](const auto& entries, ArchiveKind kind) {
        std::vector<ArchiveSource> sources;
        for (const auto& [name, bytes] : entries) {
            sources.push_back(ArchiveSource{name, bytes});
        }
        std::vector<uint8_t> index;
        std::vector<uint8_t> data;
        BuildArchive(sources, index, data);
        ArchiveFiles names = ArchiveFileNames(kind);
        // An ASSERT in the lambda returns from the lambda alone, so a failure with the scenario
        // archive does not keep the graphic archive from being tried.
        ASSERT_TRUE(WriteFileBytes(dir() / std::string(names.index_name), index));
        ASSERT_TRUE(WriteFileBytes(dir() / std::string(names.data_name), data));
    };
    write_archive(scripts_, ArchiveKind::kScenario);
    // The scenario archive is written even when empty, but a game without pictures gets no graphic
    // archive files.
    if (!graphics_.empty()) {
        write_archive(graphics_, ArchiveKind::kGraphic);
    }
}

int32_t HeadlessRun::Number(int variable) const {
    const std::vector<int32_t>& numbers = runtime->machine.globals.numbers;
    // EXPECT does not stop the function, so the range is tested again before the access. The cast
    // turns a negative index into a huge one, which fails the same test: with 200 variables, 0 to
    // 199 are read, while -1 and 200 note a failure and give 0.
    EXPECT_LT(static_cast<size_t>(variable), numbers.size());
    return static_cast<size_t>(variable) < numbers.size() ? numbers[static_cast<size_t>(variable)]
                                                          : 0;
}

std::string HeadlessRun::String(int variable) const {
    const std::vector<StringSlot>& strings = runtime->machine.globals.strings;
    EXPECT_LT(static_cast<size_t>(variable), strings.size());
    if (static_cast<size_t>(variable) >= strings.size()) {
        return {};
    }
    return std::string(SlotText(strings[static_cast<size_t>(variable)].data()));
}

std::string HeadlessRun::ErrorText() const {
    if (!runtime->error.raised) {
        return {};
    }
    return Cp932ToUtf8Lossy(runtime->error.text);
}

HeadlessRun RunHeadless(const TestGame& game, const RunOptions& options) {
    HeadlessRun run;
    run.platform = std::make_unique<HeadlessPlatform>();
    // Runs before the Runtime is built, so keys, hooks and the like are already in place during
    // its construction.
    if (options.prepare) {
        options.prepare(*run.platform);
    }
    run.runtime = std::make_unique<Runtime>(run.platform->platform, game.dir());
    if (options.attach) {
        options.attach(*run.runtime);
    }
    // A watchdog asks the game to close when a test's script never ends.
    std::atomic<bool> finished{false};
    std::atomic<bool> fired{false};
    HeadlessPlatform* platform = run.platform.get();
    std::thread watchdog([&] {
        // Measured in real time, not on the headless platform's own clock, which a test may
        // advance at will.
        auto deadline = std::chrono::steady_clock::now() + options.timeout;
        while (!finished.load() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The loop also ends when the game finishes, so this check tells a real timeout from a
        // normal end.
        if (!finished.load()) {
            fired = true;
            platform->window.Post(WindowMessage{MSG_CLOSE_REQUESTED});
        }
    });
    // Blocks until the game ends. After a timeout it is still RunGame that has to act on the close
    // request; the watchdog does not stop it by force.
    run.exit_code = RunGame(*run.runtime);
    finished = true;
    // The watchdog refers to locals of this function, so it must be joined before they go away,
    // and before the result is read from fired.
    watchdog.join();
    run.timed_out = fired.load();
    return run;
}

HeadlessRun BuildAndRun(TestGame& game, const RunOptions& options) {
    game.Write();
    return RunHeadless(game, options);
}

HeadlessRun RunScript(std::string_view source, const RunOptions& options) {
    // The game is local, so its directory is removed on return; a test that looks at files the
    // game wrote needs its own TestGame.
    TestGame game;
    game.AddScript("start", source);
    return BuildAndRun(game, options);
}

std::string Utf8(std::string_view cp932) {
    return Cp932ToUtf8Lossy(cp932);
}
std::string Cp932(std::string_view utf8) {
    return Cp932Literal(utf8);
}

}  // namespace vornu::test
