// Composing a typical frame with our primitives, against pixman composing the same
// scene and against a memcpy of the bytes the frame writes, all in one run.
//
// The scene: an opaque 800 × 600 background copied, eight alpha-masked 256 × 256
// sprites (masks 0 outside a disc, 255 in its core, a gradient between), two colour-
// keyed 400 × 150 windows. pixman draws the background with SRC, the sprites with
// OVER through an a8 mask (0 where the sprite has its transparent pixel), and the
// windows, its best way for a key, as OVER of a8r8g8b8 pictures whose alpha is 0 at
// the key and 255 elsewhere.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "effects/alpha_masked_blit.h"
#include "graphics/bitmap.h"
#include "graphics/bitmap_operations.h"
#include "graphics/blitter.h"
#include "graphics/formats/pixel_format.h"
#include "graphics/frame_composition.h"
#include "platform/headless/headless_platform.h"
#include "shell/runtime.h"

namespace vornu {
namespace {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr int32_t kSpriteSide = 256;
constexpr int32_t kWindowWidth = 400;
constexpr int32_t kWindowHeight = 150;
constexpr uint32_t kTransparentColour = 0x00FF00FF;

// x and y are the back-buffer position of the bitmap's top left corner. The two files built from
// the scene, ours and pixman's, take them from here.
struct Placed {
    Bitmap bitmap;
    int32_t x = 0;
    int32_t y = 0;
};

// The format travels with the bitmaps because their pixels are already encoded for it; a scene
// built for one depth cannot be drawn at another.
struct Scene {
    PixelFormat format;
    Bitmap background;
    std::vector<Placed> sprites;
    std::vector<Placed> windows;
};

// The frame as the runtime composes it: background, masked sprites, keyed windows.
void ComposeScene(const Scene& scene, Surface& back_buffer, SimdLevel level) {
    const Surface& background = scene.background.surface;
    CopyBlit(back_buffer, 0, 0, background, PixelRect{0, 0, background.width, background.height},
             KeyMode::kOpaque, scene.format.transparent_pixel, level);
    // The sprites overlap (they are 256 wide and only 64 apart) and blend with what lies below
    // them, so the order of this list is part of the result. ComposeWithPixman walks the same list
    // in the same order.
    for (const Placed& sprite : scene.sprites) {
        const Bitmap& b = sprite.bitmap;
        // The mask holds one byte per pixel without padding, so its pitch is simply the bitmap's
        // width.
        AlphaMaskedBlit(scene.format, back_buffer,
                        PixelRect{sprite.x, sprite.y, sprite.x + b.width, sprite.y + b.height},
                        b.surface, PixelRect{0, 0, b.width, b.height}, b.width, b.alpha_mask, false,
                        b.in_video_memory, level);
    }
    for (const Placed& window : scene.windows) {
        const Surface& w = window.bitmap.surface;
        CopyBlit(back_buffer, window.x, window.y, w, PixelRect{0, 0, w.width, w.height},
                 KeyMode::kSourceKey, scene.format.transparent_pixel, level);
    }
}

uint32_t RandomColour(std::mt19937& random) {
    return random() & 0x00FFFFFF;
}

Bitmap Picture(const PixelFormat& format, int32_t width, int32_t height) {
    Bitmap bitmap;
    CreateBitmap(bitmap, format, width, height, true);
    return bitmap;
}

Scene BuildScene(int depth_bits) {
    // Seeding with the depth gives the same sprite colours on every run at that depth, so results
    // from separate runs measure the same scene.
    std::mt19937 random(depth_bits);
    Scene scene;
    scene.format = PixelFormat::ForDepth(depth_bits, kTransparentColour);
    const PixelFormat& format = scene.format;

    scene.background = Picture(format, kScreenWidth, kScreenHeight);
    for (int32_t y = 0; y < kScreenHeight; ++y) {
        for (int32_t x = 0; x < kScreenWidth; ++x) {
            // A gradient that repeats every 256 pixels across and down. At x = 300, y = 10 the
            // bytes are 300 & 0xFF = 0x2C, 0x0A and 310 >> 2 = 0x4D, which gives 0x004D0A2C.
            uint32_t colour = (static_cast<uint32_t>(x) & 0xFF) |
                              ((static_cast<uint32_t>(y) & 0xFF) << 8) |
                              (((static_cast<uint32_t>(x + y) >> 2) & 0xFF) << 16);
            // Clearing the lowest bit of the two outer bytes keeps a picture colour from ever
            // equalling the key 0x00FF00FF, which has both bits set.
            scene.background.surface.Put(x, y, ColorToPixel(format, colour & 0x00FEFFFE));
        }
    }

    for (int i = 0; i < 8; ++i) {
        Placed sprite;
        sprite.bitmap = Picture(format, kSpriteSide, kSpriteSide);
        sprite.bitmap.alpha_mask.resize(kSpriteSide * kSpriteSide);
        sprite.bitmap.has_alpha = true;
        uint32_t base = RandomColour(random);
        for (int32_t y = 0; y < kSpriteSide; ++y) {
            for (int32_t x = 0; x < kSpriteSide; ++x) {
                // 127.5 is the middle of the pixels 0 to 255, so the disc is symmetric. This
                // centre and the radii below are written for a side of 256 and must change along
                // with kSpriteSide.
                double distance = std::hypot(x - 127.5, y - 127.5);
                // The ramp meets both of its neighbours without a step: at distance 80 it gives
                // 255 * 48 / 48 = 255, at 104 it gives 127 after truncation, and it falls to 0
                // just before 128.
                uint8_t m = distance >= 128.0 ? 0
                            : distance < 80.0
                                ? 255
                                : static_cast<uint8_t>(255.0 * (128.0 - distance) / 48.0);
                sprite.bitmap.alpha_mask[static_cast<size_t>(y * kSpriteSide + x)] = m;
                // Pixels with a zero mask also get the key colour. Elsewhere the sum may carry
                // from one byte into the next, which only varies the colour, and the final mask
                // brings it back to 24 bits without the key.
                uint32_t colour = m == 0
                                      ? kTransparentColour
                                      : (base + static_cast<uint32_t>(x * 3 + y * 5)) & 0x00FEFFFE;
                sprite.bitmap.surface.Put(x, y, ColorToPixel(format, colour));
            }
        }
        // Every sprite lies wholly on the screen: the last one ends at 30 + 7 * 64 + 256 = 734,
        // and the lowest row ends at 40 + 300 + 256 = 596. The pixman calls and BytesWritten use
        // whole sprites, so a new position has to keep this true.
        sprite.x = 30 + i * 64;
        sprite.y = 40 + (i % 3) * 150;
        scene.sprites.push_back(std::move(sprite));
    }

    for (int i = 0; i < 2; ++i) {
        Placed window;
        window.bitmap = Picture(format, kWindowWidth, kWindowHeight);
        for (int32_t y = 0; y < kWindowHeight; ++y) {
            for (int32_t x = 0; x < kWindowWidth; ++x) {
                // Rounded corners and glyph-like holes in the key colour.
                int32_t cx = std::min(x, kWindowWidth - 1 - x);
                // cx and cy are distances to the nearest edge, which folds the four corners into
                // one test.
                int32_t cy = std::min(y, kWindowHeight - 1 - y);
                // A pixel is cut off when it lies outside a circle of radius 12 around the point
                // 12 in from both edges. (3, 3) gives 81 + 81 = 162 and is cut; (4, 4) gives 64 +
                // 64 = 128 and stays.
                bool corner =
                    cx < 12 && cy < 12 && (12 - cx) * (12 - cx) + (12 - cy) * (12 - cy) > 144;
                // Cells of 3 × 5 pixels, of which one in five along a row is a hole. At y = 25, x
                // = 30 gives 10 + 5 = 15, a hole, while x = 33 gives 16, none. The draw thus meets
                // short runs of 3 key pixels between 12 solid ones.
                bool hole = y > 20 && y < 130 && x > 20 && x < 380 && ((x / 3 + y / 5) % 5 == 0);
                // The row adds at most 0x3F to the low byte 0x10, so nothing carries and the
                // colour stays far from the key even when reduced to 16 bits.
                uint32_t colour = corner || hole ? kTransparentColour : 0x00402010 + (y & 0x3F);
                window.bitmap.surface.Put(x, y, ColorToPixel(format, colour));
            }
        }
        // Both windows fit on the screen too: they end at (600, 580) and (450, 170).
        window.x = i == 0 ? 200 : 50;
        window.y = i == 0 ? 430 : 20;
        scene.windows.push_back(std::move(window));
    }
    return scene;
}

// pixman's copy of the scene: the same pixels, in its formats.
struct PixmanScene {
    // The pixman images only point into the byte vectors here and into the Scene's surfaces; they
    // own no pixels. The vectors must keep their storage, and the Scene must live, for as long as
    // the images are used.
    std::vector<uint8_t> back_buffer;
    pixman_image_t* destination = nullptr;
    pixman_image_t* background = nullptr;
    std::vector<pixman_image_t*> sprites;
    std::vector<std::vector<uint8_t>> sprite_masks;
    std::vector<pixman_image_t*> sprite_mask_images;
    std::vector<std::vector<uint32_t>> window_pixels;
    std::vector<pixman_image_t*> windows;

    PixmanScene() = default;
    // A copy would hold the same image pointers, and both destructors would then release them.
    PixmanScene(const PixmanScene&) = delete;
    PixmanScene& operator=(const PixmanScene&) = delete;
    // The body runs before the members are destroyed, so the images are released while the pixels
    // they point to still exist. It expects the background and the destination to have been
    // created by BuildPixmanScene.
    ~PixmanScene() {
        for (pixman_image_t* image : {destination, background}) {
            pixman_image_unref(image);
        }
        for (auto* list : {&sprites, &sprite_mask_images, &windows}) {
            for (pixman_image_t* image : *list) {
                pixman_image_unref(image);
            }
        }
    }
};

// Shares the surface's pixels instead of copying them. pixman takes a non-const pointer for every
// image, hence the const_cast; the wrapped surfaces are used as sources only. It also wants the
// pitch in bytes and a multiple of 4, which the even widths here give at 16 bits as well.
pixman_image_t* Wrap(pixman_format_code_t code, const Surface& surface) {
    return pixman_image_create_bits(
        code, surface.width, surface.height,
        reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(surface.pixels.data())),
        static_cast<int>(surface.pitch));
}

// Stretches each channel from its own range to 0 … 255 and sets full alpha. A value of 16 with a
// maximum of 31 becomes 16 * 255 / 31 = 131, and the maximum itself becomes exactly 255.
uint32_t ToArgb(const PixelFormat& format, uint32_t pixel) {
    uint32_t r = (pixel & format.red_mask) >> format.red_shift;
    uint32_t g = (pixel & format.green_mask) >> format.green_shift;
    uint32_t b = (pixel & format.blue_mask) >> format.blue_shift;
    return 0xFF000000u | ((r * 255 / format.red_max) << 16) | ((g * 255 / format.green_max) << 8) |
           (b * 255 / format.blue_max);
}

void BuildPixmanScene(const Scene& scene, PixmanScene& out) {
    const PixelFormat& format = scene.format;
    // Only formats of two or four bytes per pixel fit these codes, which is why the benchmark is
    // registered for 16 and 32 bits alone.
    pixman_format_code_t code = format.bytes_per_pixel == 2 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8;
    size_t pitch = static_cast<size_t>(kScreenWidth) * static_cast<size_t>(format.bytes_per_pixel);
    out.back_buffer.assign(pitch * kScreenHeight, 0);
    out.destination = pixman_image_create_bits(code, kScreenWidth, kScreenHeight,
                                               reinterpret_cast<uint32_t*>(out.back_buffer.data()),
                                               static_cast<int>(pitch));
    out.background = Wrap(code, scene.background.surface);
    for (const Placed& sprite : scene.sprites) {
        out.sprites.push_back(Wrap(code, sprite.bitmap.surface));
        // A copy, because the loop below changes it and our own draw must keep the mask as built.
        std::vector<uint8_t> mask = sprite.bitmap.alpha_mask;
        for (int32_t y = 0; y < kSpriteSide; ++y) {
            for (int32_t x = 0; x < kSpriteSide; ++x) {
                // The pixel is compared after conversion. With five bits for red and blue, 0xFE
                // and 0xFF become the same value, so a sprite colour distinct from the key in 24
                // bits can still match it here and has to be masked out.
                if (sprite.bitmap.surface.Get(x, y) == format.transparent_pixel) {
                    mask[static_cast<size_t>(y * kSpriteSide + x)] = 0;
                }
            }
        }
        // Moved into its final place before its address is taken. When the outer vector grows
        // later it moves the inner vectors, whose heap buffers stay where they are, so earlier
        // images remain valid.
        out.sprite_masks.push_back(std::move(mask));
        out.sprite_mask_images.push_back(pixman_image_create_bits(
            PIXMAN_a8, kSpriteSide, kSpriteSide,
            reinterpret_cast<uint32_t*>(out.sprite_masks.back().data()), kSpriteSide));
    }
    for (const Placed& window : scene.windows) {
        const Surface& surface = window.bitmap.surface;
        std::vector<uint32_t> argb(static_cast<size_t>(surface.width * surface.height));
        for (int32_t y = 0; y < surface.height; ++y) {
            for (int32_t x = 0; x < surface.width; ++x) {
                uint32_t pixel = surface.Get(x, y);
                // All four bytes are 0, not just the alpha. OVER works on premultiplied colours
                // and adds the source colour to the destination, so a key colour left in place
                // would show through.
                argb[static_cast<size_t>(y * surface.width + x)] =
                    pixel == format.transparent_pixel ? 0u : ToArgb(format, pixel);
            }
        }
        out.window_pixels.push_back(std::move(argb));
        out.windows.push_back(
            pixman_image_create_bits(PIXMAN_a8r8g8b8, surface.width, surface.height,
                                     out.window_pixels.back().data(), surface.width * 4));
    }
}

// The background covers the whole destination with SRC, so nothing of the previous iteration
// survives and every call does the same work.
void ComposeWithPixman(const Scene& scene, const PixmanScene& pixman) {
    pixman_image_composite32(PIXMAN_OP_SRC, pixman.background, nullptr, pixman.destination, 0, 0, 0,
                             0, 0, 0, kScreenWidth, kScreenHeight);
    // Images and scene entries pair up by index, since BuildPixmanScene pushed them in scene
    // order.
    for (size_t i = 0; i < scene.sprites.size(); ++i) {
        pixman_image_composite32(PIXMAN_OP_OVER, pixman.sprites[i], pixman.sprite_mask_images[i],
                                 pixman.destination, 0, 0, 0, 0, scene.sprites[i].x,
                                 scene.sprites[i].y, kSpriteSide, kSpriteSide);
    }
    for (size_t i = 0; i < scene.windows.size(); ++i) {
        pixman_image_composite32(PIXMAN_OP_OVER, pixman.windows[i], nullptr, pixman.destination, 0,
                                 0, 0, 0, scene.windows[i].x, scene.windows[i].y, kWindowWidth,
                                 kWindowHeight);
    }
}

// Counts whole rectangles, including overlapped, masked-out and keyed pixels: 480000 + 524288 +
// 120000 = 1124288 pixels, or 4497152 bytes at 32 bits.
size_t BytesWritten(const Scene& scene) {
    size_t pixels = static_cast<size_t>(kScreenWidth) * kScreenHeight +
                    scene.sprites.size() * kSpriteSide * kSpriteSide +
                    scene.windows.size() * kWindowWidth * kWindowHeight;
    return pixels * static_cast<size_t>(scene.format.bytes_per_pixel);
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// One iteration composes with each contender in turn, so that all of them see the
// same machine state; the reported time is ours.
// The same scene as the runtime holds it: Images 1 (the background), 2 to 9 (the
// sprites) and 10 and 11 (the windows), each on a layer of its own number, so that
// ComposeFrame does all of its work: clearing, ordering, clipping, drawing.
struct FrameRuntime {
    // Must stay above the runtime, whose initialiser uses it; it is also destroyed after it.
    HeadlessPlatform platform;
    Runtime runtime{platform.platform, "."};
};

void PlaceImage(Runtime& runtime, size_t number, const Bitmap& bitmap, int32_t x, int32_t y,
                int32_t layer) {
    auto image = std::make_unique<ImageRecord>();
    // The record gets a bitmap of its own, so the scene's bitmaps stay as they are for the other
    // contenders.
    image->SetOwnBitmap(std::make_shared<Bitmap>(bitmap));
    image->x = x;
    image->y = y;
    image->layer = layer;
    image->fixed = 1;
    image->visible = 1;
    // The clip edges span the full screen, so clipping takes nothing away and the result can match
    // ComposeScene.
    image->clip_right = kScreenWidth;
    image->clip_bottom = kScreenHeight;
    runtime.scene.images[number] = std::move(image);
}

void SetUpFrameRuntime(const Scene& scene, FrameRuntime& frame) {
    Runtime& runtime = frame.runtime;
    runtime.display.format = scene.format;
    runtime.display.width = kScreenWidth;
    runtime.display.height = kScreenHeight;
    runtime.display.back_buffer =
        Surface::Create(kScreenWidth, kScreenHeight, scene.format.bytes_per_pixel);
    runtime.display.ready = true;
    // Slots 0 to 11, of which 0 stays empty. PlaceImage indexes without growing the vector, so
    // more sprites or windows need a larger size here.
    runtime.scene.images.resize(12);
    runtime.scene.message_windows.resize(1);
    // The background takes layer 0 and the others layers 2 to 11, rising in the order in which
    // ComposeScene draws them. The comparison at the end of the benchmark depends on that order.
    PlaceImage(runtime, 1, scene.background, 0, 0, 0);
    size_t number = 2;
    for (const Placed& sprite : scene.sprites) {
        PlaceImage(runtime, number, sprite.bitmap, sprite.x, sprite.y,
                   static_cast<int32_t>(number));
        ++number;
    }
    for (const Placed& window : scene.windows) {
        PlaceImage(runtime, number, window.bitmap, window.x, window.y,
                   static_cast<int32_t>(number));
        ++number;
    }
}

void BM_ComposeScene(benchmark::State& state) {
    const int depth_bits = static_cast<int>(state.range(0));
    Scene scene = BuildScene(depth_bits);
    PixmanScene pixman;
    BuildPixmanScene(scene, pixman);
    Surface back_buffer =
        Surface::Create(kScreenWidth, kScreenHeight, scene.format.bytes_per_pixel);
    // A separate copy, so that both paths start from equal bytes and can be compared afterwards.
    Surface portable_back_buffer = back_buffer;
    auto frame = std::make_unique<FrameRuntime>();
    SetUpFrameRuntime(scene, *frame);
    size_t bytes = BytesWritten(scene);
    // Filling both buffers touches their pages now; otherwise the first memcpy would pay for
    // mapping them.
    std::vector<uint8_t> copy_from(bytes, 1);
    std::vector<uint8_t> copy_to(bytes, 0);

    double ours_ms = 0;
    double frame_ms = 0;
    double portable_ms = 0;
    double pixman_ms = 0;
    double memcpy_ms = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        ComposeScene(scene, back_buffer, DetectSimdLevel());
        // Makes the compiler treat the pixels as read, so the writes are not dropped or moved past
        // the clock reading that follows.
        benchmark::ClobberMemory();
        Clock::time_point ours_done = Clock::now();
        ComposeWithPixman(scene, pixman);
        benchmark::ClobberMemory();
        Clock::time_point pixman_done = Clock::now();
        std::memcpy(copy_to.data(), copy_from.data(), bytes);
        benchmark::ClobberMemory();
        Clock::time_point memcpy_done = Clock::now();
        ComposeScene(scene, portable_back_buffer, SimdLevel::kPortable);
        benchmark::ClobberMemory();
        Clock::time_point portable_done = Clock::now();
        ComposeFrame(frame->runtime, false, false);
        benchmark::ClobberMemory();
        Clock::time_point frame_done = Clock::now();
        frame_ms += Milliseconds(frame_done - portable_done);

        double ours = Milliseconds(ours_done - start);
        ours_ms += ours;
        pixman_ms += Milliseconds(pixman_done - ours_done);
        memcpy_ms += Milliseconds(memcpy_done - pixman_done);
        portable_ms += Milliseconds(portable_done - memcpy_done);
        // The library wants seconds. Only our vector path counts as the iteration's time, although
        // each iteration runs five contenders, so the wall time of a run is much longer than the
        // reported one.
        state.SetIterationTime(ours / 1000.0);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ms_compose_frame"] = frame_ms / n;
    // A ratio of totals, since the iteration count cancels out. Below 1 means that we are faster
    // than pixman.
    state.counters["x_pixman_compose_frame"] = frame_ms / pixman_ms;
    state.counters["ms_ours"] = ours_ms / n;
    state.counters["ms_pixman"] = pixman_ms / n;
    state.counters["ms_memcpy"] = memcpy_ms / n;
    state.counters["ms_portable"] = portable_ms / n;
    state.counters["x_pixman"] = ours_ms / pixman_ms;
    state.counters["x_memcpy"] = ours_ms / memcpy_ms;
    state.counters["x_pixman_portable"] = portable_ms / pixman_ms;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    // Compared once after the loop, outside the timed spans. Any differing byte turns the result
    // into an error, so a fast but different path cannot pass unnoticed.
    if (back_buffer.pixels != portable_back_buffer.pixels) {
        state.SkipWithError("the vector and portable paths composed different frames");
    }
    if (frame->runtime.display.back_buffer.pixels != back_buffer.pixels) {
        state.SkipWithError("ComposeFrame and the primitives composed different frames");
    }
}

// The argument is the colour depth read by state.range(0). UseManualTime makes the library use the
// value given to SetIterationTime.
BENCHMARK(BM_ComposeScene)
    ->ArgName("bits")
    ->Arg(32)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vornu
