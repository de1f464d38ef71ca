/*
 * Turns the message speed into waits and screen refreshes while a text is being written, reading
 * speed and skip state afresh on each call.
 */
#include "graphics/message_pacing.h"

#include "graphics/frame_composition.h"
#include "input/key_lists.h"
#include "script/stopwatch_wait.h"
#include "shell/runtime.h"

namespace vornu {

void PaceMessageCharacter(Runtime& runtime) {
    int32_t speed = runtime.text.message_speed.load(std::memory_order_relaxed);
    if (speed == 0 || KeyListDown(runtime, kListSkip) ||
        runtime.text.text_skip.load(std::memory_order_relaxed)) {
        return;
    }
    Stopwatch stopwatch;
    stopwatch.Start(runtime.clock());
    // Speed 1 gives 0 ms, speed 2 gives 50 and speed 3 gives 100, so speed 1 still refreshes after
    // each character.
    WaitUntilElapsed(runtime, stopwatch, int64_t{speed} * 50 - 50, ParkedTime::kCounts);
    RefreshFromScene(runtime, false);
}

void PaceMessageLineBreak(Runtime& runtime) {
    if (runtime.text.message_speed.load(std::memory_order_relaxed) == 1 &&
        !KeyListHeld(runtime, kListSkip) &&
        !runtime.text.text_skip.load(std::memory_order_relaxed)) {
        RefreshFromScene(runtime, false);
    }
}

}  // namespace vornu
