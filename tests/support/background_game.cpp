/*
 * The constructor starts the loop thread and returns once the script thread runs or the game has
 * already ended, so a test can pause it straight away. The loop thread stores the exit code before
 * it sets the atomic finished_, which Join polls before it joins. The destructor joins if the test
 * has not.
 */
#include "tests/support/background_game.h"

#include "shell/pause_protocol.h"
#include "shell/vornu_main.h"

namespace vornu::test {

BackgroundGame::BackgroundGame(const TestGame& game,
                               const std::function<void(HeadlessPlatform&)>& prepare)
    : platform_(std::make_unique<HeadlessPlatform>()),
      runtime_(std::make_unique<Runtime>(platform_->platform, game.dir())) {
    // The platform is prepared before the loop thread exists, so this call needs no locking.
    if (prepare) {
        prepare(*platform_);
    }
    loop_ = std::thread([this] {
        exit_code_ = RunGame(*runtime_);
        finished_ = true;
    });
    // The script thread exists once start-up is through; wait for it.
    while (!finished_ && !runtime_->script_thread.running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

BackgroundGame::~BackgroundGame() {
    if (loop_.joinable()) {
        Join();
    }
}

void BackgroundGame::Pause() {
    PauseScriptThread(*runtime_);
}

void BackgroundGame::Resume() {
    ResumeScriptThread(*runtime_);
}

int BackgroundGame::Join(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!finished_ && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!finished_) {
        // The time-out leads only to a close request. The join after it has no limit and returns
        // when the loop has ended.
        platform_->window.Post(WindowMessage{MSG_CLOSE_REQUESTED});
    }
    loop_.join();
    return exit_code_;
}

}  // namespace vornu::test
