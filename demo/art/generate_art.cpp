// Draws the demo game's pictures: a wide night sky, hills, glowing orbs, a
// bouncing ball's animation strip, window frames, the choice highlight and the
// click-wait cursor. Everything is
// computed here, so the demo carries no art from elsewhere.
//
//   demo-art OUTPUT_DIR      writes sky.png, hills.png, orb.png, ball.png, panel.png,
//                            window.png, highlight.png, cursor.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "graphics/formats/rgba_picture.h"
#include "script/formats/file_bytes.h"
#include "tools/png_io.h"

namespace {

using vornu::RgbaPicture;

void Put(RgbaPicture& picture, int x, int y, int r, int g, int b, int a = 255) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
        return;
    }
    uint8_t* p = picture.rgba.data() + (static_cast<size_t>(y) * picture.width + x) * 4;
    p[0] = static_cast<uint8_t>(r);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(b);
    p[3] = static_cast<uint8_t>(a);
}

// A small fixed generator, so that the art is the same on every machine.
struct Random {
    uint32_t state = 12345;
    uint32_t Next() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
};

RgbaPicture Sky() {
    RgbaPicture sky = RgbaPicture::Create(960, 480);
    for (int y = 0; y < sky.height; ++y) {
        double t = y / 479.0;
        for (int x = 0; x < sky.width; ++x) {
            Put(sky, x, y, static_cast<int>(10 + 70 * t), static_cast<int>(10 + 30 * t),
                static_cast<int>(50 + 90 * t));
        }
    }
    Random random;
    for (int i = 0; i < 400; ++i) {
        int x = static_cast<int>(random.Next() % 960);
        int y = static_cast<int>(random.Next() % 330);
        int bright = 150 + static_cast<int>(random.Next() % 106);
        Put(sky, x, y, bright, bright, bright);
    }
    for (int y = -40; y <= 40; ++y) {
        for (int x = -40; x <= 40; ++x) {
            if (x * x + y * y <= 1600 && (x - 14) * (x - 14) + (y + 8) * (y + 8) > 1300) {
                Put(sky, 760 + x, 90 + y, 250, 240, 200);
            }
        }
    }
    return sky;
}

// Opaque hills over a transparent sky; their edge is softened over two pixels.
RgbaPicture Hills() {
    RgbaPicture hills = RgbaPicture::Create(960, 200);
    for (int x = 0; x < hills.width; ++x) {
        double top = 90 + 40 * std::sin(x / 70.0) + 25 * std::sin(x / 23.0 + 1.3);
        for (int y = 0; y < hills.height; ++y) {
            double depth = y - top;
            int alpha = depth >= 2 ? 255 : depth <= 0 ? 0 : static_cast<int>(depth * 127.5);
            int shade = static_cast<int>(40 + 60 * std::clamp(depth / 110.0, 0.0, 1.0));
            Put(hills, x, y, 10, shade, 30, alpha);
        }
    }
    return hills;
}

// A glowing disc: opaque in its core, fading out towards its rim.
RgbaPicture Orb(int r, int g, int b) {
    RgbaPicture orb = RgbaPicture::Create(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            double distance = std::hypot(x - 31.5, y - 31.5) / 32.0;
            int alpha = distance >= 1 ? 0 : static_cast<int>(255 * std::pow(1 - distance, 1.5));
            double glow = std::clamp(1.2 - distance, 0.0, 1.0);
            Put(orb, x, y, static_cast<int>(r * glow + 255 * (1 - glow) * 0.3),
                static_cast<int>(g * glow), static_cast<int>(b * glow), alpha);
        }
    }
    return orb;
}

// Four 64 × 64 frames of a ball squashing as it lands, on the transparent colour.
RgbaPicture BallStrip() {
    RgbaPicture strip = RgbaPicture::Create(256, 64);
    for (size_t i = 0; i < strip.rgba.size(); i += 4) {
        strip.rgba[i] = 255;
        strip.rgba[i + 1] = 0;
        strip.rgba[i + 2] = 255;
    }
    const double squash[] = {1.0, 0.9, 0.75, 0.9};
    for (int frame = 0; frame < 4; ++frame) {
        double rx = 24 / squash[frame];
        double ry = 24 * squash[frame];
        double cy = 63 - ry;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                double dx = (x - 31.5) / rx;
                double dy = (y - cy) / ry;
                if (dx * dx + dy * dy <= 1) {
                    int light = static_cast<int>(160 + 95 * std::clamp(-dx - dy, 0.0, 1.0));
                    Put(strip, frame * 64 + x, y, light, light / 3, 40);
                }
            }
        }
    }
    return strip;
}

// A window frame: a border and a translucent-looking dotted body, keyed on magenta.
RgbaPicture Panel() {
    RgbaPicture panel = RgbaPicture::Create(400, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 400; ++x) {
            bool border = x < 4 || y < 4 || x >= 396 || y >= 96;
            bool dot = (x + y) % 2 == 0;
            if (border) {
                Put(panel, x, y, 230, 210, 150);
            } else if (dot) {
                Put(panel, x, y, 20, 20, 60);
            } else {
                Put(panel, x, y, 255, 0, 255);
            }
        }
    }
    return panel;
}

// The message window's frame across the bottom of the screen, keyed on magenta.
RgbaPicture MessageFrame() {
    RgbaPicture frame = RgbaPicture::Create(600, 130);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            bool outer = x < 2 || y < 2 || x >= 598 || y >= 128;
            bool inner = x < 5 || y < 5 || x >= 595 || y >= 125;
            if (outer) {
                Put(frame, x, y, 120, 110, 80);
            } else if (inner) {
                Put(frame, x, y, 240, 220, 160);
            } else if ((x + y) % 2 == 0) {
                Put(frame, x, y, 16, 16, 48);
            } else {
                Put(frame, x, y, 255, 0, 255);
            }
        }
    }
    return frame;
}

// The bar laid over the chosen line: a soft pale glow, brightest in the middle.
RgbaPicture Highlight() {
    RgbaPicture bar = RgbaPicture::Create(320, 28);
    for (int y = 0; y < bar.height; ++y) {
        double across = 1 - std::abs(y - 13.5) / 14.0;
        for (int x = 0; x < bar.width; ++x) {
            double along = std::clamp(std::min(x, 319 - x) / 24.0, 0.0, 1.0);
            Put(bar, x, y, 150, 190, 255, static_cast<int>(150 * across * along));
        }
    }
    return bar;
}

// Four 16 × 16 frames of the click-wait cursor: a small triangle bobbing down.
RgbaPicture CursorStrip() {
    RgbaPicture strip = RgbaPicture::Create(64, 16);
    for (size_t i = 0; i < strip.rgba.size(); i += 4) {
        strip.rgba[i] = 255;
        strip.rgba[i + 1] = 0;
        strip.rgba[i + 2] = 255;
    }
    for (int frame = 0; frame < 4; ++frame) {
        int top = 2 + frame;
        for (int row = 0; row < 8; ++row) {
            for (int x = 2 + row; x < 14 - row; ++x) {
                Put(strip, frame * 16 + x, top + row, 250, 230, 140);
            }
        }
    }
    return strip;
}

bool Write(const std::filesystem::path& folder, const char* name, const RgbaPicture& picture,
           bool with_alpha) {
    std::string error;
    std::optional<std::vector<uint8_t>> png = vornu::EncodePng(picture, with_alpha, error);
    if (!png || !vornu::WriteFileBytes(folder / name, *png)) {
        std::fprintf(stderr, "demo-art: %s: %s\n", name, error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo-art OUTPUT_DIR\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    bool ok = Write(folder, "sky.png", Sky(), false) && Write(folder, "hills.png", Hills(), true) &&
              Write(folder, "orb.png", Orb(255, 200, 90), true) &&
              Write(folder, "ball.png", BallStrip(), false) &&
              Write(folder, "panel.png", Panel(), false) &&
              Write(folder, "window.png", MessageFrame(), false) &&
              Write(folder, "highlight.png", Highlight(), true) &&
              Write(folder, "cursor.png", CursorStrip(), false);
    return ok ? 0 : 1;
}
