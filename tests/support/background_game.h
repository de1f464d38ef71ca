#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "platform/headless/headless_platform.h"
#include "shell/runtime.h"
#include "tests/support/test_game.h"

namespace vornu::test {

// Runs a game's message loop on a thread of its own, so that the test can play
// the window thread's part in the pause protocol meanwhile.
class BackgroundGame {
public:
    // `prepare` sets up the platform (input, focus, ...) before the game starts.
    explicit BackgroundGame(const TestGame& game,
                            const std::function<void(HeadlessPlatform&)>& prepare = {});
    ~BackgroundGame();

    // The window thread's side of the protocol.
    void Pause();
    void Resume();

    // Waits for the game to end (asking it to close after the time-out).
    int Join(std::chrono::milliseconds timeout = std::chrono::milliseconds(60000));

    Runtime& runtime() { return *runtime_; }
    HeadlessPlatform& platform() { return *platform_; }
    int32_t& Number(int variable) {
        return runtime_->machine.globals.numbers[static_cast<size_t>(variable)];
    }

private:
    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<Runtime> runtime_;
    std::thread loop_;
    std::atomic<bool> finished_{false};
    int exit_code_ = -1;
};

}  // namespace vornu::test
