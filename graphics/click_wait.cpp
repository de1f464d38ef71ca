#include "graphics/click_wait.h"

#include "graphics/frame_composition.h"
#include "graphics/graphic_list.h"
#include "graphics/images.h"
#include "graphics/menu_or_hide.h"
#include "graphics/message_text.h"
#include "graphics/text_skip.h"
#include "graphics/track_press.h"
#include "graphics/wait_input.h"
#include "input/key_lists.h"
#include "script/arithmetic.h"
#include "script/sub_script.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

constexpr int32_t kCursorFrameMs = 50;

ImageRecord* ClickWaitCursor(Runtime& runtime) {
    std::vector<std::unique_ptr<ImageRecord>>& windows = runtime.scene.message_windows;
    return windows.empty() ? nullptr : windows[0].get();
}

bool HasCursorFrames(Runtime& runtime) {
    const ImageRecord* cursor = ClickWaitCursor(runtime);
    return cursor != nullptr && runtime.scene.graphic_list(cursor->frames_list) != nullptr;
}

// The cursor swings over its whole list, its picture's bottom-right corner on
// the current window's. Without a current window it stays where it was.
void StartCursor(Runtime& runtime) {
    ImageRecord* cursor = ClickWaitCursor(runtime);
    const GraphicList* frames =
        cursor != nullptr ? runtime.scene.graphic_list(cursor->frames_list) : nullptr;
    if (frames == nullptr) {
        return;
    }
    SetAnimation(runtime, *cursor, 0, static_cast<int32_t>(frames->entries.size()), 1, 0, -1);
    const ImageRecord* window = CurrentMessageWindow(runtime);
    const Bitmap* window_bitmap = window != nullptr ? window->current_bitmap() : nullptr;
    const Bitmap* cursor_bitmap = cursor->current_bitmap();
    if (window_bitmap == nullptr || cursor_bitmap == nullptr) {
        return;
    }
    cursor->x = arithmetic::Subtract(arithmetic::Add(window->x, window_bitmap->width),
                                     cursor_bitmap->width);
    cursor->y = arithmetic::Subtract(arithmetic::Add(window->y, window_bitmap->height),
                                     cursor_bitmap->height);
}

const ClickRegion* RegionAt(const InteractionState& interaction, MousePoint mouse) {
    for (const ClickRegion& region : interaction.regions) {
        if (!region.script_name.empty() && Contains(region.rect, mouse)) {
            return &region;
        }
    }
    return nullptr;
}

// A press of the button key list: the menu button, the skip button, or the
// first click region under the pointer.
void ServeButtonPress(Runtime& runtime) {
    InteractionState& interaction = runtime.interaction;
    MousePoint mouse = ReadMouse(runtime);
    if (Contains(interaction.menu_button, mouse)) {
        if (TrackPress(runtime, interaction.menu_button, interaction.menu_button_image)) {
            RunMenuOrHide(runtime);
        }
    } else if (Contains(interaction.skip_button, mouse)) {
        if (TrackPress(runtime, interaction.skip_button, interaction.skip_button_image)) {
            SetTextSkip(runtime, !runtime.text.text_skip.load(std::memory_order_acquire));
        }
    } else if (const ClickRegion* region = RegionAt(interaction, mouse)) {
        if (TrackPress(runtime, region->rect, region->pressed_image)) {
            RunSubScript(runtime, region->script_name);
            CaptureScene(runtime);
            RefreshFromScene(runtime, false);
        }
    }
}

// A decide press that is the same click as a press on one of the buttons does
// not end the wait.
bool OnAButton(Runtime& runtime) {
    const InteractionState& interaction = runtime.interaction;
    if (!KeyListDown(runtime, kListButton)) {
        return false;
    }
    MousePoint mouse = ReadMouse(runtime);
    return Contains(interaction.menu_button, mouse) || Contains(interaction.skip_button, mouse);
}

}  // namespace

void ClickWait(Runtime& runtime) {
    if (InChoiceWindow(runtime)) {
        return;
    }
    if (SkipKeyDown(runtime)) {
        RefreshFromScene(runtime, false);
        return;
    }
    StartCursor(runtime);
    Clock& clock = runtime.clock();
    Stopwatch frame_watch;
    frame_watch.Start(clock);
    RefreshFromScene(runtime, false);
    for (;;) {
        if (KeyListDown(runtime, kListCancel)) {
            WaitForRelease(runtime, {kListCancel});
            RunMenuOrHide(runtime);
        }
        if (KeyListDown(runtime, kListButton)) {
            ServeButtonPress(runtime);
        }
        if (SkipKeyDown(runtime) || runtime.text.text_skip.load(std::memory_order_acquire)) {
            return;  // the cursor keeps its state
        }
        if (frame_watch.Elapsed(clock) > kCursorFrameMs) {
            frame_watch.Start(clock);
            // Without a cursor to step and draw, the refresh would present the
            // very frame that is shown already.
            if (HasCursorFrames(runtime)) {
                RefreshFromScene(runtime, true);
            }
        }
        if (KeyListDown(runtime, kListDecide) && !OnAButton(runtime)) {
            WaitForRelease(runtime, {kListDecide});
            if (ImageRecord* cursor = ClickWaitCursor(runtime)) {
                cursor->visible = 0;
            }
            return;
        }
        // Rest no longer than the cursor's next frame is due.
        EndWaitRound(runtime, kCursorFrameMs + 1 - frame_watch.Elapsed(clock));
    }
}

}  // namespace vornu
