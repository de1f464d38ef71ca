#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "effects/effect_drawing.h"
#include "graphics/image_record.h"
#include "platform/headless/headless_platform.h"
#include "shell/runtime.h"
#include "tests/unit/graphics/pixel_test_support.h"

namespace vornu::test {

// A runtime with a small screen and one Image, whose pictures are written as rows of
// characters: each character is a pixel of its own value, '~' the transparent pixel.
// What an effect draws is read back the same way, '.' being the untouched screen.
class EffectDrawing : public testing::TestWithParam<int> {
protected:
    EffectDrawing() : runtime(platform.platform, ".") {
        format = FormatFor(GetParam());
        runtime.display.format = format;
        runtime.display.ready = true;
        Screen(8, 4);
    }

    uint32_t Code(char c) const {
        return c == '~' ? format.transparent_pixel : 0x100u + static_cast<uint8_t>(c);
    }

    char Character(uint32_t pixel) const {
        if (pixel == format.transparent_pixel) {
            return '~';
        }
        return pixel >= 0x120 && pixel < 0x17F ? static_cast<char>(pixel - 0x100) : '?';
    }

    void Screen(int32_t width, int32_t height) {
        runtime.display.width = width;
        runtime.display.height = height;
        runtime.display.back_buffer = Surface::Create(width, height, format.bytes_per_pixel);
        image.clip_left = 0;
        image.clip_top = 0;
        image.clip_right = width;
        image.clip_bottom = height;
    }

    // The Image shows `rows` at (x, y), fixed, clipped to the screen.
    Bitmap& Picture(const std::vector<std::string>& rows, int32_t x = 0, int32_t y = 0) {
        auto bitmap = std::make_shared<Bitmap>(SolidBitmap(
            format, static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), 0));
        for (size_t j = 0; j < rows.size(); ++j) {
            for (size_t i = 0; i < rows[j].size(); ++i) {
                bitmap->surface.Put(static_cast<int32_t>(i), static_cast<int32_t>(j),
                                    Code(rows[j][i]));
            }
        }
        image.SetOwnBitmap(bitmap);
        image.x = x;
        image.y = y;
        image.fixed = 1;
        return *bitmap;
    }

    // A mask for the picture, one digit a pixel: '0' is 0, '9' is 255, others d × 28.
    void Mask(const std::vector<std::string>& rows) {
        Bitmap& bitmap = *image.own_bitmap;
        bitmap.alpha_mask.clear();
        for (const std::string& row : rows) {
            for (char c : row) {
                int d = c - '0';
                bitmap.alpha_mask.push_back(static_cast<uint8_t>(d == 9 ? 255 : d * 28));
            }
        }
        bitmap.has_alpha = true;
    }

    void SetEffect(int32_t kind, std::array<int32_t, 8> p) {
        image.effect.kind = kind;
        image.effect.p = p;
    }

    void Fill(uint32_t pixel) {
        Surface& back = runtime.display.back_buffer;
        FillBlit(back, PixelRect{0, 0, back.width, back.height}, pixel);
    }

    std::vector<std::string> Shown() const {
        const Surface& back = runtime.display.back_buffer;
        std::vector<std::string> rows;
        for (int32_t y = 0; y < back.height; ++y) {
            std::string row;
            for (int32_t x = 0; x < back.width; ++x) {
                row += Character(back.Get(x, y));
            }
            rows.push_back(row);
        }
        return rows;
    }

    // The screen after drawing the effect once on a clean screen.
    std::vector<std::string> Draw(int32_t kind, std::array<int32_t, 8> p,
                                  SimdLevel level = DetectSimdLevel()) {
        SetEffect(kind, p);
        Fill(Code('.'));
        DrawEffect(runtime, image, level);
        return Shown();
    }

    HeadlessPlatform platform;
    Runtime runtime;
    PixelFormat format;
    ImageRecord image;
};

inline std::string DepthName(const testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + "bit";
}

// A case of a table: the effect, and the screen it draws.
struct DrawCase {
    const char* what;
    int32_t kind;
    std::array<int32_t, 8> p;
    std::vector<std::string> shown;
};

}  // namespace vornu::test
