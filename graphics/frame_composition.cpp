/*
 * Builds frames on the back buffer from the scene's images and message windows, then shows them. A
 * full frame clears the buffer, draws the images in order, puts the windows on top and may pass
 * the result through the effect of image 0, the screen image. The cheaper path draws the images
 * once into the screen image's bitmap with CaptureScene; RefreshFromScene then copies that bitmap
 * back and adds windows and cursor. A refresh therefore shows the scene as it was last stored
 * there, not later changes to the images. The three frame functions do nothing until the display
 * is ready.
 */
#include "graphics/frame_composition.h"

#include <algorithm>
#include <vector>

#include "effects/alpha_masked_blit.h"
#include "effects/effect_drawing.h"
#include "effects/effect_stepping.h"
#include "graphics/bitmap_operations.h"
#include "graphics/blitter.h"
#include "graphics/display.h"
#include "graphics/images.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

void ClearBackBuffer(Runtime& runtime) {
    Surface& back = runtime.display.back_buffer;
    std::fill(back.pixels.begin(), back.pixels.end(), uint8_t{0});
}

// Images 1 to N that exist, are visible and have a picture, sorted by layer and
// then by bottom edge; equal keys keep their numbers' order.
std::vector<ImageRecord*> DrawOrder(Runtime& runtime) {
    struct Entry {
        int64_t layer;
        int64_t bottom;
        ImageRecord* image;
    };
    // The keys are taken once: a frame's bitmap is reached through a weak link.
    Scene& scene = runtime.scene;
    std::vector<Entry> entries;
    // Starts at 1 because image 0 is the screen image, which serves as the target of captures and
    // whole-screen effects.
    for (size_t n = 1; n < scene.images.size(); ++n) {
        ImageRecord* image = scene.images[n].get();
        Bitmap* bitmap =
            image != nullptr && image->visible != 0 ? image->current_bitmap() : nullptr;
        if (bitmap != nullptr) {
            // The bottom edge is compared as it appears on screen, so scrolling counts only for
            // images that are not fixed. With y 100, height 50 and scroll_y 30, a scrolling image
            // sorts at 120 and a fixed one at 150.
            int64_t y = int64_t{image->y} - (image->fixed == 0 ? scene.scroll_y : 0);
            entries.push_back(Entry{image->layer, y + bitmap->height, image});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.bottom < b.bottom;
    });
    std::vector<ImageRecord*> order;
    order.reserve(entries.size());
    for (const Entry& entry : entries) {
        order.push_back(entry.image);
    }
    return order;
}

// Copies a whole Bitmap's surface onto the back buffer at (0, 0) or back, unkeyed.
void CopyWhole(Surface& destination, const Surface& source) {
    CopyBlit(destination, 0, 0, source, PixelRect{0, 0, source.width, source.height},
             KeyMode::kOpaque, 0);
}

void SleepAfterFrame(Runtime& runtime) {
    runtime.clock().Sleep(1);
}

}  // namespace

void DrawMessageWindows(Runtime& runtime) {
    std::vector<std::unique_ptr<ImageRecord>>& windows = runtime.scene.message_windows;
    // Slot 0 is skipped: it holds the cursor, which RefreshFromScene draws itself.
    for (size_t n = 1; n < windows.size(); ++n) {
        if (windows[n] && windows[n]->visible != 0) {
            DrawRecordPlain(runtime, *windows[n]);
        }
    }
}

void CopyScreenImageToBackBuffer(Runtime& runtime) {
    ImageRecord* screen_image = runtime.scene.image(0);
    Bitmap* bitmap = screen_image ? screen_image->current_bitmap() : nullptr;
    // Without a drawable bitmap the back buffer keeps what it held.
    if (bitmap != nullptr && bitmap->drawable()) {
        CopyWhole(runtime.display.back_buffer, bitmap->surface);
    }
}

void DrawRecordPlain(Runtime& runtime, const ImageRecord& record) {
    const Bitmap* bitmap = record.current_bitmap();
    if (bitmap == nullptr || !bitmap->drawable()) {
        return;
    }
    const Scene& scene = runtime.scene;
    Display& display = runtime.display;
    // Positions are worked out in 64 bits so that adding sizes and subtracting the scroll cannot
    // overflow; the narrowing below happens only after clipping to the screen.
    int64_t left = record.x;
    int64_t top = record.y;
    if (record.fixed == 0) {
        left -= scene.scroll_x;
        top -= scene.scroll_y;
    }
    int64_t right = left + bitmap->surface.width;
    int64_t bottom = top + bitmap->surface.height;
    // The screen, then the record's clip rectangle; what is cut from a side of the
    // destination is cut from the same side of the source.
    int64_t clip_left = std::max<int64_t>({0, record.clip_left});
    int64_t clip_top = std::max<int64_t>({0, record.clip_top});
    int64_t clip_right = std::min<int64_t>({display.width, record.clip_right});
    int64_t clip_bottom = std::min<int64_t>({display.height, record.clip_bottom});
    int64_t draw_left = std::max(left, clip_left);
    int64_t draw_top = std::max(top, clip_top);
    int64_t draw_right = std::min(right, clip_right);
    int64_t draw_bottom = std::min(bottom, clip_bottom);
    // Nothing is left after clipping, either because the record lies outside or because its clip
    // rectangle is empty or inverted.
    if (draw_left >= draw_right || draw_top >= draw_bottom) {
        return;
    }
    // Subtracting the unclipped corner turns screen positions into bitmap positions. A bitmap 50
    // wide at x -10 draws its columns 10 to 50 onto screen columns 0 to 40.
    PixelRect source{static_cast<int32_t>(draw_left - left), static_cast<int32_t>(draw_top - top),
                     static_cast<int32_t>(draw_right - left),
                     static_cast<int32_t>(draw_bottom - top)};
    PixelRect destination{static_cast<int32_t>(draw_left), static_cast<int32_t>(draw_top),
                          static_cast<int32_t>(draw_right), static_cast<int32_t>(draw_bottom)};
    // A mask decides the blending pixel by pixel; without one, pixels equal to the format's
    // transparent pixel are left out.
    if (HasAlphaMask(*bitmap)) {
        AlphaMaskedBlit(display.format, display.back_buffer, destination, bitmap->surface, source,
                        bitmap->surface.width, bitmap->alpha_mask,
                        runtime.settings.hardware_acceleration != 0, bitmap->in_video_memory);
    } else {
        CopyBlit(display.back_buffer, destination.left, destination.top, bitmap->surface, source,
                 KeyMode::kSourceKey, display.format.transparent_pixel);
    }
}

void DrawImage(Runtime& runtime, ImageRecord& image, bool advance) {
    // State moves on before drawing, so this frame already shows the new step. The effect kind is
    // read afterwards for the same reason: a change made by AdvanceEffect counts at once.
    if (advance) {
        AdvanceEffect(runtime, image);
        if (image.animating != 0) {
            StepAnimation(runtime, image);
        }
    }
    if (image.effect.kind == 0) {
        DrawRecordPlain(runtime, image);
    } else {
        DrawEffect(runtime, image);
    }
}

void ComposeFrame(Runtime& runtime, bool advance, bool present) {
    if (!runtime.display.ready) {
        return;
    }
    ClearBackBuffer(runtime);
    for (ImageRecord* image : DrawOrder(runtime)) {
        DrawImage(runtime, *image, advance);
    }
    // Drawn before the screen image's effect, so the windows are part of the picture that the
    // effect works on.
    DrawMessageWindows(runtime);
    ImageRecord* screen_image = runtime.scene.image(0);
    if (screen_image != nullptr && screen_image->effect.kind != 0) {
        // A whole-screen effect: the composed frame is drawn through the screen
        // image's effect.
        Bitmap* bitmap = screen_image->current_bitmap();
        if (bitmap != nullptr && bitmap->drawable()) {
            // The frame must be saved into the screen image before the back buffer is cleared, or
            // the effect would have nothing of it to draw.
            CopyWhole(bitmap->surface, runtime.display.back_buffer);
        }
        ClearBackBuffer(runtime);
        DrawImage(runtime, *screen_image, advance);
    }
    if (present) {
        PresentFrame(runtime);
    }
    // The sleep follows even when the frame is not presented; only the early return above skips
    // it.
    SleepAfterFrame(runtime);
}

void CaptureScene(Runtime& runtime) {
    if (!runtime.display.ready) {
        return;
    }
    ClearBackBuffer(runtime);
    for (ImageRecord* image : DrawOrder(runtime)) {
        // Effects are drawn at their present step without moving on, so a capture does not disturb
        // their timing.
        DrawImage(runtime, *image, false);
    }
    ImageRecord* screen_image = runtime.scene.image(0);
    Bitmap* bitmap = screen_image ? screen_image->current_bitmap() : nullptr;
    if (bitmap != nullptr && bitmap->drawable()) {
        // Message windows are left out of the capture because RefreshFromScene draws them afresh
        // over it; included here, a window that had changed or closed would still show.
        CopyWhole(bitmap->surface, runtime.display.back_buffer);
    }
}

void RefreshFromScene(Runtime& runtime, bool with_cursor) {
    if (!runtime.display.ready) {
        return;
    }
    CopyScreenImageToBackBuffer(runtime);
    DrawMessageWindows(runtime);
    std::vector<std::unique_ptr<ImageRecord>>& windows = runtime.scene.message_windows;
    // The cursor needs its list of frames to exist. Its visible flag is not consulted;
    // `with_cursor` decides instead.
    if (with_cursor && !windows.empty() && windows[0] &&
        runtime.scene.graphic_list(windows[0]->frames_list) != nullptr) {
        ImageRecord& cursor = *windows[0];
        if (cursor.animating != 0) {
            // The cursor's animation moves by one step per refresh, while the captured images
            // stand still.
            StepAnimation(runtime, cursor);
        }
        // Drawn last so that it lies over the message windows.
        DrawRecordPlain(runtime, cursor);
    }
    PresentFrame(runtime);
    SleepAfterFrame(runtime);
}

}  // namespace vornu
