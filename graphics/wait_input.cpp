/*
 * Supplies the shared parts of polling loops: reading the pointer, testing keys, and ending a
 * round with a pause check and a short sleep.
 */
#include "graphics/wait_input.h"

#include <algorithm>

#include "input/key_lists.h"
#include "input/mouse.h"
#include "script/step.h"
#include "shell/runtime.h"

namespace vornu {

MousePoint ReadMouse(Runtime& runtime) {
    InputState::Point at = ReadMousePosition(runtime);
    return MousePoint{at.x, at.y};
}

bool Contains(const ScreenRect& rect, MousePoint point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

void WaitForRelease(Runtime& runtime, std::initializer_list<int32_t> lists) {
    for (;;) {
        bool pressed = false;
        for (int32_t list : lists) {
            // The call stands before the || so that every list is polled in each round, even once
            // one is found pressed.
            pressed = KeyListDown(runtime, list) || pressed;
        }
        if (!pressed) {
            return;
        }
        EndWaitRound(runtime);
    }
}

bool SkipKeyDown(Runtime& runtime) {
    return KeyListDown(runtime, kListSkip);
}

void EndWaitRound(Runtime& runtime, int32_t rest_ms) {
    PollPause(runtime);
    // The clamp comes before the cast, since a negative rest would become a huge unsigned one: 0
    // rests 1 ms, 50 rests 10.
    runtime.clock().Sleep(static_cast<uint32_t>(std::clamp(rest_ms, 1, kWaitRoundRestMs)));
}

}  // namespace vornu
