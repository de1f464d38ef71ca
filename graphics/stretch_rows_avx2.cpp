// Built for every target; the kernels exist only where GCC or Clang can compile
// AVX2 for x86, and are only called after the processor has been checked.
#include <algorithm>
#include <vector>

#include "graphics/pixel_access.h"
#include "graphics/stretch_rows.h"

#include "graphics/avx2_target.h"

namespace vornu::avx2 {

#ifdef VORNU_AVX2_KERNELS

namespace {

// One block of written pixels: the source column its load starts at (-1 when its
// sources are too far apart for one load), and how to pick its pixels from that load.
struct Block {
    int32_t first_column = -1;
    alignas(32) int32_t lane[8] = {};   // 4-byte pixels: which pixel of the load
    alignas(32) uint8_t pick[32] = {};  // 2-byte pixels: which bytes of a half
    alignas(32) uint8_t from_high[32] = {};
};

// Plans the blocks once per blit, since every row uses the same columns. The last width % kLanes
// pixels get no block; the kernels copy them with OneByOne.
template <int kLanes>
std::vector<Block> Blocks(const StretchRows& rows) {
    std::vector<Block> blocks(static_cast<size_t>(rows.width / kLanes));
    for (size_t b = 0; b < blocks.size(); ++b) {
        const int32_t* columns = rows.source_columns + b * kLanes;
        auto [low, high] = std::minmax_element(columns, columns + kLanes);
        // With 8 lanes, columns 3 to 10 fit one load, while 3 to 11 would need nine pixels. The
        // second test keeps the load inside the row: from column 3 it ends at 11, too far for a
        // source 10 pixels wide.
        if (*high - *low >= kLanes || *low + kLanes > rows.source_width) {
            continue;
        }
        Block& block = blocks[b];
        block.first_column = *low;
        for (int e = 0; e < kLanes; ++e) {
            // From 0 to kLanes - 1, because the spread was tested above.
            int k = columns[e] - *low;
            if (kLanes == 8) {
                block.lane[e] = k;
            } else {
                // Each 128-bit half shuffles from a copy of the load's low or high half.
                block.pick[2 * e] = static_cast<uint8_t>(2 * (k % 8));
                block.pick[2 * e + 1] = static_cast<uint8_t>(2 * (k % 8) + 1);
                // For k = 11 the picked bytes are 6 and 7, taken from the high half: its pixel 3
                // is pixel 11 of the load.
                block.from_high[2 * e] = block.from_high[2 * e + 1] = k >= 8 ? 0xFF : 0;
            }
        }
    }
    return blocks;
}

// Writes 32 bytes at d, unaligned. In is_key each pixel's bytes must be all ones or all zeros, as
// the compare instructions leave them.
VORNU_TARGET_AVX2 inline void StoreBlock(uint8_t* d, __m256i pixels, __m256i is_key, bool keyed) {
    if (!keyed) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), pixels);
        return;
    }
    // One bit per byte, so -1 means that the whole block is key and nothing is written.
    int keys = _mm256_movemask_epi8(is_key);
    if (keys == 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), pixels);
    } else if (keys != -1) {
        // Key pixels get back the value just read from the destination.
        __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(pixels, old, is_key));
    }
}

// Copies written pixels first up to, but not including, last. Both s and d are row starts, not
// block starts, because i indexes the whole row. An empty range does nothing.
template <int kBytes>
inline void OneByOne(const StretchRows& rows, const uint8_t* s, uint8_t* d, int32_t first,
                     int32_t last) {
    for (int32_t i = first; i < last; ++i) {
        uint32_t pixel =
            LoadPixel<kBytes>(s + static_cast<size_t>(rows.source_columns[i]) * kBytes);
        if (!rows.keyed || pixel != rows.key_pixel) {
            StorePixel<kBytes>(d + i * kBytes, pixel);
        }
    }
}

}  // namespace

VORNU_TARGET_AVX2 void StretchRows32(const StretchRows& rows) {
    std::vector<Block> blocks = Blocks<8>(rows);
    const __m256i key = _mm256_set1_epi32(static_cast<int32_t>(rows.key_pixel));
    for (int32_t j = 0; j < rows.height; ++j) {
        const uint8_t* s = rows.source_rows[j];
        uint8_t* d = rows.destination + static_cast<size_t>(j) * rows.destination_pitch;
        for (size_t b = 0; b < blocks.size(); ++b) {
            const Block& block = blocks[b];
            int32_t i = static_cast<int32_t>(b * 8);
            if (block.first_column < 0) {
                OneByOne<4>(rows, s, d, i, i + 8);
                continue;
            }
            __m256i window = _mm256_loadu_si256(
                reinterpret_cast<const __m256i*>(s + static_cast<size_t>(block.first_column) * 4));
            // An aligned load faults off a 32-byte boundary. The alignas in Block gives that
            // alignment, and std::vector allocates for it from C++17 on.
            __m256i lanes = _mm256_load_si256(reinterpret_cast<const __m256i*>(block.lane));
            // This permute crosses the 128-bit halves, so one is enough. Mirrored columns 7 down
            // to 0 load from column 0 and use lanes 7 down to 0.
            __m256i pixels = _mm256_permutevar8x32_epi32(window, lanes);
            StoreBlock(d + i * 4, pixels, _mm256_cmpeq_epi32(pixels, key), rows.keyed);
        }
        // For a width of 21, two blocks cover pixels 0 to 15 and this copies 16 to 20.
        OneByOne<4>(rows, s, d, static_cast<int32_t>(blocks.size() * 8), rows.width);
    }
}

VORNU_TARGET_AVX2 void StretchRows16(const StretchRows& rows) {
    std::vector<Block> blocks = Blocks<16>(rows);
    // Keeps the low 16 bits of the key, which relies on DrawStretchRows having switched off keys
    // that don't fit.
    const __m256i key = _mm256_set1_epi16(static_cast<int16_t>(rows.key_pixel));
    for (int32_t j = 0; j < rows.height; ++j) {
        const uint8_t* s = rows.source_rows[j];
        uint8_t* d = rows.destination + static_cast<size_t>(j) * rows.destination_pitch;
        for (size_t b = 0; b < blocks.size(); ++b) {
            const Block& block = blocks[b];
            int32_t i = static_cast<int32_t>(b * 16);
            if (block.first_column < 0) {
                OneByOne<2>(rows, s, d, i, i + 16);
                continue;
            }
            __m256i window = _mm256_loadu_si256(
                reinterpret_cast<const __m256i*>(s + static_cast<size_t>(block.first_column) * 2));
            __m256i pick = _mm256_load_si256(reinterpret_cast<const __m256i*>(block.pick));
            __m256i from_high =
                _mm256_load_si256(reinterpret_cast<const __m256i*>(block.from_high));
            // The byte shuffle can't cross 128-bit halves, so the load's low half is first copied
            // into both, and its high half likewise below. Any written pixel can then reach any of
            // the 16 loaded ones.
            __m256i low =
                _mm256_shuffle_epi8(_mm256_permute2x128_si256(window, window, 0x00), pick);
            __m256i high =
                _mm256_shuffle_epi8(_mm256_permute2x128_si256(window, window, 0x11), pick);
            // Takes the byte from high where from_high is 0xFF and from low where it is 0.
            __m256i pixels = _mm256_blendv_epi8(low, high, from_high);
            StoreBlock(d + i * 2, pixels, _mm256_cmpeq_epi16(pixels, key), rows.keyed);
        }
        OneByOne<2>(rows, s, d, static_cast<int32_t>(blocks.size() * 16), rows.width);
    }
}

#else

// Never called: DetectSimdLevel reports no AVX2 on such targets.
void StretchRows16(const StretchRows&) {}
// The empty bodies let DrawStretchRows, which names both kernels, link on these targets.
void StretchRows32(const StretchRows&) {}

#endif

}  // namespace vornu::avx2
