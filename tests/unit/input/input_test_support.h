#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <thread>

#include "platform/virtual_keys.h"
#include "tests/support/test_game.h"

namespace vornu::test {

// KeyList `list` holds exactly these codes.
inline void SetKeyList(TestGame& game, int list, std::initializer_list<int> codes) {
    KeyList& keys = game.settings.key_lists[static_cast<size_t>(list)];
    keys.fill(0);
    for (int code : codes) {
        KeyListSet(keys, code, true);
    }
}

// Waits (in real time, at most a few seconds) until `done` holds.
inline bool WaitUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Hands the window thread one message and waits until it has been handled: every
// release it can see has then been noticed.
inline void DeliverMessage(HeadlessPlatform& platform) {
    auto reply = std::make_shared<MessageReply>();
    platform.window.Post(WindowMessage{MSG_PAINT, 0, 0, reply});
    int64_t result = 0;
    reply->Wait(result, {});
}

// Lets the script poll for a while in game time (every poll that finds nothing
// sleeps a millisecond of the headless clock).
inline bool LetScriptPoll(HeadlessPlatform& platform, uint32_t game_ms) {
    uint32_t start = platform.clock.Ticks();
    return WaitUntil([&] { return platform.clock.Ticks() - start >= game_ms; });
}

}  // namespace vornu::test
