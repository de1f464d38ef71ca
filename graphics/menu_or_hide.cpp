#include "graphics/menu_or_hide.h"

#include <algorithm>
#include <vector>

#include "graphics/frame_composition.h"
#include "graphics/wait_input.h"
#include "input/key_lists.h"
#include "script/sub_script.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

// What was visible before the windows went away, by number: the menu script may
// delete and create records meanwhile, so nothing is kept by pointer.
struct HiddenRecords {
    std::vector<int32_t> windows;                    // visible field of each window slot
    std::vector<std::pair<size_t, int32_t>> images;  // flagged Images and their fields
};

HiddenRecords HideMessages(Scene& scene) {
    HiddenRecords hidden;
    hidden.windows.resize(scene.message_windows.size(), 0);
    for (size_t n = 0; n < scene.message_windows.size(); ++n) {
        if (ImageRecord* window = scene.message_windows[n].get()) {
            hidden.windows[n] = window->visible;
            window->visible = 0;
        }
    }
    for (size_t n = 1; n < scene.images.size(); ++n) {
        ImageRecord* image = scene.images[n].get();
        if (image != nullptr && image->hide_with_messages != 0) {
            hidden.images.emplace_back(n, image->visible);
            image->visible = 0;
        }
    }
    return hidden;
}

void RestoreMessages(Runtime& runtime, const HiddenRecords& hidden) {
    Scene& scene = runtime.scene;
    for (size_t n = 0; n < hidden.windows.size() && n < scene.message_windows.size(); ++n) {
        if (ImageRecord* window = scene.message_windows[n].get()) {
            window->visible = hidden.windows[n];
        }
    }
    for (const auto& [n, visible] : hidden.images) {
        if (n < scene.images.size() && scene.images[n]) {
            scene.images[n]->visible = visible;
        }
    }
    CaptureScene(runtime);
    RefreshFromScene(runtime, false);
}

// A drag range below 0 (a scene smaller than the screen) allows no scrolling.
int32_t Limit(int64_t value, int16_t range) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::max<int16_t>(range, 0)));
}

// Follows the pointer while the button key list stays pressed: the scene moves
// with it, within the drag ranges.
void Drag(Runtime& runtime) {
    const InteractionState& interaction = runtime.interaction;
    Scene& scene = runtime.scene;
    MousePoint previous = ReadMouse(runtime);
    while (KeyListDown(runtime, kListButton)) {
        MousePoint now = ReadMouse(runtime);
        // A pointer off the screen reads (-1, -1): that is no movement.
        if (now.x >= 0 && previous.x >= 0) {
            int32_t scroll_x =
                Limit(int64_t{scene.scroll_x} + previous.x - now.x, interaction.drag_range_x);
            int32_t scroll_y =
                Limit(int64_t{scene.scroll_y} + previous.y - now.y, interaction.drag_range_y);
            if (scroll_x != scene.scroll_x || scroll_y != scene.scroll_y) {
                scene.scroll_x = scroll_x;
                scene.scroll_y = scroll_y;
                // Nothing else changes while the script thread is here, so an
                // unmoved scene needs no new frame.
                ComposeFrame(runtime, false, true);
            }
        }
        previous = now;
        EndWaitRound(runtime);
    }
}

void HideMode(Runtime& runtime) {
    ComposeFrame(runtime, false, true);
    const InteractionState& interaction = runtime.interaction;
    bool drag_allowed = interaction.drag_range_x > 0 || interaction.drag_range_y > 0;
    WaitForRelease(runtime, {kListCancel});
    while (!KeyListDown(runtime, kListCancel)) {
        if (drag_allowed && KeyListDown(runtime, kListButton)) {
            Drag(runtime);
        }
        EndWaitRound(runtime);
    }
    WaitForRelease(runtime, {kListCancel, kListDecide});
}

}  // namespace

void RunMenuOrHide(Runtime& runtime) {
    HiddenRecords hidden = HideMessages(runtime.scene);
    if (!runtime.interaction.menu_script_name.empty()) {
        RunSubScript(runtime, runtime.interaction.menu_script_name);
    } else {
        HideMode(runtime);
    }
    RestoreMessages(runtime, hidden);
}

}  // namespace vornu
