/*
 * Checks how a 0x00BBGGRR colour becomes a pixel value. The first test compares ColorToPixel with
 * worked results at 16, 24 and 32 bits; the second uses ColorToPixel as the reference for the
 * lookup in ChannelTables. The second shows only that the two agree, so the fixed values of the
 * first anchor both.
 */
#include <gtest/gtest.h>

#include "graphics/formats/channel_tables.h"
#include "graphics/formats/pixel_format.h"

namespace vornu {
namespace {

struct ColourCase {
    int depth_bits;
    uint32_t colour;  // 0x00BBGGRR
    uint32_t pixel;
};

TEST(PixelFormat, ColorToPixelScalesWithTruncationAndPlacesChannels) {
    // 0x00563412 at 16 bits: red 18 * 31 / 255 = 2, green 52 * 63 / 255 = 12, blue 86 * 31 / 255 =
    // 10, and (2 << 11) + (12 << 5) + 10 = 0x118A.
    const ColourCase cases[] = {
        // 5-6-5
        {16, 0x00FFFFFF, 0xFFFF},
        {16, 0x000080FF, 0xFBE0},  // red 255, green 128: (31 << 11) + (31 << 5)
        {16, 0x00FF0000, 0x001F},
        {16, 0x00808080, 0x7BEF},  // 15, 31, 15
        {16, 0x00000408, 0x0000},  // 8 * 31 / 255 and 4 * 63 / 255 truncate to 0...
        {16, 0x00000509, 0x0820},  // ...9 * 31 and 5 * 63 do not
        {16, 0x00563412, 0x118A},
        // 8-bit channels: 0x00BBGGRR becomes 0x00RRGGBB
        {24, 0x00563412, 0x00123456},
        {24, 0x00FFFFFF, 0x00FFFFFF},
        {32, 0x00563412, 0x00123456},
        {32, 0x000080FF, 0x00FF8000},
        {32, 0xFF000000, 0x00000000},  // the top byte is no channel
    };
    for (const ColourCase& c : cases) {
        PixelFormat format = PixelFormat::ForDepth(c.depth_bits, 0);
        EXPECT_EQ(ColorToPixel(format, c.colour), c.pixel)
            << c.depth_bits << " bits, colour " << std::hex << c.colour;
    }
    PixelFormat rgb565 = PixelFormat::ForDepth(16, 0);
    EXPECT_EQ(rgb565.red_shift, 11);
    EXPECT_EQ(rgb565.green_shift, 5);
    EXPECT_EQ(rgb565.blue_shift, 0);
    EXPECT_EQ(rgb565.red_max, 31u);
    EXPECT_EQ(rgb565.green_max, 63u);
    EXPECT_EQ(rgb565.blue_max, 31u);
}

TEST(PixelFormat, ChannelTablesGiveColorToPixelForEveryChannelValue) {
    // The last format keeps red in the low byte, so tables that assume red on top would fail
    // there.
    const PixelFormat formats[] = {
        PixelFormat::ForDepth(16, 0),
        PixelFormat::ForDepth(24, 0),
        PixelFormat::ForDepth(32, 0),
        PixelFormat::FromMasks(0x7C00, 0x03E0, 0x001F, 2, 0),  // 5-5-5
        PixelFormat::FromMasks(0x0000FF, 0x00FF00, 0xFF0000, 4, 0),
    };
    for (const PixelFormat& format : formats) {
        ChannelTables tables(format);
        // A step of 3 still reaches both 0 and 255 (85 * 3) and leaves 86 values per channel,
        // 636056 colours per format.
        for (uint32_t r = 0; r < 256; r += 3) {
            for (uint32_t g = 0; g < 256; g += 3) {
                for (uint32_t b = 0; b < 256; b += 3) {
                    uint32_t colour = r | (g << 8) | (b << 16);
                    ASSERT_EQ(tables.Pixel(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                           static_cast<uint8_t>(b)),
                              ColorToPixel(format, colour))
                        << std::hex << colour << " mask " << format.red_mask;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vornu
