#pragma once

#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "tests/support/test_game.h"

namespace vornu::test {

// The player's part in a headless run, played on the game's own clock. The steps
// run on the script thread from its sleeps, so a waiting instruction sees the
// input change between two of its polls, and a step may look at or set up the
// game's state without a race. A step waits until the instruction it names is
// the one running (0: any) and until its delay has passed since the step before.
class InputTimeline {
public:
    using Action = std::function<void(Runtime&)>;

    InputTimeline& Then(int16_t during, uint32_t after_ms, Action action);
    InputTimeline& Key(int16_t during, uint32_t after_ms, int virtual_key, bool down);
    // Down, and up again 30 ms later: a quick click.
    InputTimeline& Press(int16_t during, uint32_t after_ms, int virtual_key);
    InputTimeline& Mouse(int16_t during, uint32_t after_ms, int32_t x, int32_t y);

    // Builds and runs the game with the steps attached; every step must be
    // reached.
    HeadlessRun Run(TestGame& game, RunOptions options = {});

private:
    struct Step {
        int16_t during = 0;
        uint32_t after_ms = 0;
        Action action;
    };

    void OnSleep();

    std::vector<Step> steps_;
    // Used by the script thread while the game runs.
    size_t next_ = 0;
    uint32_t last_step_ticks_ = 0;
    bool started_ = false;
    bool acting_ = false;
    Runtime* runtime_ = nullptr;
    std::thread::id window_thread_;
};

}  // namespace vornu::test
