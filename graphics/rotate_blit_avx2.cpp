// Built for every target; the kernels exist only where GCC or Clang can compile
// AVX2 for x86, and are only called after the processor has been checked.
//
// Eight destination pixels at a time: their source positions in 32-bit lanes, the
// pixels fetched with a masked gather whose inactive lanes keep the destination.
#include <algorithm>
#include <cstdint>

#include "graphics/pixel_access.h"
#include "graphics/rotate_blit_kernels.h"

#include "graphics/avx2_target.h"

namespace vornu::avx2 {

#ifdef VORNU_AVX2_KERNELS

namespace {

// Source positions of eight neighbouring destination pixels, with the steps that move all of them
// on by eight pixels.
struct Lanes {
    __m256i u;
    __m256i v;
    __m256i u_eight;
    __m256i v_eight;
};

VORNU_TARGET_AVX2 inline Lanes RowLanes(const TurnRows& rows, int32_t j) {
    const __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // The start of the row is computed in 64 bits and then narrowed, which keeps its value only
    // because the caller has checked with FitsLanes that the positions fit. With u = 65536 and a
    // step of 131072 the lanes start 65536, 196608, 327680, which are columns 0, 1 and 2.
    int32_t u = static_cast<int32_t>(rows.u0 + j * rows.u_row);
    int32_t v = static_cast<int32_t>(rows.v0 + j * rows.v_row);
    int32_t u_step = static_cast<int32_t>(rows.u_step);
    int32_t v_step = static_cast<int32_t>(rows.v_step);
    Lanes lanes;
    lanes.u = _mm256_add_epi32(_mm256_set1_epi32(u),
                               _mm256_mullo_epi32(index, _mm256_set1_epi32(u_step)));
    lanes.v = _mm256_add_epi32(_mm256_set1_epi32(v),
                               _mm256_mullo_epi32(index, _mm256_set1_epi32(v_step)));
    lanes.u_eight = _mm256_set1_epi32(8 * u_step);
    lanes.v_eight = _mm256_set1_epi32(8 * v_step);
    return lanes;
}

// The byte offsets of the source pixels, and which lanes have one.
VORNU_TARGET_AVX2 inline __m256i SourceOffsets(const Lanes& lanes, __m256i width, __m256i height,
                                               __m256i pitch, int shift, __m256i& inside) {
    // AVX2 compares 32-bit lanes only as signed numbers, so the lower bound needs a test of its
    // own: greater than -1 stands for at least 0.
    const __m256i minus_one = _mm256_set1_epi32(-1);
    __m256i column = _mm256_srai_epi32(lanes.u, 17);
    __m256i row = _mm256_srai_epi32(lanes.v, 17);
    inside = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpgt_epi32(column, minus_one), _mm256_cmpgt_epi32(width, column)),
        _mm256_and_si256(_mm256_cmpgt_epi32(row, minus_one), _mm256_cmpgt_epi32(height, row)));
    __m256i offsets =
        _mm256_add_epi32(_mm256_mullo_epi32(row, pitch),
                         shift == 2 ? _mm256_slli_epi32(column, 2) : _mm256_slli_epi32(column, 1));
    // For a row far outside the block the product with the pitch can wrap, so lanes without a
    // source pixel get offset 0 instead of a meaningless one.
    return _mm256_and_si256(offsets, inside);
}

// The scalar step for the pixels that the vector loops leave over. It applies the same shift and
// bounds as the lanes, so both kinds of pixel follow one mapping.
template <int kBytes>
inline void TurnPixel(const TurnRows& rows, uint8_t* d, int64_t u, int64_t v) {
    int64_t column = u >> 17;
    int64_t row = v >> 17;
    if (static_cast<uint64_t>(column) < static_cast<uint64_t>(rows.source_width) &&
        static_cast<uint64_t>(row) < static_cast<uint64_t>(rows.source_height)) {
        StorePixel<kBytes>(
            d, LoadPixel<kBytes>(rows.source + static_cast<size_t>(row) * rows.source_pitch +
                                 static_cast<size_t>(column) * kBytes));
    }
}

}  // namespace

// The offsets are in bytes, hence the gather's scale of 1, and each 4-byte pixel fills exactly one
// lane, so a gather reads nothing beyond the pixels it needs.
VORNU_TARGET_AVX2 void TurnRows32(const TurnRows& rows) {
    const __m256i width = _mm256_set1_epi32(static_cast<int32_t>(rows.source_width));
    const __m256i height = _mm256_set1_epi32(static_cast<int32_t>(rows.source_height));
    const __m256i pitch = _mm256_set1_epi32(static_cast<int32_t>(rows.source_pitch));
    const int* base = reinterpret_cast<const int*>(rows.source);
    for (int32_t j = 0; j < rows.height; ++j) {
        uint8_t* d = rows.destination + static_cast<size_t>(j) * rows.destination_pitch;
        Lanes lanes = RowLanes(rows, j);
        int32_t i = 0;
        for (; i + 8 <= rows.width; i += 8) {
            __m256i inside;
            __m256i offsets = SourceOffsets(lanes, width, height, pitch, 2, inside);
            // A block that misses the source entirely is skipped without touching the destination.
            if (!_mm256_testz_si256(inside, inside)) {
                __m256i* out = reinterpret_cast<__m256i*>(d + i * 4);
                __m256i old = _mm256_loadu_si256(out);
                _mm256_storeu_si256(out,
                                    _mm256_mask_i32gather_epi32(old, base, offsets, inside, 1));
            }
            lanes.u = _mm256_add_epi32(lanes.u, lanes.u_eight);
            lanes.v = _mm256_add_epi32(lanes.v, lanes.v_eight);
        }
        // The last pixels, at most seven, go one by one, since a full block would write past the
        // row's width. A width of 19 takes two blocks and leaves three pixels. Their position is
        // worked out afresh from i, in 64 bits.
        int64_t u = rows.u0 + j * rows.u_row + i * rows.u_step;
        int64_t v = rows.v0 + j * rows.v_row + i * rows.v_step;
        for (; i < rows.width; ++i, u += rows.u_step, v += rows.v_step) {
            TurnPixel<4>(rows, d + i * 4, u, v);
        }
    }
}

// AVX2 has no 2-byte gather, so each pixel is fetched together with the two bytes after it and the
// low half is kept.
VORNU_TARGET_AVX2 void TurnRows16(const TurnRows& rows) {
    const __m256i width = _mm256_set1_epi32(static_cast<int32_t>(rows.source_width));
    const __m256i height = _mm256_set1_epi32(static_cast<int32_t>(rows.source_height));
    const __m256i pitch = _mm256_set1_epi32(static_cast<int32_t>(rows.source_pitch));
    // Without this mask the neighbouring pixel's bits would stay in the upper half, and the
    // saturating pack below would change the value.
    const __m256i low_half = _mm256_set1_epi32(0xFFFF);
    // A 4-byte read of a 2-byte pixel must end inside the source: the one pixel
    // where it would not is fetched alone.
    const int64_t last_read = (rows.source_end - rows.source) - 4;
    // The highest offset at which four bytes still fit, or -1 when the buffer is too short for any
    // such read. With 16 bytes from source to source_end the limit is 12: a pixel at 12 reads
    // bytes 12 to 15, while one at 14 would need bytes 16 and 17 and is fetched alone.
    const __m256i read_limit = _mm256_set1_epi32(
        static_cast<int32_t>(last_read < 0 ? -1 : std::min<int64_t>(last_read, INT32_MAX)));
    const int* base = reinterpret_cast<const int*>(rows.source);
    for (int32_t j = 0; j < rows.height; ++j) {
        uint8_t* d = rows.destination + static_cast<size_t>(j) * rows.destination_pitch;
        Lanes lanes = RowLanes(rows, j);
        int32_t i = 0;
        for (; i + 8 <= rows.width; i += 8) {
            __m256i inside;
            __m256i offsets = SourceOffsets(lanes, width, height, pitch, 1, inside);
            if (!_mm256_testz_si256(inside, inside)) {
                __m128i* out = reinterpret_cast<__m128i*>(d + i * 2);
                __m256i old = _mm256_cvtepu16_epi32(_mm_loadu_si128(out));
                __m256i readable =
                    _mm256_andnot_si256(_mm256_cmpgt_epi32(offsets, read_limit), inside);
                // Lanes that are not readable keep the widened old pixel, so the store below
                // writes them back unchanged.
                __m256i pixels = _mm256_and_si256(
                    _mm256_mask_i32gather_epi32(old, base, offsets, readable, 1), low_half);
                // The pack works within each 128-bit half and leaves pixels 0 to 3 in quarter 0
                // and 4 to 7 in quarter 2; the permute brings these two together in the low half,
                // in order.
                __m256i packed =
                    _mm256_permute4x64_epi64(_mm256_packus_epi32(pixels, pixels), 0x08);
                _mm_storeu_si128(out, _mm256_castsi256_si128(packed));
                // One bit for each lane that has a source pixel but could not be read four bytes
                // at a time.
                int alone =
                    _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(readable, inside)));
                if (alone != 0) {
                    // This has to follow the vector store, which puts the old values back into
                    // these lanes and would undo the pixels written here.
                    int64_t u = rows.u0 + j * rows.u_row + i * rows.u_step;
                    int64_t v = rows.v0 + j * rows.v_row + i * rows.v_step;
                    for (int lane = 0; lane < 8; ++lane) {
                        if ((alone >> lane) & 1) {
                            TurnPixel<2>(rows, d + (i + lane) * 2, u + lane * rows.u_step,
                                         v + lane * rows.v_step);
                        }
                    }
                }
            }
            lanes.u = _mm256_add_epi32(lanes.u, lanes.u_eight);
            lanes.v = _mm256_add_epi32(lanes.v, lanes.v_eight);
        }
        // The remaining pixels of the row, fewer than eight, each read with its exact two bytes,
        // so the read limit plays no part.
        int64_t u = rows.u0 + j * rows.u_row + i * rows.u_step;
        int64_t v = rows.v0 + j * rows.v_row + i * rows.v_step;
        for (; i < rows.width; ++i, u += rows.u_step, v += rows.v_step) {
            TurnPixel<2>(rows, d + i * 2, u, v);
        }
    }
}

#else

// Never called: DetectSimdLevel reports no AVX2 on such targets.
void TurnRows16(const TurnRows&) {}
void TurnRows32(const TurnRows&) {}

#endif

}  // namespace vornu::avx2
