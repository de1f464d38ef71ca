#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "shell/formats/install_config.h"
#include "shell/formats/player_settings.h"
#include "shell/runtime.h"

namespace vornu::test {

// A temporary directory removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A game built in a temporary directory from assembly sources. Every script added
// is also checked to disassemble and assemble back to the same bytes.
class TestGame {
public:
    TestGame();

    InstallConfig config;
    PlayerSettings settings;

    void AddScript(const std::string& name, std::string_view source);
    void AddScriptEntry(const std::string& name, const std::vector<uint8_t>& bytes);
    void AddGraphicEntry(const std::string& name, const std::vector<uint8_t>& bytes);
    // Writes system.ini, SYSTEM.DAT and the archives.
    void Write();

    const std::filesystem::path& dir() const { return dir_.path(); }

private:
    TempDir dir_;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> scripts_;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> graphics_;
};

// A game run in-process on the headless platform, with the test thread as the
// window thread.
struct HeadlessRun {
    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Runtime> runtime;
    int exit_code = 0;
    bool timed_out = false;

    int32_t Number(int variable) const;
    std::string String(int variable) const;
    std::vector<MessageBoxRequest> boxes() const { return platform->message_boxes.shown(); }
    // The error dialog's text in UTF-8, or empty when there was none.
    std::string ErrorText() const;
};

struct RunOptions {
    std::function<void(HeadlessPlatform&)> prepare;
    // Once the runtime exists, before the game starts.
    std::function<void(Runtime&)> attach;
    std::chrono::milliseconds timeout{20000};
};

HeadlessRun RunHeadless(const TestGame& game, const RunOptions& options = {});

// Writes the game (if needed) and runs it: the common case.
HeadlessRun BuildAndRun(TestGame& game, const RunOptions& options = {});

// A one-script game: `source` becomes the start script.
HeadlessRun RunScript(std::string_view source, const RunOptions& options = {});

// The UTF-8 form of CP932 bytes, for readable expectations.
std::string Utf8(std::string_view cp932);
std::string Cp932(std::string_view utf8);

}  // namespace vornu::test
