#pragma once

#include <memory>
#include <string>

#include "graphics/bitmap_operations.h"
#include "graphics/images.h"
#include "shell/runtime.h"
#include "tests/support/input_timeline.h"
#include "tests/support/pictures.h"

namespace vornu::test {

inline constexpr int kEnter = 0x0D;
inline constexpr int kEscape = 0x1B;
inline constexpr int kUp = 0x26;
inline constexpr int kDown = 0x28;
inline constexpr int kControl = 0x11;
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

inline constexpr int16_t kWait = 704;
inline constexpr int16_t kFrame = 200;
inline constexpr int16_t kClickWait = 904;
inline constexpr int16_t kClickWaitClear = 908;

inline constexpr uint32_t kRed = 0x0000FF;
inline constexpr uint32_t kBlue = 0xFF0000;

// A 640 × 480 game in a window, with the key lists of the click waits as a
// game sets them up: the left button both decides and presses buttons.
inline TestGame InteractionGame(const std::string& start) {
    TestGame game;
    std::array<KeyList, kKeyListCount>& lists = game.settings.key_lists;
    KeyListSet(lists[1], kEnter, true);
    KeyListSet(lists[1], kLeftButton, true);
    KeyListSet(lists[2], kEscape, true);
    KeyListSet(lists[2], kRightButton, true);
    KeyListSet(lists[3], kUp, true);
    KeyListSet(lists[4], kDown, true);
    KeyListSet(lists[7], kControl, true);
    KeyListSet(lists[8], kLeftButton, true);
    game.AddGraphicEntry("red", SolidPictureEntry(16, 16, kRed));
    game.AddGraphicEntry("blue", SolidPictureEntry(16, 16, kBlue));
    game.AddGraphicEntry("bar", SolidPictureEntry(200, 24, kBlue));
    game.AddScript("start", start);
    return game;
}

// Message window n as the window instructions make it: fixed, over the Images,
// its own Bitmap clear.
inline ImageRecord& MakeWindow(Runtime& runtime, int32_t n, int32_t x, int32_t y, int32_t w,
                               int32_t h, bool visible) {
    auto window = std::make_unique<ImageRecord>();
    window->x = x;
    window->y = y;
    window->layer = 1;
    window->fixed = 1;
    window->visible = visible ? 1 : 0;
    window->clip_right = runtime.display.width;
    window->clip_bottom = runtime.display.height;
    Bitmap& bitmap = GiveOwnBitmap(runtime, *window, w, h, true);
    FillBitmap(bitmap, runtime.display.format, 0, 0, -1, -1, 0xFFFFFFFFu);
    runtime.scene.message_windows[static_cast<size_t>(n)] = std::move(window);
    return *runtime.scene.message_windows[static_cast<size_t>(n)];
}

}  // namespace vornu::test
