#include "effects/effect_run.h"

#include "effects/effect_stepping.h"
#include "graphics/frame_composition.h"
#include "script/step.h"
#include "script/stopwatch_wait.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

// The screen image always takes part in a frame; another Image only while it is
// visible.
bool OnScreen(size_t number, const ImageRecord& image) {
    return number == 0 || image.visible != 0;
}

void CatchUp(Runtime& runtime) {
    std::vector<std::unique_ptr<ImageRecord>>& images = runtime.scene.images;
    for (size_t n = 0; n < images.size(); ++n) {
        ImageRecord* image = images[n].get();
        if (image != nullptr && OnScreen(n, *image) && image->effect.kind != 0) {
            StepEffect(runtime, *image);
        }
    }
}

// Only an Image that frames draw can move its effect on: a visible one without
// a picture is never drawn, and waiting for it would never end.
bool AnyEffectRunning(const Runtime& runtime) {
    const std::vector<std::unique_ptr<ImageRecord>>& images = runtime.scene.images;
    for (size_t n = 0; n < images.size(); ++n) {
        const ImageRecord* image = images[n].get();
        if (image != nullptr && OnScreen(n, *image) && EffectRunning(*image) &&
            (n == 0 || image->current_bitmap() != nullptr)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void RunEffects(Runtime& runtime, int32_t catch_up_ms, int32_t frame_interval_ms) {
    Clock& clock = runtime.clock();
    Stopwatch stopwatch;
    bool running = true;
    while (running) {
        stopwatch.Start(clock);
        ComposeFrame(runtime, true, true);
        // A pause request is answered within the frame too, so that a long
        // interval cannot hold the window thread up.
        WaitUntilElapsed(runtime, stopwatch, frame_interval_ms, ParkedTime::kLeftOut);
        if (catch_up_ms > 0) {
            for (int64_t k = 1; stopwatch.Elapsed(clock) > int64_t{catch_up_ms} * k; ++k) {
                CatchUp(runtime);
            }
        }
        running = AnyEffectRunning(runtime);
        PollPause(runtime);
    }
    ComposeFrame(runtime, true, true);
}

}  // namespace vornu
