/*
 * Gives a pressed button its feedback while the press lasts. TrackPress polls the button list and
 * the pointer, and has ShowPressed rebuild and present the frame when the pointer crosses the edge
 * of the rectangle. Each round rests in EndWaitRound.
 */
#include "graphics/track_press.h"

#include "graphics/display.h"
#include "graphics/frame_composition.h"
#include "graphics/wait_input.h"
#include "input/key_lists.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

void ShowPressed(Runtime& runtime, int32_t image, bool inside) {
    if (!runtime.display.ready) {
        return;
    }
    // Starting from the bare scene removes a pressed image drawn earlier; the message windows come
    // last so that they stay on top of it.
    CopyScreenImageToBackBuffer(runtime);
    if (inside && image > 0) {
        if (const ImageRecord* pressed = runtime.scene.image(image)) {
            DrawRecordPlain(runtime, *pressed);
        }
    }
    DrawMessageWindows(runtime);
    PresentFrame(runtime);
}

}  // namespace

bool TrackPress(Runtime& runtime, const ScreenRect& rect, int32_t image) {
    bool inside = true;
    ShowPressed(runtime, image, inside);
    while (KeyListDown(runtime, kListButton)) {
        bool now_inside = Contains(rect, ReadMouse(runtime));
        if (now_inside != inside) {
            inside = now_inside;
            ShowPressed(runtime, image, inside);
        }
        EndWaitRound(runtime);
    }
    // Reads the pointer again because it may have moved during the last round's rest.
    bool counts = Contains(rect, ReadMouse(runtime));
    CopyScreenImageToBackBuffer(runtime);
    return counts;
}

}  // namespace vornu
