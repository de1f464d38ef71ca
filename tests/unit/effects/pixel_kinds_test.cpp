// Fade, tint, mosaic and blur by their pixel rules, hand-computed at 16 and 32
// bits, and every vector kernel against the rule written out here.
#include <gtest/gtest.h>

#include <random>

#include "effects/effect_drawing.h"
#include "effects/pixel_kind_kernels.h"
#include "graphics/frame_composition.h"
#include "graphics/image_record.h"
#include "platform/headless/headless_platform.h"
#include "shell/runtime.h"
#include "tests/unit/graphics/pixel_test_support.h"

namespace vornu::test {
namespace {

// Each argument must already fit its field (5, 6 and 5 bits), since nothing is masked: a red of 32
// would run past bit 15. P565(31, 0, 0) is 0xF800.
constexpr uint32_t P565(uint32_t r, uint32_t g, uint32_t b) {
    return (r << 11) | (g << 5) | b;
}

// S is (200, 100, 50) or (31, 63, 31); D is (10, 20, 30) or (20, 40, 10).
struct Colours {
    // Picks the row's pixel format and names the test instance. The percentages in the names below
    // are out of 100, while the weights are out of 256, so 50 % is 128 and 75 % is 192.
    int depth;
    uint32_t source;
    uint32_t destination;
    uint32_t fade50;             // (S × 128 + D × 128) >> 8
    uint32_t masked128_fade50;   // a′ = 128 × 128 div 255 = 64: (S × 64 + D × 191) >> 8
    uint32_t masked255_fade100;  // a′ = 255: (S × 255) >> 8
    uint32_t red_tint50;         // (red × 128 + S × 128) >> 8
    uint32_t red_tint75;         // (red × 192 + S × 64) >> 8
    uint32_t red;
};

// Every channel is cut, not rounded. At 32 bits the half fade of red is (200 × 128 + 10 × 128) >>
// 8 = 105 = 0x69; at 16 bits it is (31 + 20) / 2 = 25.5, which gives 25.
const Colours kColours[] = {
    {16, P565(31, 63, 31), P565(20, 40, 10), P565(25, 51, 20), P565(22, 45, 15), P565(30, 62, 30),
     P565(31, 31, 15), P565(31, 15, 7), P565(31, 0, 0)},
    {32, 0xC86432, 0x0A141E, 0x693C28, 0x392722, 0xC76331, 0xE33219, 0xF1190C, 0xFF0000},
};

// Holds one picture record and a 20 × 3 screen in the format under test. The display is filled in
// by hand, so DrawEffect can be called directly and its result read from the back buffer. A draw
// changes that buffer, so each expectation needs a freshly filled screen.
class PixelKinds : public testing::TestWithParam<Colours> {
protected:
    PixelKinds() : runtime(platform.platform, ".") {
        format = FormatFor(GetParam().depth);
        runtime.display.format = format;
        runtime.display.width = 20;
        runtime.display.height = 3;
        runtime.display.back_buffer = Surface::Create(20, 3, format.bytes_per_pixel);
        runtime.display.ready = true;
        image.fixed = 1;
        image.clip_right = 20;
        image.clip_bottom = 3;
    }

    // A 19 × 2 picture of one pixel, so that the vector kernels and their row ends
    // both take part, over a screen of another.
    Bitmap& Solid(uint32_t pixel, uint32_t under) {
        // A new bitmap replaces the last one on every call, so a mask set on an earlier picture is
        // gone and has to be set again. The returned reference is to the bitmap the image now
        // holds.
        image.SetOwnBitmap(std::make_shared<Bitmap>(SolidBitmap(format, 19, 2, pixel)));
        FillBlit(runtime.display.back_buffer, PixelRect{0, 0, 20, 3}, under);
        return *image.own_bitmap;
    }

    // Draws over whatever the back buffer holds and returns the 19 × 2 pixels at the top left, row
    // by row. Pixel 5 of the result is therefore column 5 of row 0, the same index as in the alpha
    // mask.
    std::vector<uint32_t> Draw(int32_t kind, std::array<int32_t, 8> p,
                               SimdLevel level = DetectSimdLevel()) {
        image.effect.kind = kind;
        image.effect.p = p;
        DrawEffect(runtime, image, level);
        return PixelsOf(runtime.display.back_buffer, PixelRect{0, 0, 19, 2});
    }

    std::vector<uint32_t> All(uint32_t pixel) { return std::vector<uint32_t>(38, pixel); }

    HeadlessPlatform platform;
    Runtime runtime;
    PixelFormat format;
    ImageRecord image;
};

TEST_P(PixelKinds, FadeMixesTheSourceIntoTheScreen) {
    const Colours& c = GetParam();
    for (SimdLevel level : {SimdLevel::kPortable, SimdLevel::kAvx2}) {
        Solid(c.source, c.destination);
        EXPECT_EQ(Draw(5, {0, 0, 0, 0, 0, 50, 0, 0}, level), All(c.fade50));
        // A picture made only of the transparent pixel must leave the screen exactly as it was, at
        // any opacity.
        Solid(format.transparent_pixel, c.destination);
        EXPECT_EQ(Draw(5, {0, 0, 0, 0, 0, 50, 0, 0}, level), All(c.destination));
    }
}

TEST_P(PixelKinds, FadeThroughAMaskScalesTheOpacityByIt) {
    const Colours& c = GetParam();
    for (SimdLevel level : {SimdLevel::kPortable, SimdLevel::kAvx2}) {
        Bitmap& bitmap = Solid(c.source, c.destination);
        bitmap.has_alpha = true;
        bitmap.alpha_mask.assign(38, 128);
        // One hole in the mask, in the middle of a row. It must skip the pixel and not mix it with
        // weight 0: the masked weights add up to 255, so a mix would darken the screen's red of 10
        // to (10 × 255) >> 8 = 9.
        bitmap.alpha_mask[5] = 0;
        std::vector<uint32_t> expected = All(c.masked128_fade50);
        expected[5] = c.destination;
        EXPECT_EQ(Draw(5, {0, 0, 0, 0, 0, 50, 0, 0}, level), expected);
        // Full mask and opacity: a′ is held at 255, so even that is a mix by 255 / 256.
        Solid(c.source, c.destination);
        image.own_bitmap->has_alpha = true;
        image.own_bitmap->alpha_mask.assign(38, 255);
        EXPECT_EQ(Draw(5, {0, 0, 0, 0, 0, 100, 0, 0}, level), All(c.masked255_fade100));
    }
}

// The two ends of the opacity range are exact. At 100 the result must equal the plain draw byte
// for byte, transparent pixels included, and at 0 nothing may change. Without a mask the weights
// add up to 256, so full opacity loses nothing, unlike the masked case above.
TEST_P(PixelKinds, FadeAt100IsTheKeyedCopyAndAt0LeavesTheScreen) {
    std::mt19937 random(static_cast<uint32_t>(GetParam().depth));
    Bitmap picture = PatternBitmap(format, 19, 2);
    for (int i = 0; i < 10; ++i) {
        picture.surface.Put(static_cast<int32_t>(random() % 19), static_cast<int32_t>(random() % 2),
                            format.transparent_pixel);
    }
    image.SetOwnBitmap(std::make_shared<Bitmap>(picture));
    image.x = -3;  // the fade works on the visible part, like the plain draw
    Surface background = PatternBitmap(format, 20, 3).surface;
    for (SimdLevel level : {SimdLevel::kPortable, SimdLevel::kAvx2}) {
        // Both draws write to the same back buffer, so the background is put back before each of
        // them. The keyed result is kept as a copy for the comparison.
        runtime.display.back_buffer = background;
        DrawRecordPlain(runtime, image);
        Surface keyed = runtime.display.back_buffer;
        runtime.display.back_buffer = background;
        Draw(5, {0, 0, 0, 0, 0, 100, 0, 0}, level);
        // Compares the whole buffer and not just the picture's area, so a write beside the visible
        // part fails as well.
        EXPECT_EQ(runtime.display.back_buffer.pixels, keyed.pixels);
        runtime.display.back_buffer = background;
        Draw(5, {0, 0, 0, 0, 0, 0, 0, 0}, level);
        EXPECT_EQ(runtime.display.back_buffer.pixels, background.pixels);
    }
}

// The expected values come from the tint and the source alone. The screen's colour shows only
// where the source is transparent, which the last check of each level covers.
TEST_P(PixelKinds, TintMixesTheColourIntoThePictureOverWhateverWasThere) {
    const Colours& c = GetParam();
    struct Case {
        std::array<int32_t, 8> p;
        uint32_t expected;
    };
    // The colour has red in its low byte, while the 32-bit pixel has it at 0xFF0000, so the effect
    // has to convert it. The sign of p[2] gives the direction: positive step counts build the tint
    // up, negative ones take it down from 100 %.
    const Case cases[] = {
        {{0, 0, 4, 0, 0, 2, 0, 0x0000FF}, c.red_tint50},   // 2 × 100 div 4 = 50 %
        {{0, 0, -4, 0, 0, 1, 0, 0x0000FF}, c.red_tint75},  // 100 + 1 × 100 div -4 = 75 %
        {{0, 0, 4, 0, 0, 9, 0, 0x0000FF}, c.red},          // held at 100 %
        {{0, 0, 0, 0, 0, 9, 0, 0x0000FF}, c.source},       // no steps: no colour
    };
    for (SimdLevel level : {SimdLevel::kPortable, SimdLevel::kAvx2}) {
        for (const Case& t : cases) {
            Bitmap& bitmap = Solid(c.source, c.destination);
            bitmap.has_alpha = true;  // ignored
            // If the mask were looked at, its zeros would leave the screen showing and the check
            // would fail.
            bitmap.alpha_mask.assign(38, 0);
            EXPECT_EQ(Draw(9, t.p, level), All(t.expected)) << t.p[2] << ", " << t.p[5];
        }
        Solid(format.transparent_pixel, c.destination);
        EXPECT_EQ(Draw(9, cases[0].p, level), All(c.destination));
    }
}

// On a 3 × 3 picture (blue channel only): the centre has four neighbours, the edge
// middles three, the corners are not drawn.
TEST_P(PixelKinds, BlurAveragesWithTheNeighboursInsideTheVisibleBlock) {
    Bitmap picture = SolidBitmap(format, 3, 3, 0);
    for (uint32_t v = 1; v <= 9; ++v) {
        // Lays 1 to 9 out row by row, so 6 lands at (2, 1). The values are small enough to stay in
        // the blue channel at both depths.
        picture.surface.Put(static_cast<int32_t>((v - 1) % 3), static_cast<int32_t>((v - 1) / 3),
                            v);
    }
    image.SetOwnBitmap(std::make_shared<Bitmap>(picture));
    const uint32_t o = 99;  // the screen
    FillBlit(runtime.display.back_buffer, PixelRect{0, 0, 20, 3}, o);
    image.effect.kind = 27;
    DrawEffect(runtime, image);
    // Centre (2 × 5 + 2 + 8 + 4 + 6) / 6 = 5; top (4 + 5 + 1 + 3) / 5 = 2; left
    // (8 + 1 + 7 + 5) / 5 = 4; right (12 + 3 + 9 + 5) / 5 = 5; bottom (16 + 5 + 7 + 9) / 5 = 7.
    EXPECT_EQ(PixelsOf(runtime.display.back_buffer, PixelRect{0, 0, 3, 3}),
              (std::vector<uint32_t>{o, 2, o, 4, 5, 5, o, 7, o}));

    // A transparent pixel stops itself and every pixel it neighbours.
    image.own_bitmap->surface.Put(1, 0, format.transparent_pixel);
    // Without the refill, the centre would still show the 5 of the first draw and hide whether it
    // was skipped. Here the top middle and the centre are stopped, while the other three edge
    // middles do not touch the transparent pixel and keep their values.
    FillBlit(runtime.display.back_buffer, PixelRect{0, 0, 20, 3}, o);
    DrawEffect(runtime, image);
    EXPECT_EQ(PixelsOf(runtime.display.back_buffer, PixelRect{0, 0, 3, 3}),
              (std::vector<uint32_t>{o, o, o, 4, o, 5, o, 7, o}));
}

// In a single column each pixel is on the left and the right edge at once, so the first and last
// rows count as corners. The divisor follows the neighbours present: 2 for the pixel itself plus
// 2.
TEST_P(PixelKinds, BlurOfAOnePixelWideBlockUsesTheTwoNeighboursThereAre) {
    Bitmap picture = SolidBitmap(format, 1, 3, 0);
    picture.surface.Put(0, 0, 3);
    picture.surface.Put(0, 1, 6);
    picture.surface.Put(0, 2, 13);
    image.SetOwnBitmap(std::make_shared<Bitmap>(picture));
    FillBlit(runtime.display.back_buffer, PixelRect{0, 0, 20, 3}, 99);
    image.effect.kind = 27;
    DrawEffect(runtime, image);
    // The ends are corners; the middle is (12 + 3 + 13) / 4 = 7.
    EXPECT_EQ(PixelsOf(runtime.display.back_buffer, PixelRect{0, 0, 1, 3}),
              (std::vector<uint32_t>{99, 7, 99}));
}

INSTANTIATE_TEST_SUITE_P(Depths, PixelKinds, testing::ValuesIn(kColours),
                         [](const testing::TestParamInfo<Colours>& info) {
                             return std::to_string(info.param.depth) + "bit";
                         });

// The rules written out, pixel by pixel, for the kernels to match.
uint32_t Mix(const PixelFormat& f, uint32_t a, uint32_t wa, uint32_t b, uint32_t wb) {
    uint32_t out = 0;
    for (uint32_t m : {f.red_mask, f.green_mask, f.blue_mask}) {
        out += (((a & m) * wa + (b & m) * wb) / 256) & m;
    }
    return out;
}

// Owns everything one kernel call reads and writes, so copying a Frame gives an independent
// starting point.
struct Frame {
    Surface source;
    std::vector<uint8_t> mask;
    Surface destination;

    // The block only points into this frame's buffers, so the frame must outlive it and must not
    // be resized meanwhile. The mask has one byte per pixel and no row padding, hence its pitch is
    // the width.
    PixelBlock Block(const PixelFormat& format) {
        PixelBlock block;
        block.destination = destination.pixels.data();
        block.destination_pitch = destination.pitch;
        block.source = source.pixels.data();
        block.source_pitch = source.pitch;
        block.mask = mask.data();
        block.mask_pitch = static_cast<size_t>(source.width);
        block.width = source.width;
        block.height = source.height;
        block.key_pixel = format.transparent_pixel;
        return block;
    }
};

// A failed comparison prints the rule as its number, counted from 0 in this order.
enum class Rule { kFade, kMaskedFade, kTint, kBlur, kMosaic };

// Reads colours from the source and writes only to the destination, so the blur and mosaic never
// see a pixel already changed and the order of the loop does not matter. The weight serves the
// fades and the tint; the tint and the size serve one rule each.
void Reference(Rule rule, const PixelFormat& f, Frame& frame, int32_t a, uint32_t tint,
               int32_t size) {
    const Surface& s = frame.source;
    Surface& d = frame.destination;
    const uint32_t key = f.transparent_pixel;
    for (int32_t y = 0; y < s.height; ++y) {
        for (int32_t x = 0; x < s.width; ++x) {
            uint32_t p = s.Get(x, y);
            uint32_t under = d.Get(x, y);
            // A weight of -40 wraps here, and 256 - wa then wraps to 296. The kernels must give
            // the same bytes for such weights too.
            uint32_t wa = static_cast<uint32_t>(a);
            switch (rule) {
                case Rule::kFade:
                    if (p != key) {
                        d.Put(x, y, Mix(f, p, wa, under, 256 - wa));
                    }
                    break;
                case Rule::kMaskedFade: {
                    uint32_t m = frame.mask[static_cast<size_t>(y * s.width + x)];
                    // The cast back to signed makes the division cut towards zero: -40 × 128 / 255
                    // is -20. Only the upper end is held, so 300 under a full mask becomes 255.
                    int32_t w = std::min(static_cast<int32_t>(wa * m) / 255, 255);
                    if (m != 0 && p != key) {
                        d.Put(x, y,
                              Mix(f, p, static_cast<uint32_t>(w), under,
                                  255 - static_cast<uint32_t>(w)));
                    }
                    break;
                }
                case Rule::kTint:
                    if (p != key) {
                        d.Put(x, y, Mix(f, tint, wa, p, 256 - wa));
                    }
                    break;
                case Rule::kMosaic: {
                    // The top left pixel of each tile decides for all of it. With a size of 3, x =
                    // 7 reads column 6. A transparent corner leaves the whole tile undrawn, and an
                    // opaque one also covers transparent pixels in its tile.
                    uint32_t corner = s.Get(x - x % size, y - y % size);
                    if (corner != key) {
                        d.Put(x, y, corner);
                    }
                    break;
                }
                case Rule::kBlur: {
                    // A picture one pixel wide or high has corners at both ends, and a single
                    // pixel is a corner itself.
                    bool corner = (x == 0 || x == s.width - 1) && (y == 0 || y == s.height - 1);
                    std::vector<uint32_t> around;
                    if (y > 0)
                        around.push_back(s.Get(x, y - 1));
                    if (y + 1 < s.height)
                        around.push_back(s.Get(x, y + 1));
                    if (x > 0)
                        around.push_back(s.Get(x - 1, y));
                    if (x + 1 < s.width)
                        around.push_back(s.Get(x + 1, y));
                    bool keyed = p == key;
                    for (uint32_t n : around) {
                        keyed = keyed || n == key;
                    }
                    if (corner || keyed || around.empty()) {
                        break;
                    }
                    uint32_t out = 0;
                    for (uint32_t m : {f.red_mask, f.green_mask, f.blue_mask}) {
                        // The channel is brought down to bit 0 before summing, because up to six
                        // times a channel in the top byte would not fit in 32 bits. The masks must
                        // not be zero, as __builtin_ctz is undefined there.
                        uint32_t shift = static_cast<uint32_t>(__builtin_ctz(m));
                        uint32_t sum = 2 * ((p & m) >> shift);
                        for (uint32_t n : around) {
                            sum += (n & m) >> shift;
                        }
                        out |= (sum / static_cast<uint32_t>(2 + around.size())) << shift;
                    }
                    d.Put(x, y, out);
                    break;
                }
            }
        }
    }
}

// Takes the same arguments as Reference, so the two can be run on equal frames. The result lands
// in the frame's destination through the block's pointers.
void Kernel(Rule rule, const PixelFormat& f, Frame& frame, int32_t a, uint32_t tint, int32_t size,
            SimdLevel level) {
    PixelBlock block = frame.Block(f);
    switch (rule) {
        case Rule::kFade:
            return FadeBlock(block, f, a, level);
        case Rule::kMaskedFade:
            return MaskedFadeBlock(block, f, a, level);
        case Rule::kTint:
            return TintBlock(block, f, tint, a, level);
        case Rule::kBlur:
            return BlurBlock(block, f, level);
        case Rule::kMosaic:
            return MosaicBlock(block, f.bytes_per_pixel, size, level);
    }
}

// Pixels that differ from the transparent one only in the unused byte of a 4-byte
// pixel have its channels, yet are not transparent.
void AddNearKeys(Surface& surface, uint32_t key_pixel, std::mt19937& random) {
    if (surface.bytes_per_pixel != 4) {
        return;
    }
    for (int32_t y = 0; y < surface.height; ++y) {
        for (int32_t x = 0; x < surface.width; ++x) {
            if (random() % 13 == 0) {
                // Where the top byte is itself a channel, as in the last layout tested, this is
                // simply another colour.
                surface.Put(x, y, key_pixel ^ 0xFF000000u);
            }
        }
    }
}

void CompareWithTheRule(const PixelFormat& format, uint32_t seed) {
    std::mt19937 random(seed);
    // Both ends, their neighbours and the middle, then two weights outside 0 to 256.
    const int32_t weights[] = {0, 1, 128, 255, 256, -40, 300};
    for (Rule rule : {Rule::kFade, Rule::kMaskedFade, Rule::kTint, Rule::kBlur, Rule::kMosaic}) {
        for (int trial = 0; trial < 40; ++trial) {
            // Up to a few vectors wide, so that rows have a head, whole vectors and a
            // tail at every level, and with every alignment of their rows.
            int32_t width = 1 + static_cast<int32_t>(random() % 140);
            int32_t height = 1 + static_cast<int32_t>(random() % 6);
            Frame reference;
            reference.source = Surface::Create(width, height, format.bytes_per_pixel);
            Scramble(reference.source, format.transparent_pixel, random);
            AddNearKeys(reference.source, format.transparent_pixel, random);
            reference.mask.resize(static_cast<size_t>(width * height));
            for (uint8_t& m : reference.mask) {
                int kind = static_cast<int>(random() % 3);
                // A third of the bytes are 0 and a third 255, so skipped and full pixels are
                // common beside the partial ones.
                m = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(random());
            }
            reference.destination = Surface::Create(width, height, format.bytes_per_pixel);
            Scramble(reference.destination, format.transparent_pixel, random);
            int32_t a = weights[random() % std::size(weights)];
            uint32_t tint = random() & PixelBits(format);
            int32_t size = 1 + static_cast<int32_t>(random() % 5);
            // Taken before Reference overwrites the destination, so that every level starts from
            // the same pixels.
            const Frame original = reference;
            Reference(rule, format, reference, a, tint, size);
            for (SimdLevel level : {SimdLevel::kPortable, SimdLevel::kAvx2, SimdLevel::kAvx512}) {
                Frame drawn = original;
                Kernel(rule, format, drawn, a, tint, size, level);
                // A mismatch leaves this function only, so the remaining formats are still
                // compared.
                ASSERT_EQ(AllPixels(drawn.destination), AllPixels(reference.destination))
                    << static_cast<int>(rule) << " at level " << static_cast<int>(level) << ": "
                    << width << " x " << height << ", a = " << a;
            }
        }
    }
}

TEST(PixelKindKernels, EveryLevelGivesTheRulesBytes) {
    if (DetectSimdLevel() == SimdLevel::kPortable) {
        std::cout << "no vector unit here: the portable path alone is compared\n";
    }
    for (int depth : {16, 24, 32}) {
        CompareWithTheRule(FormatFor(depth), static_cast<uint32_t>(depth));
    }
    // Layouts the vector kernels do not take fall back to the same rule.
    CompareWithTheRule(PixelFormat::FromMasks(0x7C00, 0x03E0, 0x001F, 2, kTestTransparentColour),
                       3);
    CompareWithTheRule(
        PixelFormat::FromMasks(0xFF000000, 0xFF0000, 0xFF00, 4, kTestTransparentColour), 5);
}

}  // namespace
}  // namespace vornu::test
