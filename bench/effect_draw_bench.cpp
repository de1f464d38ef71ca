// One frame of every effect kind on a full-screen 800 × 600 Image, against the plain
// keyed draw of the same Image measured in the same iterations. The states are taken
// from the middle of each effect, where it draws the most. `x_plain` is the ratio.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>

#include "effects/effect_drawing.h"
#include "graphics/bitmap.h"
#include "graphics/bitmap_operations.h"
#include "graphics/formats/pixel_format.h"
#include "graphics/frame_composition.h"
#include "graphics/image_record.h"
#include "platform/headless/headless_platform.h"
#include "shell/runtime.h"

namespace vornu {
namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr uint32_t kTransparentColour = 0x00FF00FF;

struct KindState {
    int32_t kind;
    std::array<int32_t, 8> p;  // p1 … p8
};

const KindState kStates[] = {
    {1, {150, 150, 0, 150, 150, 1, 0, 0}},  // zoom to 150 %
    {2, {20, 30, 10, 0, 0, 10, 0, 0}},      // staggered blinds, half open
    {3, {27, 30, 10, 0, 0, 14, 0, 0}},
    {4, {0, 0, 0, 20, 50, 0, 0, 0}},  // wave, amplitude 20
    {5, {0, 0, 0, 0, 0, 50, 0, 0}},   // fade at 50 %
    {6, {40, 0, 1, 0, 0, 20, 0, 0}},  // blinds, half open
    {7, {40, 0, 1, 0, 0, 20, 0, 0}},
    {8, {300, 200, 0, 0, 0, 0, 0, 0}},      // wrap scroll
    {9, {0, 0, 10, 0, 0, 5, 0, 0x0000FF}},  // tint at 50 %
    {10, {0, 0, 0, 400, 300, 400, 0, 0}},   // iris of radius 400
    {11, {0, 0, 1, 0, 0, 700, 0, 0}},       // diagonal wipes, half way
    {12, {0, 0, 1, 0, 0, 700, 0, 0}},
    {13, {}},  // mirrors
    {14, {}},
    {15, {}},
    {16, {0, 30, 40, 20, 20, 15, 0, 0}},  // slides, half way in or out
    {17, {0, 30, 40, 20, 20, 15, 0, 0}},
    {18, {0, 40, 40, 20, 20, 15, 0, 0}},
    {19, {0, 40, 40, 20, 20, 15, 0, 0}},
    {20, {8, 0, 0, 0, 0, 0, 0, 0}},         // mosaic of 8 × 8
    {21, {40, 0, 1, 20, 15, 5, 0, 0}},      // tiles, half grown
    {22, {20, 800, 40, 10, 30, 20, 0, 0}},  // combs, half way
    {23, {20, 600, 40, 40, 10, 20, 0, 0}},
    {24, {20, 0, 40, 10, 30, 10, 0, 0}},
    {25, {20, 0, 40, 40, 10, 10, 0, 0}},
    {27, {}},                             // blur
    {28, {3, -2, 0, 0, 0, 0, 0, 0}},      // shake
    {29, {-100, 500, 0, 0, 0, 0, 0, 0}},  // splits, parting
    {30, {-100, 400, 0, 0, 0, 0, 0, 0}},
    {31, {0, 0, 20, 30, 4, 20, 0, 0}},  // ragged wipe, half way
    {32, {0, 0, 1, 0, 0, 200, 0, 0}},   // clock wipes at 200 degrees
    {33, {0, 0, 1, 0, 0, 200, 0, 0}},
    {34, {0, 0, 0, 400, 300, 150, 0, 0}},  // zoom about the centre to 150 %
    {35, {0, 0, 0, 0, 0, 3000, 0, 0}},     // turned by 30 degrees
};

// A full-screen picture: a gradient with transparent holes, as a sprite sheet or a
// window frame has them; with a mask of opaque, clear and half-clear runs when asked.
std::shared_ptr<Bitmap> Picture(const PixelFormat& format, bool masked) {
    auto bitmap = std::make_shared<Bitmap>();
    CreateBitmap(*bitmap, format, kWidth, kHeight, true);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            bool hole = (x / 40 + y / 30) % 7 == 0;
            uint32_t colour = (static_cast<uint32_t>(x) & 0xFF) |
                              ((static_cast<uint32_t>(y) & 0xFF) << 8) |
                              (((static_cast<uint32_t>(x + y) >> 2) & 0xFF) << 16);
            bitmap->surface.Put(
                x, y, hole ? format.transparent_pixel : ColorToPixel(format, colour & 0x00FEFFFE));
        }
    }
    if (masked) {
        bitmap->has_alpha = true;
        bitmap->alpha_mask.resize(static_cast<size_t>(kWidth * kHeight));
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                int band = (x / 16 + y / 8) % 4;
                bitmap->alpha_mask[static_cast<size_t>(y * kWidth + x)] = band == 0   ? 0
                                                                          : band == 1 ? 128
                                                                                      : 255;
            }
        }
    }
    return bitmap;
}

struct EffectRuntime {
    HeadlessPlatform platform;
    Runtime runtime{platform.platform, "."};
    ImageRecord image;
};

std::unique_ptr<EffectRuntime> SetUp(int depth_bits, bool masked) {
    auto frame = std::make_unique<EffectRuntime>();
    Runtime& runtime = frame->runtime;
    PixelFormat format = PixelFormat::ForDepth(depth_bits, kTransparentColour);
    runtime.display.format = format;
    runtime.display.width = kWidth;
    runtime.display.height = kHeight;
    runtime.display.back_buffer = Surface::Create(kWidth, kHeight, format.bytes_per_pixel);
    runtime.display.ready = true;
    ImageRecord& image = frame->image;
    image.SetOwnBitmap(Picture(format, masked));
    image.fixed = 1;
    image.visible = 1;
    image.clip_right = kWidth;
    image.clip_bottom = kHeight;
    return frame;
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_EffectDraw(benchmark::State& state) {
    const KindState& kind = kStates[static_cast<size_t>(state.range(0))];
    const int depth_bits = static_cast<int>(state.range(1));
    const bool masked = state.range(2) != 0;
    std::unique_ptr<EffectRuntime> frame = SetUp(depth_bits, masked);
    Runtime& runtime = frame->runtime;
    ImageRecord& image = frame->image;
    image.effect.kind = kind.kind;
    image.effect.p = kind.p;
    ImageRecord plain = image;
    plain.effect.Clear();

    double effect_ms = 0;
    double plain_ms = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        DrawRecordPlain(runtime, plain);
        benchmark::ClobberMemory();
        Clock::time_point plain_done = Clock::now();
        DrawEffect(runtime, image);
        benchmark::ClobberMemory();
        Clock::time_point effect_done = Clock::now();
        plain_ms += Milliseconds(plain_done - start);
        double effect = Milliseconds(effect_done - plain_done);
        effect_ms += effect;
        state.SetIterationTime(effect / 1000.0);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["kind"] = kind.kind;
    state.counters["ms_effect"] = effect_ms / n;
    state.counters["ms_plain"] = plain_ms / n;
    state.counters["x_plain"] = effect_ms / plain_ms;
}

void EveryKind(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"state", "bits", "masked"});
    for (int bits : {32, 16}) {
        for (size_t i = 0; i < std::size(kStates); ++i) {
            benchmark->Args({static_cast<int64_t>(i), bits, 0});
        }
        // The kinds that draw through the mask, against the plain masked draw.
        for (size_t i = 0; i < std::size(kStates); ++i) {
            int32_t k = kStates[i].kind;
            if (k == 2 || k == 5 || k == 14) {
                benchmark->Args({static_cast<int64_t>(i), bits, 1});
            }
        }
    }
}

BENCHMARK(BM_EffectDraw)->Apply(EveryKind)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vornu
