/*
 * Turns pixels in memory into encoded picture entries for tests, filling a plain picture first
 * when only a colour and an opacity are given. An encoder failure is recorded as a test failure,
 * and the entry is returned all the same.
 */
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include "graphics/formats/picture_encoder.h"

namespace vornu::test {

std::vector<uint8_t> PictureEntry(const RgbaPicture& picture) {
    PictureEncodeResult encoded = EncodePicture(picture);
    EXPECT_TRUE(encoded.ok) << encoded.problem;
    return encoded.entry;
}

std::vector<uint8_t> SolidPictureEntry(int32_t width, int32_t height, uint32_t colour,
                                       uint8_t alpha) {
    RgbaPicture picture = RgbaPicture::Create(width, height);
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
        picture.rgba[i] = static_cast<uint8_t>(colour);
        picture.rgba[i + 1] = static_cast<uint8_t>(colour >> 8);
        picture.rgba[i + 2] = static_cast<uint8_t>(colour >> 16);
        picture.rgba[i + 3] = alpha;
    }
    return PictureEntry(picture);
}

}  // namespace vornu::test
