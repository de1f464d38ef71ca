/*
 * Sets up and empties the scene's tables in the runtime. AllocateScene sizes them from the install
 * settings and fills slot 0 of the images and message windows, reading the display size, which
 * must be known by then.
 */
#include "graphics/scene_setup.h"

#include <algorithm>
#include <memory>

#include "graphics/images.h"
#include "shell/runtime.h"

namespace vornu {

void AllocateScene(Runtime& runtime) {
    Scene& scene = runtime.scene;
    const InstallConfig& config = runtime.install;
    // Slot 0 is always there: frame composition needs the screen image.
    scene.images.clear();
    // The setting is the highest slot number: 10 gives slots 0 to 10. Clearing first drops old
    // records, which resizing alone would keep.
    scene.images.resize(static_cast<size_t>(std::max(config.max_image, 0)) + 1);
    scene.message_windows.clear();
    scene.message_windows.resize(static_cast<size_t>(std::max(config.max_message_window, 0)) + 1);
    scene.graphic_lists.clear();
    // No slot is compulsory here, so -1 gives an empty table.
    scene.graphic_lists.resize(static_cast<size_t>(std::max(config.max_graphic_list + 1, 0)));
    scene.scroll_x = 0;
    scene.scroll_y = 0;

    auto screen_image = std::make_unique<ImageRecord>();
    screen_image->fixed = 1;
    screen_image->clip_right = runtime.display.width;
    screen_image->clip_bottom = runtime.display.height;
    GiveOwnBitmap(runtime, *screen_image, runtime.display.width, runtime.display.height, true);
    scene.images[0] = std::move(screen_image);

    // Unlike the screen image, the cursor gets no bitmap here.
    auto cursor = std::make_unique<ImageRecord>();
    cursor->layer = 1;
    cursor->fixed = 1;
    cursor->clip_right = runtime.display.width;
    cursor->clip_bottom = runtime.display.height;
    scene.message_windows[0] = std::move(cursor);
}

void ReleaseScene(Runtime& runtime) {
    Scene& scene = runtime.scene;
    scene.images.clear();
    scene.message_windows.clear();
    scene.graphic_lists.clear();
}

}  // namespace vornu
