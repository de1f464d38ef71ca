/*
 * Manages the numbered Images of the scene and decides which Bitmap each one shows. An Image
 * either owns its Bitmap or watches an entry of a graphic list, and switching to one drops the
 * other. Animation works on frame numbers kept in the record: SetAnimation checks and stores the
 * range, StepAnimation advances it, and both finish by turning the current number into an entry.
 * The frames list is kept as a number and looked up at each use, so it may be deleted or replaced
 * between steps.
 */
#include "graphics/images.h"

#include <memory>
#include <string>

#include "graphics/bitmap_operations.h"
#include "script/operand_decoder.h"
#include "script/runtime_error.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

void CreateSurfaceOrRaise(Runtime& runtime, Bitmap& bitmap, int32_t w, int32_t h,
                          bool prefer_video_memory) {
    if (CreateBitmap(bitmap, runtime.display.format, w, h, prefer_video_memory) ==
        BitmapCreateResult::kOutOfMemory) {
        RaiseRuntimeError(runtime, 99);
    }
}

// The frames list of an Image, if its slot holds one.
GraphicList* FramesOf(Runtime& runtime, const ImageRecord& image) {
    return runtime.scene.graphic_list(image.frames_list);
}

// With no list, or an empty one, the Image is left without a picture. Any own Bitmap is dropped in
// either case.
void ShowFrame(Runtime& runtime, ImageRecord& image) {
    GraphicList* list = FramesOf(runtime, image);
    const std::shared_ptr<Bitmap>* entry = list ? list->Entry(image.current_frame) : nullptr;
    if (entry != nullptr) {
        image.SetFrameBitmap(*entry);
    } else {
        image.SetFrameBitmap(nullptr);
    }
}

}  // namespace

// The surface is created before the Bitmap is attached, so on error 99 the Image still has its
// former picture. The returned reference stays good only while the Image or another owner keeps
// the Bitmap.
Bitmap& GiveOwnBitmap(Runtime& runtime, ImageRecord& image, int32_t w, int32_t h,
                      bool prefer_video_memory) {
    auto bitmap = std::make_shared<Bitmap>();
    CreateSurfaceOrRaise(runtime, *bitmap, w, h, prefer_video_memory);
    image.SetOwnBitmap(bitmap);
    return *bitmap;
}

void CreateImage(Runtime& runtime, int32_t n, int32_t x, int32_t y, int32_t w, int32_t h,
                 int32_t layer, int32_t fixed, bool with_own_bitmap) {
    std::vector<std::unique_ptr<ImageRecord>>& images = runtime.scene.images;
    // Checked before the size, so a bad number raises error 9 even when a negative size would
    // create nothing.
    if (n < 1 || static_cast<size_t>(n) >= images.size()) {
        RaiseRuntimeError(runtime, 9, std::to_string(n));
    }
    if (w < 0 || h < 0) {
        return;
    }
    auto image = std::make_unique<ImageRecord>();
    image->x = x;
    image->y = y;
    image->layer = layer;
    image->fixed = fixed;
    image->clip_right = runtime.display.width;
    image->clip_bottom = runtime.display.height;
    // The old Image goes before the new surface is made, so the two need not fit in memory
    // together; if creation then fails, slot n stays empty.
    images[static_cast<size_t>(n)].reset();
    if (with_own_bitmap) {
        Bitmap& bitmap = GiveOwnBitmap(runtime, *image, std::max(w, 1), std::max(h, 1), true);
        FillBitmap(bitmap, runtime.display.format, 0, 0, -1, -1, 0xFFFFFFFF);
    }
    images[static_cast<size_t>(n)] = std::move(image);
}

void DeleteImage(Runtime& runtime, int32_t n) {
    std::vector<std::unique_ptr<ImageRecord>>& images = runtime.scene.images;
    if (n < 1 || static_cast<size_t>(n) >= images.size()) {
        return;
    }
    images[static_cast<size_t>(n)].reset();
}

// The dereference at the end relies on RaiseRuntimeError not returning.
ImageRecord& ImageFor(Runtime& runtime, int32_t n) {
    ImageRecord* image = runtime.scene.image(n);
    if (image == nullptr) {
        RaiseRuntimeError(runtime, 4, std::to_string(n));
    }
    return *image;
}

GraphicList& GraphicListFor(Runtime& runtime, int32_t n) {
    GraphicList* list = runtime.scene.graphic_list(n);
    if (list == nullptr) {
        RaiseRuntimeError(runtime, 5, std::to_string(n));
    }
    return *list;
}

// Because 0 stands for the Images, list 0 of the table cannot be reached this way. The pointer is
// borrowed from the Image or list and must not outlive the Bitmap there.
Bitmap* ResolvePicture(Runtime& runtime, int32_t list, int32_t item) {
    if (list == 0) {
        return ImageFor(runtime, item).current_bitmap();
    }
    const std::shared_ptr<Bitmap>* entry = GraphicListFor(runtime, list).Entry(item);
    return entry ? entry->get() : nullptr;
}

Bitmap* ResolvePictureOperand(Runtime& runtime, int slot) {
    return ResolvePicture(runtime, Num(runtime, slot), Num(runtime, slot + 1));
}

bool SetAnimation(Runtime& runtime, ImageRecord& image, int32_t first, int32_t count, int32_t step,
                  int32_t wrap, int32_t start) {
    if (first < 0 || count < 0 || FramesOf(runtime, image) == nullptr) {
        return false;
    }
    // Summed in 64 bits so that a large first and count cannot overflow; first 4 and count 3 give
    // last 6.
    int64_t last = int64_t{first} + count - 1;
    if (start != -1 && (start < first || start > last)) {
        return false;
    }
    image.first_frame = first;
    image.last_frame = static_cast<int32_t>(last);
    image.frame_step = step;
    image.wrap = wrap;
    // A start of -1 means the end from which the step moves away: first for a step of zero or
    // more, last for a negative one.
    image.current_frame = start != -1 ? start : (step >= 0 ? first : image.last_frame);
    ShowFrame(runtime, image);
    image.interval_countdown = image.frame_interval;
    image.animating = step != 0 ? 1 : 0;
    return true;
}

void StepAnimation(Runtime& runtime, ImageRecord& image) {
    if (image.frame_interval == 0 || FramesOf(runtime, image) == nullptr) {
        return;
    }
    // An interval of 3 lets two calls pass and moves the frame on the third. An interval of 0 has
    // already returned above, which freezes the frame.
    if (--image.interval_countdown >= 1) {
        return;
    }
    image.interval_countdown = image.frame_interval;
    int64_t next = int64_t{image.current_frame} + image.frame_step;
    if (image.wrap == 0 && (next < image.first_frame || next > image.last_frame)) {
        // The sign of frame_step holds the direction between calls: in the range 0 to 3 at frame 3
        // with step 1, the next would be 4, so the step becomes -1 and frame 2 follows.
        image.frame_step = -image.frame_step;  // swing back at the ends of the range
    }
    image.current_frame = static_cast<int32_t>(int64_t{image.current_frame} + image.frame_step);
    // Wrapping restarts at the opposite end and drops any overshoot: in the range 4 to 6 with step
    // 2, frame 6 leads to 8 and so back to 4.
    if (image.wrap != 0) {
        if (image.frame_step > 0 && image.current_frame > image.last_frame) {
            image.current_frame = image.first_frame;
        }
        if (image.frame_step < 0 && image.current_frame < image.first_frame) {
            image.current_frame = image.last_frame;
        }
    }
    ShowFrame(runtime, image);
}

}  // namespace vornu
