/*
 * Runs the player's choice between the lines of the choice window. SelectChoice finds the window,
 * measures the rows into a ChoiceArea, lets Pick poll the pointer and keys until a line is decided
 * or the choice is cancelled, and then hides the window and highlight again. Pick works with line
 * indices from 0 and -1 for none, which SelectChoice raises by one for its caller. The number of
 * lines comes from the runtime's interaction state and is set back to 0 once the choice is over.
 */
#include "graphics/choice_selection.h"

#include <cstdint>

#include "graphics/frame_composition.h"
#include "graphics/message_text.h"
#include "graphics/text_skip.h"
#include "graphics/wait_input.h"
#include "input/key_lists.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

constexpr int32_t kRepeatMs = 100;
constexpr int32_t kHighlightFrameMs = 50;

// The screen rows of the choice lines, one pitch each, and the Image moved onto
// the selected one.
struct ChoiceArea {
    int64_t left = 0;
    int64_t right = 0;
    int64_t top = 0;
    int64_t pitch = 0;
    int32_t count = 0;
    // Stays null when no highlight Image is set or it has no bitmap. Picking still works then, but
    // without a visible mark.
    ImageRecord* highlight = nullptr;
    int64_t highlight_offset = 0;
    bool animated = false;

    // The line under the point, or -1.
    int32_t LineAt(MousePoint point) const {
        if (point.x < left || point.x >= right || point.y < top || point.y >= top + count * pitch) {
            return -1;
        }
        return static_cast<int32_t>((point.y - top) / pitch);
    }
};

ImageRecord* ChoiceWindow(Runtime& runtime) {
    int32_t number = runtime.interaction.choice_window;
    const std::vector<std::unique_ptr<ImageRecord>>& windows = runtime.scene.message_windows;
    // Slot 0 is the click-wait cursor, never a window.
    if (number < 1 || static_cast<size_t>(number) >= windows.size()) {
        return nullptr;
    }
    return windows[static_cast<size_t>(number)].get();
}

ChoiceArea MeasureArea(Runtime& runtime, const ImageRecord& window) {
    const TextState& text = runtime.text;
    ChoiceArea area;
    const Bitmap* bitmap = window.current_bitmap();
    area.left = window.x;
    // Without a bitmap the area has no width, so the pointer can hit no line and only the keys
    // select.
    area.right = int64_t{window.x} + (bitmap != nullptr ? bitmap->width : 0);
    // A line takes its ruby height plus the text size: 10 and 24 give a pitch of 34, with the
    // first row starting 5 below the window's top.
    area.pitch = int64_t{text.ruby.line_height_px} + text.style.size_px;
    area.top = int64_t{window.y} + text.ruby.line_height_px / 2;
    area.count = runtime.interaction.choice_count;
    ImageRecord* highlight = runtime.interaction.highlight_image >= 1
                                 ? runtime.scene.image(runtime.interaction.highlight_image)
                                 : nullptr;
    const Bitmap* highlight_bitmap = highlight != nullptr ? highlight->current_bitmap() : nullptr;
    if (highlight_bitmap != nullptr) {
        area.highlight = highlight;
        // Hidden until a line is selected; ShowSelection turns it on.
        highlight->visible = 0;
        highlight->fixed = 1;
        highlight->x = window.x;
        area.highlight_offset = (highlight_bitmap->height - area.pitch) / 2;
        // Frames from a graphic list are animated while a line is selected.
        area.animated = highlight->owns_bitmap == 0;
    }
    return area;
}

// Shows the highlight on the line (hidden for -1) and composes, nothing advanced.
void ShowSelection(Runtime& runtime, const ChoiceArea& area, int32_t selection) {
    if (area.highlight == nullptr) {
        return;
    }
    if (selection >= 0) {
        area.highlight->y =
            static_cast<int32_t>(area.top + selection * area.pitch + area.highlight_offset);
        area.highlight->visible = 1;
    } else {
        area.highlight->visible = 0;
    }
    ComposeFrame(runtime, false, true);
}

// A key list that moves the selection once on its press and then every 100 ms
// while it stays pressed.
struct RepeatKey {
    int32_t list;
    bool down = false;
    Stopwatch repeat;

    // A release clears `down`, so the next press fires at once however short the gap. Each firing
    // restarts the watch, which spaces the repeats of a held key.
    bool Fires(Runtime& runtime) {
        if (!KeyListDown(runtime, list)) {
            down = false;
            return false;
        }
        Clock& clock = runtime.clock();
        if (down && repeat.Elapsed(clock) < kRepeatMs) {
            return false;
        }
        down = true;
        repeat.Start(clock);
        return true;
    }
};

// Returns the decided line from 0, or -1 after a cancel. Decide is tested first in a round, so it
// takes the selection left by the round before, and it is ignored while no line is selected.
int32_t Pick(Runtime& runtime, const ChoiceArea& area, int32_t cancellable) {
    Clock& clock = runtime.clock();
    int32_t selection = -1;
    // Unknown at first, so that a pointer already over a line selects it.
    MousePoint last_mouse{INT32_MIN, INT32_MIN};
    RepeatKey previous{kListPrevious};
    RepeatKey next{kListNext};
    Stopwatch frame_watch;
    frame_watch.Start(clock);
    for (;;) {
        if (selection >= 0 && KeyListDown(runtime, kListDecide)) {
            return selection;
        }
        MousePoint mouse = ReadMouse(runtime);
        // The pointer counts only when it has moved; otherwise one at rest would undo each key
        // selection in the next round. Moving it off the lines clears the selection.
        if (mouse.x != last_mouse.x || mouse.y != last_mouse.y) {
            last_mouse = mouse;
            selection = area.LineAt(mouse);
            ShowSelection(runtime, area, selection);
        }
        if (previous.Fires(runtime)) {
            selection = selection - 1 < 0 ? area.count - 1 : selection - 1;
            ShowSelection(runtime, area, selection);
        }
        if (next.Fires(runtime)) {
            selection = selection + 1 > area.count - 1 ? 0 : selection + 1;
            ShowSelection(runtime, area, selection);
        }
        if (cancellable == 1 && KeyListDown(runtime, kListCancel)) {
            return -1;
        }
        if (area.animated && selection >= 0 && frame_watch.Elapsed(clock) >= kHighlightFrameMs) {
            frame_watch.Start(clock);
            ComposeFrame(runtime, true, true);
        }
        EndWaitRound(runtime);
    }
}

}  // namespace

int32_t SelectChoice(Runtime& runtime, int32_t cancellable) {
    InteractionState& interaction = runtime.interaction;
    // Done before the early returns, so text skip ends even when there is nothing to choose.
    SetTextSkip(runtime, false);
    if (interaction.skip_button_image > 0) {
        if (ImageRecord* skip_image = runtime.scene.image(interaction.skip_button_image)) {
            skip_image->visible = 0;
        }
    }
    if (interaction.choice_count <= 0) {
        return -1;
    }
    ImageRecord* window = ChoiceWindow(runtime);
    if (window == nullptr) {
        // Lines written into a window that has gone cannot be picked.
        interaction.choice_count = 0;
        return -1;
    }
    ChoiceArea area = MeasureArea(runtime, *window);
    window->visible = 1;
    ComposeFrame(runtime, true, true);
    int32_t selection = Pick(runtime, area, cancellable);
    // The key lists read as down for as long as they are held, so without this the press that
    // ended the choice could also answer whatever waits next.
    WaitForRelease(runtime, {kListDecide, kListCancel});
    if (CurrentMessageWindow(runtime) != nullptr) {
        ClearMessagePage(runtime);
    }
    window->visible = 0;
    if (area.highlight != nullptr) {
        area.highlight->visible = 0;
    }
    ComposeFrame(runtime, true, true);
    interaction.choice_count = 0;
    // Turns -1 for a cancel into 0 and line index 0 into 1.
    return selection + 1;
}

}  // namespace vornu
