/*
 * Plays a list of input steps into a headless game from its clock's sleep hook. The builder
 * methods append steps, and Run wraps the caller's prepare and attach hooks so that it can install
 * OnSleep and learn the runtime. OnSleep performs at most one step per sleep, in the order they
 * were added.
 */
#include "tests/support/input_timeline.h"

#include <gtest/gtest.h>

#include <utility>

namespace vornu::test {

InputTimeline& InputTimeline::Then(int16_t during, uint32_t after_ms, Action action) {
    steps_.push_back(Step{during, after_ms, std::move(action)});
    return *this;
}

InputTimeline& InputTimeline::Key(int16_t during, uint32_t after_ms, int virtual_key, bool down) {
    return Then(during, after_ms, [virtual_key, down](Runtime& runtime) {
        runtime.platform.input.SetKey(virtual_key, down);
    });
}

InputTimeline& InputTimeline::Press(int16_t during, uint32_t after_ms, int virtual_key) {
    Key(during, after_ms, virtual_key, true);
    // The release names no instruction, because the press may already have moved the script on to
    // another one.
    return Key(0, 30, virtual_key, false);
}

InputTimeline& InputTimeline::Mouse(int16_t during, uint32_t after_ms, int32_t x, int32_t y) {
    return Then(during, after_ms,
                [x, y](Runtime& runtime) { runtime.platform.input.set_mouse(x, y); });
}

void InputTimeline::OnSleep() {
    // The window thread's sleeps (and an action's own) are not the script's time.
    if (runtime_ == nullptr || acting_ || std::this_thread::get_id() == window_thread_ ||
        next_ >= steps_.size()) {
        return;
    }
    uint32_t now = runtime_->clock().Ticks();
    if (!started_) {
        started_ = true;
        // The first step's delay counts from the first sleep seen here, not from the start of Run.
        last_step_ticks_ = now;
    }
    Step& step = steps_[next_];
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x0000000E is
    // 30 ms.
    if (now - last_step_ticks_ < step.after_ms ||
        (step.during != 0 && runtime_->machine.instruction_number != step.during)) {
        return;
    }
    // An action that sleeps enters OnSleep again before next_ has moved on; without the flag it
    // would start itself a second time.
    acting_ = true;
    step.action(*runtime_);
    acting_ = false;
    last_step_ticks_ = now;
    ++next_;
}

HeadlessRun InputTimeline::Run(TestGame& game, RunOptions options) {
    window_thread_ = std::this_thread::get_id();
    std::function<void(HeadlessPlatform&)> prepare = std::move(options.prepare);
    options.prepare = [this, prepare](HeadlessPlatform& platform) {
        if (prepare) {
            prepare(platform);
        }
        platform.clock.on_sleep = [this] { OnSleep(); };
    };
    std::function<void(Runtime&)> attach = std::move(options.attach);
    options.attach = [this, attach](Runtime& runtime) {
        runtime_ = &runtime;
        if (attach) {
            attach(runtime);
        }
    };
    HeadlessRun run = BuildAndRun(game, options);
    // The hook captures this object, while the platform lives on in the returned run, so it is
    // removed here.
    run.platform->clock.on_sleep = nullptr;
    runtime_ = nullptr;
    EXPECT_EQ(next_, steps_.size()) << "the game did not reach every step of the input";
    return run;
}

}  // namespace vornu::test
