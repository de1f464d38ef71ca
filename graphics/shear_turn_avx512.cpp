// Built for every target; the kernels exist only where GCC or Clang can compile
// AVX-512 for x86, and are only called after the processor has been checked.
//
// The turn goes through the sheared frame in vertical strips, one vector wide, of
// the middle shear's columns (x1). Across a strip the column shear moves lane k
// down by base + d_k rows, with d_k from 0 to a small reach (about the strip's width
// times the shear's slope); the first row shear moves each source row sideways as a
// whole. So a strip row is put together from reach + 1 source rows, each loaded at
// its own offset into the lanes of one d_k, and stored at its row's offset, which is
// the last row shear. Only each row's inside columns are stored, so lanes that met
// rows outside the source never show. Masked loads and stores keep every access
// inside the buffers.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/shear_turn.h"

#include "graphics/avx512_target.h"

namespace vornu::avx512 {

#ifdef VORNU_AVX512_KERNELS

namespace {

struct Lanes32 {
    static constexpr int kCount = 8;
    static constexpr int kBytes = 4;
    VORNU_TARGET_AVX512 static __m256i Load(uint32_t mask, const void* p) {
        return _mm256_maskz_loadu_epi32(static_cast<__mmask8>(mask), p);
    }
    VORNU_TARGET_AVX512 static void Store(void* p, uint32_t mask, __m256i v) {
        _mm256_mask_storeu_epi32(p, static_cast<__mmask8>(mask), v);
    }
    // `a` where mask is clear, `b` where it is set.
    VORNU_TARGET_AVX512 static __m256i Blend(uint32_t mask, __m256i a, __m256i b) {
        return _mm256_mask_blend_epi32(static_cast<__mmask8>(mask), a, b);
    }
    VORNU_TARGET_AVX512 static __m256i Reverse(__m256i v) {
        return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    }
};

struct Lanes16 {
    static constexpr int kCount = 16;
    static constexpr int kBytes = 2;
    VORNU_TARGET_AVX512 static __m256i Load(uint32_t mask, const void* p) {
        return _mm256_maskz_loadu_epi16(static_cast<__mmask16>(mask), p);
    }
    VORNU_TARGET_AVX512 static void Store(void* p, uint32_t mask, __m256i v) {
        _mm256_mask_storeu_epi16(p, static_cast<__mmask16>(mask), v);
    }
    VORNU_TARGET_AVX512 static __m256i Blend(uint32_t mask, __m256i a, __m256i b) {
        return _mm256_mask_blend_epi16(static_cast<__mmask16>(mask), a, b);
    }
    VORNU_TARGET_AVX512 static __m256i Reverse(__m256i v) {
        return _mm256_maskz_permutexvar_epi16(
            0xFFFF, _mm256_setr_epi16(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0), v);
    }
};

// The lanes [first, last) of a vector of `count` lanes.
uint32_t LaneRange(int64_t first, int64_t last, int count) {
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, count);
    if (first >= last) {
        return 0;
    }
    return ((uint32_t{1} << last) - 1) & ~((uint32_t{1} << first) - 1);
}

// Addresses of masked loads and stores may lie outside the buffers for the lanes
// that are masked off, so they are formed as integers.
const void* ByteAt(const uint8_t* base, int64_t offset) {
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) +
                                         static_cast<uintptr_t>(offset));
}

void* ByteAt(uint8_t* base, int64_t offset) {
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(base) +
                                   static_cast<uintptr_t>(offset));
}

// Rows of the frame drawn strip by strip before the next band, so that the source
// and destination rows a band touches stay in the processor's cache.
constexpr int32_t kBandRows = 64;

// What the strips share, in the sheared frame: each row's inside columns moved back
// through the last row shear into the middle shear's columns, where each source row
// starts once shifted, and where each frame row is stored.
struct StripPlan {
    const ShearTurnRows* rows = nullptr;
    int32_t top = 0;  // the frame rows drawn: [top, bottom)
    int32_t bottom = 0;
    std::vector<int32_t> first_x1;            // by frame row - top
    std::vector<int32_t> last_x1;             // by frame row - top
    std::vector<int64_t> destination_offset;  // by frame row - top: of middle column 0
    std::vector<int32_t> row_shift;           // by source row
    std::vector<int64_t> source_offset;       // by source row: of middle column 0
};

// One strip: middle-shear columns x0 … x0 + count - 1 for frame rows
// [y_first, y_last], whose lanes k are taken base + d_k rows down.
struct Strip {
    int64_t x0 = 0;
    int32_t y_first = 0;
    int32_t y_last = 0;
    int32_t base = 0;
    uint32_t lanes_of[17] = {};  // by d: the lanes k with d_k = d
};

// The loop's view of the plan: plain values, which the stores cannot alias, so
// they stay in registers.
struct StripRowsView {
    const uint8_t* source;
    uint8_t* destination;
    const int32_t* row_shift;
    const int64_t* source_offset;
    const int32_t* first_x1;
    const int32_t* last_x1;
    const int64_t* destination_offset;
    int32_t top;
    int32_t width;
    int32_t height;
    bool half_turn;
};

// Source row q shifted by the first row shear, under the strip's lanes; zero where
// it has no pixels.
template <typename L>
VORNU_TARGET_AVX512 inline __m256i LoadRow(const StripRowsView& view, int64_t x0, int64_t q) {
    if (q < 0 || q >= view.height) {
        return _mm256_setzero_si256();
    }
    int64_t column = x0 + view.row_shift[q];
    const void* at = ByteAt(view.source, view.source_offset[q] + x0 * L::kBytes);
    if (column >= 0 && column + L::kCount <= view.width) {
        return _mm256_loadu_si256(static_cast<const __m256i*>(at));
    }
    return L::Load(LaneRange(-column, view.width - column, L::kCount), at);
}

// Frame row y of the strip, shifted by the last row shear, within its inside columns.
template <typename L>
VORNU_TARGET_AVX512 inline void StoreRow(const StripRowsView& view, int64_t x0, int32_t y,
                                         __m256i v) {
    const int64_t at = y - view.top;
    const int64_t first = view.first_x1[at] - x0;
    const int64_t last = view.last_x1[at] - x0;
    uint32_t lanes = 0;
    if (first <= 0 && last >= L::kCount) {
        lanes = (uint32_t{1} << L::kCount) - 1;
    } else if (view.half_turn) {
        // Frame lane k goes to the destination's lane count - 1 - k.
        lanes = LaneRange(L::kCount - last, L::kCount - first, L::kCount);
    } else {
        lanes = LaneRange(first, last, L::kCount);
    }
    if (lanes == 0) {
        return;
    }
    if (view.half_turn) {
        L::Store(ByteAt(view.destination, view.destination_offset[at] - x0 * L::kBytes), lanes,
                 L::Reverse(v));
    } else {
        L::Store(ByteAt(view.destination, view.destination_offset[at] + x0 * L::kBytes), lanes, v);
    }
}

// The strip's rows with d_k up to kReach: a window of the last kReach + 1 source
// rows in registers, each row loaded once, each strip row a blend of the window.
template <typename L, int kReach>
VORNU_TARGET_AVX512 void DrawStripRows(const StripPlan& plan, const Strip& strip) {
    const StripRowsView view{plan.rows->source,
                             plan.rows->destination,
                             plan.row_shift.data(),
                             plan.source_offset.data(),
                             plan.first_x1.data(),
                             plan.last_x1.data(),
                             plan.destination_offset.data(),
                             plan.top,
                             plan.rows->turn.width,
                             plan.rows->turn.height,
                             plan.rows->turn.half_turn};
    const int64_t x0 = strip.x0;
    uint32_t lanes_of[kReach + 1];
    for (int d = 0; d <= kReach; ++d) {
        lanes_of[d] = strip.lanes_of[d];
    }
    const int64_t first_row = int64_t{strip.y_first} + strip.base;
    __m256i window[kReach + 1];
    for (int d = 0; d < kReach; ++d) {
        window[d] = LoadRow<L>(view, x0, first_row + d);
    }
    const int32_t y_last = strip.y_last;
    int64_t q = first_row + kReach;
    for (int32_t y = strip.y_first; y <= y_last; ++y, ++q) {
        window[kReach] = LoadRow<L>(view, x0, q);
        __m256i v = window[0];
        for (int d = 1; d <= kReach; ++d) {
            v = L::Blend(lanes_of[d], v, window[d]);
        }
        StoreRow<L>(view, x0, y, v);
        for (int d = 0; d < kReach; ++d) {
            window[d] = window[d + 1];
        }
    }
}

template <typename L, size_t... kReach>
constexpr auto StripDrawers(std::index_sequence<kReach...>) {
    return std::array<void (*)(const StripPlan&, const Strip&), sizeof...(kReach)>{
        &DrawStripRows<L, static_cast<int>(kReach)>...};
}

// One strip of middle-shear columns x0 … x0 + count - 1, for frame rows [top, bottom).
template <typename L>
VORNU_TARGET_AVX512 void DrawStrip(const StripPlan& plan, int64_t x0, int32_t top, int32_t bottom) {
    const ShearTurn& turn = plan.rows->turn;
    Strip strip;
    strip.x0 = x0;
    auto meets = [&](int32_t y) {
        size_t at = static_cast<size_t>(y - plan.top);
        return plan.first_x1[at] < plan.last_x1[at] && plan.first_x1[at] < x0 + L::kCount &&
               plan.last_x1[at] > x0;
    };
    strip.y_first = top;
    while (strip.y_first < bottom && !meets(strip.y_first)) {
        ++strip.y_first;
    }
    if (strip.y_first == bottom) {
        return;
    }
    strip.y_last = bottom - 1;
    while (!meets(strip.y_last)) {
        --strip.y_last;
    }
    int32_t shifts[L::kCount];
    for (int k = 0; k < L::kCount; ++k) {
        shifts[k] = turn.ColumnShift(x0 + k);
    }
    strip.base = *std::min_element(shifts, shifts + L::kCount);
    // Neighbouring columns shift at most one row apart, so the reach is below the
    // lane count.
    const int32_t reach = *std::max_element(shifts, shifts + L::kCount) - strip.base;
    for (int k = 0; k < L::kCount; ++k) {
        strip.lanes_of[shifts[k] - strip.base] |= uint32_t{1} << k;
    }
    static constexpr auto kDrawers = StripDrawers<L>(std::make_index_sequence<L::kCount>());
    kDrawers[static_cast<size_t>(reach)](plan, strip);
}

template <typename L>
VORNU_TARGET_AVX512 void DrawStrips(const ShearTurnRows& rows) {
    const ShearTurn& turn = rows.turn;
    StripPlan plan;
    plan.rows = &rows;
    // The clip rectangle in the sheared frame.
    int32_t left = rows.clip_left;
    int32_t right = rows.clip_right;
    plan.top = rows.clip_top;
    plan.bottom = rows.clip_bottom;
    if (turn.half_turn) {
        left = turn.width - rows.clip_right;
        right = turn.width - rows.clip_left;
        plan.top = turn.height - rows.clip_bottom;
        plan.bottom = turn.height - rows.clip_top;
    }
    if (plan.top >= plan.bottom || left >= right) {
        return;
    }
    plan.first_x1.resize(static_cast<size_t>(plan.bottom - plan.top));
    plan.last_x1.resize(plan.first_x1.size());
    plan.destination_offset.resize(plan.first_x1.size());
    const int64_t pitch = static_cast<int64_t>(rows.destination_pitch);
    for (int32_t y = plan.top; y < plan.bottom; ++y) {
        int32_t first = 0;
        int32_t last = 0;
        turn.InsideColumns(y, left, right, first, last);
        int32_t shift = turn.RowShift(y);
        size_t at = static_cast<size_t>(y - plan.top);
        plan.first_x1[at] = first + shift;
        plan.last_x1[at] = last + shift;
        // Middle column x1 lies at frame column x1 - shift; after a half turn the
        // strip is stored reversed from the destination column of its last lane.
        plan.destination_offset[at] =
            turn.half_turn
                ? rows.destination_origin + (int64_t{turn.height} - 1 - y) * pitch +
                      (int64_t{turn.width} - L::kCount + shift) * L::kBytes
                : rows.destination_origin + int64_t{y} * pitch - int64_t{shift} * L::kBytes;
    }
    plan.row_shift.resize(static_cast<size_t>(turn.height));
    plan.source_offset.resize(plan.row_shift.size());
    for (int32_t r = 0; r < turn.height; ++r) {
        int32_t shift = turn.RowShift(r);
        plan.row_shift[static_cast<size_t>(r)] = shift;
        plan.source_offset[static_cast<size_t>(r)] =
            int64_t{r} * static_cast<int64_t>(rows.source_pitch) + int64_t{shift} * L::kBytes;
    }
    for (int32_t band_top = plan.top; band_top < plan.bottom; band_top += kBandRows) {
        const int32_t band_bottom = std::min(plan.bottom, band_top + kBandRows);
        int64_t strips_from = INT64_MAX;
        int64_t strips_to = INT64_MIN;
        for (int32_t y = band_top; y < band_bottom; ++y) {
            size_t at = static_cast<size_t>(y - plan.top);
            if (plan.first_x1[at] < plan.last_x1[at]) {
                strips_from = std::min<int64_t>(strips_from, plan.first_x1[at]);
                strips_to = std::max<int64_t>(strips_to, plan.last_x1[at]);
            }
        }
        for (int64_t x0 = strips_from; x0 < strips_to; x0 += L::kCount) {
            DrawStrip<L>(plan, x0, band_top, band_bottom);
        }
    }
}

}  // namespace

VORNU_TARGET_AVX512 void DrawShearTurn16(const ShearTurnRows& rows) {
    DrawStrips<Lanes16>(rows);
}

VORNU_TARGET_AVX512 void DrawShearTurn32(const ShearTurnRows& rows) {
    DrawStrips<Lanes32>(rows);
}

#else

// Never called: DetectSimdLevel reports no AVX-512 on such targets.
void DrawShearTurn16(const ShearTurnRows&) {}
void DrawShearTurn32(const ShearTurnRows&) {}

#endif

}  // namespace vornu::avx512
