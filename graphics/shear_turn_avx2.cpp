// Built for every target; the kernels exist only where GCC or Clang can compile
// AVX2 for x86, and are only called after the processor has been checked.
//
// For processors without AVX-512: eight destination pixels at a time, each lane
// working its way back through the three shears to its source pixel, which a
// masked gather fetches; lanes without one keep the destination.
#include <algorithm>
#include <cstdint>

#include "graphics/pixel_access.h"
#include "graphics/shear_turn.h"

#include "graphics/avx2_target.h"

namespace vornu::avx2 {

#ifdef VORNU_AVX2_KERNELS

namespace {

// One shear's shift of eight positions, as ShearTurn::RowShift and ColumnShift
// reckon it: (slope × (2 position + 1 - size) + 2^16) >> 17, exact in 32-bit lanes
// while the product stays below 2^31.
VORNU_TARGET_AVX2 inline __m256i Shift(__m256i position, __m256i slope, __m256i one_minus_size) {
    __m256i centred = _mm256_add_epi32(_mm256_add_epi32(position, position), one_minus_size);
    return _mm256_srai_epi32(
        _mm256_add_epi32(_mm256_mullo_epi32(slope, centred), _mm256_set1_epi32(65536)), 17);
}

template <int kBytes>
VORNU_TARGET_AVX2 void DrawRows(const ShearTurnRows& rows) {
    const ShearTurn& turn = rows.turn;
    const __m256i width = _mm256_set1_epi32(turn.width);
    const __m256i height = _mm256_set1_epi32(turn.height);
    const __m256i width_term = _mm256_set1_epi32(1 - turn.width);
    const __m256i height_term = _mm256_set1_epi32(1 - turn.height);
    const __m256i row_slope = _mm256_set1_epi32(static_cast<int32_t>(turn.row_slope));
    const __m256i column_slope = _mm256_set1_epi32(static_cast<int32_t>(turn.column_slope));
    const __m256i pitch = _mm256_set1_epi32(static_cast<int32_t>(rows.source_pitch));
    const __m256i minus_one = _mm256_set1_epi32(-1);
    // Frame column of lane k: x + k, or width - 1 - (x + k) after a half turn.
    const __m256i lanes = turn.half_turn ? _mm256_setr_epi32(0, -1, -2, -3, -4, -5, -6, -7)
                                         : _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int* base = reinterpret_cast<const int*>(rows.source);
    // A 4-byte read of a 2-byte pixel must end inside the source: the last pixel of
    // the block is fetched alone.
    const int64_t last_pixel =
        (int64_t{turn.height} - 1) * static_cast<int64_t>(rows.source_pitch) +
        (int64_t{turn.width} - 1) * kBytes;
    for (int32_t y = rows.clip_top; y < rows.clip_bottom; ++y) {
        const int32_t frame_y = turn.half_turn ? turn.height - 1 - y : y;
        const __m256i row_shift = _mm256_set1_epi32(turn.RowShift(frame_y));
        const __m256i frame_row = _mm256_set1_epi32(frame_y);
        uint8_t* d = rows.destination + rows.destination_origin +
                     int64_t{y} * static_cast<int64_t>(rows.destination_pitch);
        int32_t x = rows.clip_left;
        for (; x + 8 <= rows.clip_right; x += 8) {
            const int32_t frame_x = turn.half_turn ? turn.width - 1 - x : x;
            __m256i x1 =
                _mm256_add_epi32(_mm256_add_epi32(_mm256_set1_epi32(frame_x), lanes), row_shift);
            __m256i y2 = _mm256_add_epi32(frame_row, Shift(x1, column_slope, width_term));
            __m256i x3 = _mm256_add_epi32(x1, Shift(y2, row_slope, height_term));
            __m256i inside = _mm256_and_si256(
                _mm256_and_si256(_mm256_cmpgt_epi32(x3, minus_one), _mm256_cmpgt_epi32(width, x3)),
                _mm256_and_si256(_mm256_cmpgt_epi32(y2, minus_one),
                                 _mm256_cmpgt_epi32(height, y2)));
            if (_mm256_testz_si256(inside, inside)) {
                continue;
            }
            __m256i offsets = _mm256_and_si256(
                _mm256_add_epi32(_mm256_mullo_epi32(y2, pitch),
                                 kBytes == 4 ? _mm256_slli_epi32(x3, 2) : _mm256_slli_epi32(x3, 1)),
                inside);
            uint8_t* out = d + int64_t{x} * kBytes;
            if constexpr (kBytes == 4) {
                __m256i old = Load(out);
                Store(out, _mm256_mask_i32gather_epi32(old, base, offsets, inside, 1));
            } else {
                __m128i* out16 = reinterpret_cast<__m128i*>(out);
                __m256i old = _mm256_cvtepu16_epi32(_mm_loadu_si128(out16));
                __m256i last = _mm256_cmpeq_epi32(
                    offsets, _mm256_set1_epi32(static_cast<int32_t>(last_pixel)));
                __m256i readable = _mm256_andnot_si256(last, inside);
                __m256i pixels =
                    _mm256_and_si256(_mm256_mask_i32gather_epi32(old, base, offsets, readable, 1),
                                     _mm256_set1_epi32(0xFFFF));
                __m256i packed =
                    _mm256_permute4x64_epi64(_mm256_packus_epi32(pixels, pixels), 0x08);
                _mm_storeu_si128(out16, _mm256_castsi256_si128(packed));
                int alone = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_and_si256(last, inside)));
                if (alone != 0) {
                    int lane = __builtin_ctz(static_cast<unsigned>(alone));
                    StorePixel<2>(out + lane * 2, LoadPixel<2>(rows.source + last_pixel));
                }
            }
        }
        for (; x < rows.clip_right; ++x) {
            TurnPixel<kBytes>(rows, d, x, y);
        }
    }
}

}  // namespace

VORNU_TARGET_AVX2 void DrawShearTurn16(const ShearTurnRows& rows) {
    DrawRows<2>(rows);
}

VORNU_TARGET_AVX2 void DrawShearTurn32(const ShearTurnRows& rows) {
    DrawRows<4>(rows);
}

bool FitsLanes(const ShearTurn& turn, size_t source_pitch) {
    // Every position the lanes reckon with, doubled and multiplied by a slope of at
    // most 2^16, stays below 2^31; so do the byte offsets into the source.
    constexpr int64_t kSide = int64_t{1} << 13;
    return turn.width < kSide && turn.height < kSide &&
           static_cast<int64_t>(source_pitch) * turn.height < (int64_t{1} << 31);
}

#else

// Never called: DetectSimdLevel reports no AVX2 on such targets.
void DrawShearTurn16(const ShearTurnRows&) {}
void DrawShearTurn32(const ShearTurnRows&) {}
bool FitsLanes(const ShearTurn&, size_t) {
    return false;
}

#endif

}  // namespace vornu::avx2
