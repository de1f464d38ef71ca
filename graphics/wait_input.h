#pragma once

#include <cstdint>
#include <initializer_list>

#include "graphics/interaction_state.h"
#include "input/key_lists.h"

namespace vornu {

struct Runtime;

struct MousePoint {
    int32_t x = -1;
    int32_t y = -1;
};

// The pointer in game-screen pixels; (-1, -1) without the focus, while the
// window is being moved, or off the game screen.
MousePoint ReadMouse(Runtime& runtime);

// Left and top edges inside, right and bottom outside.
bool Contains(const ScreenRect& rect, MousePoint point);

// Returns once no input of the lists is pressed, answering pause requests
// meanwhile; a held key costs a rest per poll, never a spin.
void WaitForRelease(Runtime& runtime, std::initializer_list<int32_t> lists);

// Whether the skip key list is pressed now.
bool SkipKeyDown(Runtime& runtime);

// How long a round of a waiting loop rests at most. Polling every millisecond
// would cost a wake-up per millisecond for nothing: a few milliseconds more
// between polls are not felt, and a wait then costs next to no processor time.
inline constexpr int32_t kWaitRoundRestMs = 10;

// The end of every round of a waiting loop: pause requests are answered, and the
// round rests `rest_ms` (1 to kWaitRoundRestMs), so that no round can spin even
// when all its polls find something pressed.
void EndWaitRound(Runtime& runtime, int32_t rest_ms = kWaitRoundRestMs);

}  // namespace vornu
