// Decoding a 640 x 480 picture from its archive entry, against libpng decoding
// the same picture from a PNG file in memory. Each of our benchmarks also times
// libpng in the same run and reports `vs_libpng`, our time over libpng's.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "graphics/formats/picture_codec.h"
#include "graphics/formats/picture_encoder.h"
#include "tools/png_io.h"

namespace {

using vornu::PictureKind;
using vornu::PixelFormat;
using vornu::RgbaPicture;

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

// Noise computed from the position alone, so the pictures are the same on every run. The unsigned
// products wrap on purpose; the shifts carry high bits down to the low ones that callers pick out.
uint32_t Hash(uint32_t x, uint32_t y) {
    uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

// Like a photograph: smooth gradients with grain, nearly every pixel its own colour.
RgbaPicture ManyColours() {
    RgbaPicture picture = RgbaPicture::Create(kWidth, kHeight);
    uint8_t* p = picture.rgba.data();
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x, p += 4) {
            uint32_t grain = Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            // The channels take separate bits of one hash as their grain. The sums fit a byte: at
            // most 199 + 31 = 230 here and in green, and 223 + 31 = 254 in blue, so the gradients
            // never wrap into hard edges.
            p[0] = static_cast<uint8_t>(x * 200 / kWidth + (grain & 31));
            p[1] = static_cast<uint8_t>(y * 200 / kHeight + ((grain >> 8) & 31));
            p[2] = static_cast<uint8_t>((x + y) / 5 + ((grain >> 16) & 31));
        }
    }
    return picture;
}

// 256 colours in soft shapes, as a dithered illustration would have.
std::vector<uint8_t> PaletteIndexes() {
    std::vector<uint8_t> indexes(static_cast<size_t>(kWidth) * kHeight);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            // At x = 100, y = 50 this is (33 + 25) ^ (5000 / 97) = 58 ^ 51 = 9, and the grain then
            // makes it 9 to 16. Larger sums wrap at 256 in the cast below, so every result is a
            // valid palette index.
            uint32_t wave = static_cast<uint32_t>((x / 3 + y / 2) ^ (x * y / 97));
            uint32_t grain = Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) & 7;
            indexes[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] =
                static_cast<uint8_t>(wave + grain);
        }
    }
    return indexes;
}

// Red equals the index, so the 256 entries are all different. Entry 200 is (200, 55, 120), the
// blue being 1400 & 0xFF.
png_color PaletteColour(int i) {
    return png_color{static_cast<png_byte>(i), static_cast<png_byte>(255 - i),
                     static_cast<png_byte>((i * 7) & 0xFF)};
}

// Expands the indexes through the same palette that PalettePng writes, so that our entry and the
// PNG hold the same picture.
RgbaPicture PaletteRgba(const std::vector<uint8_t>& indexes) {
    RgbaPicture picture = RgbaPicture::Create(kWidth, kHeight);
    for (size_t i = 0; i < indexes.size(); ++i) {
        png_color c = PaletteColour(indexes[i]);
        picture.rgba[i * 4] = c.red;
        picture.rgba[i * 4 + 1] = c.green;
        picture.rgba[i * 4 + 2] = c.blue;
    }
    return picture;
}

// libpng calls this for each piece of output; the pointer it hands back is the vector given to
// png_set_write_fn.
void AppendToVector(png_structp png, png_bytep bytes, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

// An 8-bit indexed PNG, the natural file for a 256-colour picture.
std::vector<uint8_t> PalettePng(const std::vector<uint8_t>& indexes) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendToVector, nullptr);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(256);
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<size_t>(i)] = PaletteColour(i);
    }
    png_set_PLTE(png, info, palette.data(), 256);
    png_write_info(png, info);
    std::vector<png_bytep> rows(kHeight);
    for (int32_t y = 0; y < kHeight; ++y) {
        // libpng asks for non-const rows but only reads them when writing. With one byte per
        // pixel, a row starts every kWidth bytes.
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(indexes.data() + static_cast<size_t>(y) * kWidth);
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The read position has to outlive each callback, because libpng asks for the file in many small
// pieces, each following the last.
struct MemoryInput {
    const std::vector<uint8_t>* bytes = nullptr;
    size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    std::memcpy(out, input->bytes->data() + input->at, length);
    input->at += length;
}

// libpng's cheapest road to pixels: 8-bit RGB rows, palettes expanded.
size_t LibpngDecode(const std::vector<uint8_t>& file, std::vector<uint8_t>& pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MemoryInput input{&file, 0};
    png_set_read_fn(png, &input, ReadFromMemory);
    png_read_info(png, info);
    // Turns palette indexes into RGB, so that libpng too delivers colours and not just indexes.
    png_set_expand(png);
    // Has to come after the transformation and before the row size is asked for. For the palette
    // picture the size is then 640 * 3 = 1920 bytes; without it the rows would be sized for the
    // 640 stored indexes.
    png_read_update_info(png, info);
    size_t row_bytes = png_get_rowbytes(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    // The caller keeps this vector between decodes, so only the first one allocates and later ones
    // measure the decoding itself.
    pixels.resize(row_bytes * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = pixels.data() + y * row_bytes;
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels.size();
}

// Takes the fastest of 15 decodes, which leaves out runs disturbed by other work on the machine
// and the first one, which allocates the pixels.
double LibpngNanoseconds(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> pixels;
    double best = 1e300;
    for (int run = 0; run < 15; ++run) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(LibpngDecode(file, pixels));
        std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

struct Fixture {
    std::vector<uint8_t> entry;
    std::vector<uint8_t> png;
};

// One picture encoded both ways, so the two decoders are compared on identical content.
Fixture RawFixture() {
    RgbaPicture picture = ManyColours();
    std::string error;
    return Fixture{vornu::EncodePictureAs(picture, PictureKind::kRaw).entry,
                   *vornu::EncodePng(picture, false, error)};
}

Fixture PackedFixture() {
    std::vector<uint8_t> indexes = PaletteIndexes();
    // The PNG is written from the indexes directly instead of through EncodePng, so that it is
    // truly a palette file.
    return Fixture{vornu::EncodePictureAs(PaletteRgba(indexes), PictureKind::kPackedIndexed).entry,
                   PalettePng(indexes)};
}

void DecodeEntry(benchmark::State& state, const Fixture& fixture) {
    PixelFormat format = PixelFormat::ForDepth(static_cast<int>(state.range(0)), 0);
    // Measured before our clock starts, so libpng's time stays out of ours.
    double libpng_ns = LibpngNanoseconds(fixture.png);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        vornu::PictureDecodeResult result = vornu::DecodePicture(fixture.entry, format);
        // A failed decode ends the benchmark with the decoder's message; no counters are set,
        // since a time for it would mean nothing.
        if (!result.ok) {
            state.SkipWithError(result.problem.c_str());
            return;
        }
        benchmark::DoNotOptimize(result.picture.surface.pixels.data());
    }
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    // This is a mean over all iterations, including the release of each decoded picture, while
    // libpng_ns is a best of 15. Keep that in mind when reading vs_libpng.
    double ours_ns = took.count() / static_cast<double>(state.iterations());
    state.counters["libpng_ns"] = libpng_ns;
    state.counters["vs_libpng"] = ours_ns / libpng_ns;
    state.counters["entry_bytes"] = static_cast<double>(fixture.entry.size());
    state.counters["png_bytes"] = static_cast<double>(fixture.png.size());
}

void BM_DecodeRawEntry(benchmark::State& state) {
    DecodeEntry(state, RawFixture());
}
void BM_DecodePackedEntry(benchmark::State& state) {
    DecodeEntry(state, PackedFixture());
}

// The pixel buffer lives outside the loop and is reused, as in LibpngNanoseconds, so both measure
// the same work.
void DecodePng(benchmark::State& state, const Fixture& fixture) {
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LibpngDecode(fixture.png, pixels));
    }
}

void BM_LibpngManyColours(benchmark::State& state) {
    DecodePng(state, RawFixture());
}
void BM_LibpngPalette(benchmark::State& state) {
    DecodePng(state, PackedFixture());
}

}  // namespace

// The argument is the depth of the target PixelFormat. The libpng benchmarks take none, because
// their output does not depend on it.
BENCHMARK(BM_DecodeRawEntry)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibpngManyColours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodePackedEntry)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibpngPalette)->Unit(benchmark::kMicrosecond);
