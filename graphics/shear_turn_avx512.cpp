// Built for every target; the kernels exist only where GCC or Clang can compile
// AVX-512 for x86, and are only called after the processor has been checked.
//
// The turn goes through the sheared frame in vertical strips, one vector wide, of
// the middle shear's columns (x1). Down a strip, the first row shear is a load of
// each source row at its own offset and the last one a store of each strip row at
// its own offset. Across a strip the column shear moves lane k down by base + d_k
// rows, with d_k from 0 to a small reach (about the strip's width times the shear's
// slope): a barrel shifter in registers, one blend per bit of d_k. Masked loads and
// stores keep every access inside the buffers, and only lanes whose source pixel
// lies inside the source and whose destination lies inside the clip are stored.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/shear_turn.h"

#include "graphics/avx512_target.h"

namespace vornu::avx512 {

#ifdef VORNU_AVX512_KERNELS

namespace {

// The vector widths and pixel sizes the strips come in: 256 or 512 bits of 4- or
// 2-byte pixels. Masks hold one bit per lane.
struct Ymm32 {
    using Vector = __m256i;
    static constexpr int kCount = 8;
    static constexpr int kBytes = 4;
    VORNU_TARGET_AVX512 static Vector Zero() { return _mm256_setzero_si256(); }
    VORNU_TARGET_AVX512 static Vector Load(const void* p) {
        return _mm256_loadu_si256(static_cast<const __m256i*>(p));
    }
    VORNU_TARGET_AVX512 static Vector Load(uint32_t mask, const void* p) {
        return _mm256_maskz_loadu_epi32(static_cast<__mmask8>(mask), p);
    }
    VORNU_TARGET_AVX512 static void Store(void* p, Vector v) {
        _mm256_storeu_si256(static_cast<__m256i*>(p), v);
    }
    VORNU_TARGET_AVX512 static void Store(void* p, uint32_t mask, Vector v) {
        _mm256_mask_storeu_epi32(p, static_cast<__mmask8>(mask), v);
    }
    // `a` where mask is clear, `b` where it is set.
    VORNU_TARGET_AVX512 static Vector Blend(uint32_t mask, Vector a, Vector b) {
        return _mm256_mask_blend_epi32(static_cast<__mmask8>(mask), a, b);
    }
    VORNU_TARGET_AVX512 static Vector Reverse(Vector v) {
        return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    }
};

struct Ymm16 {
    using Vector = __m256i;
    static constexpr int kCount = 16;
    static constexpr int kBytes = 2;
    VORNU_TARGET_AVX512 static Vector Zero() { return _mm256_setzero_si256(); }
    VORNU_TARGET_AVX512 static Vector Load(const void* p) {
        return _mm256_loadu_si256(static_cast<const __m256i*>(p));
    }
    VORNU_TARGET_AVX512 static Vector Load(uint32_t mask, const void* p) {
        return _mm256_maskz_loadu_epi16(static_cast<__mmask16>(mask), p);
    }
    VORNU_TARGET_AVX512 static void Store(void* p, Vector v) {
        _mm256_storeu_si256(static_cast<__m256i*>(p), v);
    }
    VORNU_TARGET_AVX512 static void Store(void* p, uint32_t mask, Vector v) {
        _mm256_mask_storeu_epi16(p, static_cast<__mmask16>(mask), v);
    }
    VORNU_TARGET_AVX512 static Vector Blend(uint32_t mask, Vector a, Vector b) {
        return _mm256_mask_blend_epi16(static_cast<__mmask16>(mask), a, b);
    }
    VORNU_TARGET_AVX512 static Vector Reverse(Vector v) {
        return _mm256_maskz_permutexvar_epi16(
            0xFFFF, _mm256_setr_epi16(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0), v);
    }
};

struct Zmm32 {
    using Vector = __m512i;
    static constexpr int kCount = 16;
    static constexpr int kBytes = 4;
    VORNU_TARGET_AVX512 static Vector Zero() { return _mm512_setzero_si512(); }
    VORNU_TARGET_AVX512 static Vector Load(const void* p) { return _mm512_loadu_si512(p); }
    VORNU_TARGET_AVX512 static Vector Load(uint32_t mask, const void* p) {
        return _mm512_maskz_loadu_epi32(static_cast<__mmask16>(mask), p);
    }
    VORNU_TARGET_AVX512 static void Store(void* p, Vector v) { _mm512_storeu_si512(p, v); }
    VORNU_TARGET_AVX512 static void Store(void* p, uint32_t mask, Vector v) {
        _mm512_mask_storeu_epi32(p, static_cast<__mmask16>(mask), v);
    }
    VORNU_TARGET_AVX512 static Vector Blend(uint32_t mask, Vector a, Vector b) {
        return _mm512_mask_blend_epi32(static_cast<__mmask16>(mask), a, b);
    }
    VORNU_TARGET_AVX512 static Vector Reverse(Vector v) {
        return _mm512_maskz_permutexvar_epi32(
            0xFFFF, _mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0), v);
    }
};

struct Zmm16 {
    using Vector = __m512i;
    static constexpr int kCount = 32;
    static constexpr int kBytes = 2;
    VORNU_TARGET_AVX512 static Vector Zero() { return _mm512_setzero_si512(); }
    VORNU_TARGET_AVX512 static Vector Load(const void* p) { return _mm512_loadu_si512(p); }
    VORNU_TARGET_AVX512 static Vector Load(uint32_t mask, const void* p) {
        return _mm512_maskz_loadu_epi16(static_cast<__mmask32>(mask), p);
    }
    VORNU_TARGET_AVX512 static void Store(void* p, Vector v) { _mm512_storeu_si512(p, v); }
    VORNU_TARGET_AVX512 static void Store(void* p, uint32_t mask, Vector v) {
        _mm512_mask_storeu_epi16(p, static_cast<__mmask32>(mask), v);
    }
    VORNU_TARGET_AVX512 static Vector Blend(uint32_t mask, Vector a, Vector b) {
        return _mm512_mask_blend_epi16(static_cast<__mmask32>(mask), a, b);
    }
    VORNU_TARGET_AVX512 static Vector Reverse(Vector v) {
        return _mm512_maskz_permutexvar_epi16(
            0xFFFFFFFF,
            _mm512_set_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                             20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31),
            v);
    }
};

// The most lanes a strip has, and the most barrel stages a wide strip may take
// before its rings no longer fit the registers.
constexpr int kMostLanes = 32;
constexpr int kMostWideStages = 4;

// A mask of every one of `count` lanes.
constexpr uint32_t AllLanes(int count) {
    return static_cast<uint32_t>((uint64_t{1} << count) - 1);
}

// The lanes [first, last) of a vector of `count` lanes.
uint32_t LaneRange(int64_t first, int64_t last, int count) {
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, count);
    if (first >= last) {
        return 0;
    }
    return AllLanes(static_cast<int>(last)) & ~AllLanes(static_cast<int>(first));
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

// What the strips share. Frame rows and source rows both run from 0 to height - 1,
// and the row shear is the same function of either.
struct StripPlan {
    const uint8_t* source = nullptr;
    uint8_t* destination = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool half_turn = false;
    int32_t left = 0;  // the frame columns and rows drawn
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    std::vector<int32_t> row_shift;
    bool shift_grows = true;  // whether row_shift never decreases (else never increases)
    // The shift moves by at most one a row, so it takes every value between its
    // ends, and the first row with a value is the first to reach it (to be at least
    // it when the shift grows, at most it when it shrinks). By value - least_shift.
    int32_t least_shift = 0;
    int32_t most_shift = 0;
    std::vector<int32_t> first_row_reaching;

    int64_t FirstRowReaching(int64_t value) const {
        const int64_t rows = static_cast<int64_t>(row_shift.size());
        if (shift_grows) {
            return value <= least_shift ? 0
                   : value > most_shift
                       ? rows
                       : first_row_reaching[static_cast<size_t>(value - least_shift)];
        }
        return value >= most_shift   ? 0
               : value < least_shift ? rows
                                     : first_row_reaching[static_cast<size_t>(value - least_shift)];
    }
    std::vector<int64_t> source_offset;       // by source row: of its middle column 0
    std::vector<int64_t> destination_offset;  // by frame row: of its middle column 0
};

// What a strip of middle-shear columns x0 … x0 + count - 1 is made of.
struct StripColumns {
    int64_t x0 = 0;
    int32_t base = 0;
    int32_t reach = 0;
    uint32_t lanes_of[kMostLanes + 1] = {};  // by d: the lanes k with d_k = d
    uint32_t bit_lanes[6] = {};              // by b: the lanes k whose d_k has bit b
    // By d: the lanes k with d_k below d, and those with d_k at least d.
    uint32_t lanes_below[kMostLanes + 2] = {};
    uint32_t lanes_from[kMostLanes + 2] = {};
    int64_t whole_from = 0;  // the source rows that have every lane's pixel
    int64_t whole_to = 0;
    int64_t clip_from = 0;  // the frame rows whose strip row lies inside the clip
    int64_t clip_to = 0;
    int64_t meet_from = 0;  // the source rows that have a pixel for some lane
    int64_t meet_to = 0;
    int64_t near_from = 0;  // the frame rows whose strip row meets the clip
    int64_t near_to = 0;
};

// One strip's columns drawn for frame rows [y_first, y_last].
struct Strip {
    const StripColumns* columns = nullptr;
    int32_t y_first = 0;
    int32_t y_last = 0;
    // The rows [fast_from, fast_to) whose window rows are each whole or outside the
    // source: the barrel draws them.
    int64_t fast_from = 0;
    int64_t fast_to = 0;
    // Within the fast rows, those that store every lane: their window rows all lie
    // in the source and the strip row lies wholly inside the clip. The others store
    // the lanes whose row lies in the source and whose column inside the clip.
    int64_t pure_from = 0;
    int64_t pure_to = 0;
};

// The lanes of a mask in the opposite order.
uint32_t ReverseLanes(uint32_t mask, int count) {
    mask = ((mask & 0x55555555u) << 1) | ((mask >> 1) & 0x55555555u);
    mask = ((mask & 0x33333333u) << 2) | ((mask >> 2) & 0x33333333u);
    mask = ((mask & 0x0F0F0F0Fu) << 4) | ((mask >> 4) & 0x0F0F0F0Fu);
    mask = ((mask & 0x00FF00FFu) << 8) | ((mask >> 8) & 0x00FF00FFu);
    mask = (mask << 16) | (mask >> 16);
    return mask >> (32 - count);
}

// The lag of the barrel shifter of `stages` stages: the rows it looks ahead.
constexpr int64_t BarrelLag(int stages) {
    return (int64_t{1} << stages) - 1;
}

// Strip rows [from, to) whose source rows, from row + base to row + base + reach,
// are each whole or outside the source; rows that reach outside it or the clip store
// only the lanes inside both, the others store whole vectors. Lane k is moved
// down d_k rows as a barrel shifter, one stage per bit of d_k: stage s takes the
// lanes with bit s from its input 2^s rows further on. Each stage keeps its last
// 2^s inputs in registers, as a ring whose slots are fixed by unrolling over a whole
// turn of the longest ring.
template <typename L, int kStages, bool kHalfTurn>
VORNU_TARGET_AVX512 void DrawBarrelRows(const StripPlan& plan, const Strip& strip, int64_t from,
                                        int64_t to) {
    const uint8_t* const source = plan.source;
    uint8_t* const destination = plan.destination;
    const int64_t* const source_offset = plan.source_offset.data();
    const int64_t* const destination_offset = plan.destination_offset.data();
    const int32_t* const row_shift = plan.row_shift.data();
    const int64_t width = plan.width;
    const int64_t height = plan.height;
    const StripColumns& columns = *strip.columns;
    const int64_t whole_from = columns.whole_from;
    const int64_t whole_to = columns.whole_to;
    const int64_t pure_from = strip.pure_from;
    const int64_t pure_to = strip.pure_to;
    const int64_t left = plan.left;
    const int64_t right = plan.right;
    const int64_t reach = columns.reach;
    const int64_t base = columns.base;
    const int64_t x0 = columns.x0;
    constexpr uint32_t kWhole = AllLanes(L::kCount);
    constexpr int64_t kLag = BarrelLag(kStages);
    constexpr int kTurn = kStages > 0 ? 1 << (kStages - 1) : 1;
    uint32_t bit_lanes[kStages > 0 ? kStages : 1] = {};
    for (int b = 0; b < kStages; ++b) {
        bit_lanes[b] = columns.bit_lanes[b];
    }
    // Ring b holds 2^b entries from offset 2^b - 1. What they hold before the strip's
    // first rows only reaches strip rows before `from`, which are not stored.
    typename L::Vector rings[kStages > 0 ? (1 << kStages) - 1 : 1];
    for (typename L::Vector& ring : rings) {
        ring = L::Zero();
    }
    // Iteration i loads source row first + i and finishes strip row from + i - lag.
    const int64_t first = from + base;
    const int64_t count = (to - from) + kLag;
    auto step = [&]<int kSlot>(int64_t i) VORNU_INLINE_AVX512 {
        const int64_t q = first + i;
        typename L::Vector v;
        if (q >= whole_from && q < whole_to) [[likely]] {
            v = L::Load(ByteAt(source, source_offset[q] + x0 * L::kBytes));
        } else {
            // Outside the source, whose lanes the store leaves out, or past the rows
            // the strip rows take from: read safely.
            v = L::Zero();
            if (q >= 0 && q < height) {
                const int64_t column = x0 + row_shift[q];
                const uint32_t lanes = LaneRange(-column, width - column, L::kCount);
                if (lanes != 0) {
                    v = L::Load(lanes, ByteAt(source, source_offset[q] + x0 * L::kBytes));
                }
            }
        }
        [&]<int... kBit>(std::integer_sequence<int, kBit...>) VORNU_INLINE_AVX512 {
            (
                [&]() VORNU_INLINE_AVX512 {
                    typename L::Vector& slot =
                        rings[((1 << kBit) - 1) + (kSlot & ((1 << kBit) - 1))];
                    typename L::Vector earlier = slot;  // this stage's input of 2^b iterations ago
                    slot = v;
                    v = L::Blend(bit_lanes[kBit], earlier, v);
                }(),
                ...);
        }
        (std::make_integer_sequence<int, kStages>());
        const int64_t y = from + i - kLag;
        const int64_t offset = destination_offset[std::max(y, from)];
        void* at = kHalfTurn ? ByteAt(destination, offset - x0 * L::kBytes)
                             : ByteAt(destination, offset + x0 * L::kBytes);
        if (y < pure_from || y >= pure_to) [[unlikely]] {
            if (y < from) {
                return;
            }
            // Lane k takes source row y + base + d_k and lies at frame column x + k.
            const int64_t p = y + base;
            uint32_t lanes = columns.lanes_from[std::clamp<int64_t>(-p, 0, reach + 1)] &
                             columns.lanes_below[std::clamp<int64_t>(height - p, 0, reach + 1)];
            const int64_t x = x0 - row_shift[y];
            lanes &= LaneRange(left - x, right - x, L::kCount);
            if (lanes != kWhole) {
                if (lanes != 0) {
                    L::Store(at, kHalfTurn ? ReverseLanes(lanes, L::kCount) : lanes,
                             kHalfTurn ? L::Reverse(v) : v);
                }
                return;
            }
        }
        L::Store(at, kHalfTurn ? L::Reverse(v) : v);
    };
    auto turn = [&]<int... kSlot>(int64_t i, std::integer_sequence<int, kSlot...>)
        VORNU_INLINE_AVX512 {
        (step.template operator()<kSlot>(i + kSlot), ...);
    };
    auto guarded_turn = [&]<int... kSlot>(int64_t i, std::integer_sequence<int, kSlot...>)
        VORNU_INLINE_AVX512 {
        ((i + kSlot < count ? step.template operator()<kSlot>(i + kSlot) : void()), ...);
    };
    int64_t i = 0;
    for (; i + kTurn <= count; i += kTurn) {
        turn(i, std::make_integer_sequence<int, kTurn>());
    }
    guarded_turn(i, std::make_integer_sequence<int, kTurn>());
}

// The strip's rows with d_k up to kReach. Where masks are needed, a window of the
// last kReach + 1 source rows in registers, each row loaded once (shifted by the
// first row shear), each strip row a blend of the window, stored shifted by the last
// row shear. A lane has a pixel where the window row it takes from has one; while
// every row in the window is whole, so is the strip row. The rows that need no masks
// go through the barrel shifter.
template <typename L, int kReach>
VORNU_TARGET_AVX512 void DrawStripRows(const StripPlan& plan, const Strip& strip) {
    // Plain locals, which the stores cannot alias, so they stay in registers.
    const uint8_t* const source = plan.source;
    uint8_t* const destination = plan.destination;
    const int32_t* const row_shift = plan.row_shift.data();
    const int64_t* const source_offset = plan.source_offset.data();
    const int64_t* const destination_offset = plan.destination_offset.data();
    const int64_t width = plan.width;
    const int64_t height = plan.height;
    const int64_t left = plan.left;
    const int64_t right = plan.right;
    const bool half_turn = plan.half_turn;
    const int64_t x0 = strip.columns->x0;
    const int64_t base = strip.columns->base;
    constexpr uint32_t kWhole = AllLanes(L::kCount);
    uint32_t lanes_of[kReach + 1];
    for (int d = 0; d <= kReach; ++d) {
        lanes_of[d] = strip.columns->lanes_of[d];
    }
    typename L::Vector window[kReach + 1];
    uint32_t has_pixel[kReach + 1];
    int broken_rows = 0;  // rows in the window that are not whole
    int64_t q = 0;
    auto load = [&](int d) VORNU_INLINE_AVX512 {
        uint32_t lanes = 0;
        if (q >= 0 && q < height) {
            int64_t column = x0 + row_shift[q];
            const void* at = ByteAt(source, source_offset[q] + x0 * L::kBytes);
            if (column >= 0 && column + L::kCount <= width) {
                lanes = kWhole;
                window[d] = L::Load(at);
            } else {
                lanes = LaneRange(-column, width - column, L::kCount);
                window[d] = lanes != 0 ? L::Load(lanes, at) : L::Zero();
            }
        } else {
            window[d] = L::Zero();
        }
        has_pixel[d] = lanes;
        broken_rows += lanes != kWhole;
        ++q;
    };
    // The window for strip row y, but for its last row.
    auto fill = [&](int64_t y) VORNU_INLINE_AVX512 {
        broken_rows = 0;
        q = y + base;
        for (int d = 0; d < kReach; ++d) {
            load(d);
        }
    };
    auto step = [&](int64_t y) VORNU_INLINE_AVX512 {
        load(kReach);
        typename L::Vector v = window[0];
        for (int d = 1; d <= kReach; ++d) {
            v = L::Blend(lanes_of[d], v, window[d]);
        }
        uint32_t lanes = kWhole;
        if (broken_rows != 0) {
            lanes = 0;
            for (int d = 0; d <= kReach; ++d) {
                lanes |= lanes_of[d] & has_pixel[d];
            }
        }
        // Lane k lies at frame column x + k.
        const int64_t x = x0 - row_shift[y];
        if (x < left || x + L::kCount > right) {
            lanes &= LaneRange(left - x, right - x, L::kCount);
        }
        if (lanes != 0) {
            if (half_turn) {
                L::Store(ByteAt(destination, destination_offset[y] - x0 * L::kBytes),
                         ReverseLanes(lanes, L::kCount), L::Reverse(v));
            } else {
                L::Store(ByteAt(destination, destination_offset[y] + x0 * L::kBytes), lanes, v);
            }
        }
        broken_rows -= has_pixel[0] != kWhole;
        for (int d = 0; d < kReach; ++d) {
            window[d] = window[d + 1];
            has_pixel[d] = has_pixel[d + 1];
        }
    };
    int64_t y = strip.y_first;
    if (y < strip.fast_from) {
        fill(y);
        for (; y < strip.fast_from; ++y) {
            step(y);
        }
    }
    if (y < strip.fast_to) {
        constexpr int kStages = std::bit_width(static_cast<unsigned>(kReach));
        if (half_turn) {
            DrawBarrelRows<L, kStages, true>(plan, strip, y, strip.fast_to);
        } else {
            DrawBarrelRows<L, kStages, false>(plan, strip, y, strip.fast_to);
        }
        y = strip.fast_to;
    }
    if (y <= strip.y_last) {
        fill(y);
        for (; y <= strip.y_last; ++y) {
            step(y);
        }
    }
}

template <typename L, size_t... kReach>
constexpr auto StripDrawers(std::index_sequence<kReach...>) {
    return std::array<void (*)(const StripPlan&, const Strip&), sizeof...(kReach)>{
        &DrawStripRows<L, static_cast<int>(kReach)>...};
}

// The rows [from, to) whose row shift lies in [low, high]: one run, as the shift is
// monotonic.
void RowsShiftedWithin(const StripPlan& plan, int64_t low, int64_t high, int64_t& from,
                       int64_t& to) {
    if (low > high) {
        from = to = 0;
    } else if (plan.shift_grows) {
        from = plan.FirstRowReaching(low);
        to = plan.FirstRowReaching(high + 1);
    } else {
        from = plan.FirstRowReaching(high);
        to = plan.FirstRowReaching(low - 1);
    }
}

template <typename L>
StripColumns ColumnsOf(const ShearTurn& turn, const StripPlan& plan, int64_t x0) {
    StripColumns columns;
    columns.x0 = x0;
    int32_t shifts[L::kCount];
    for (int k = 0; k < L::kCount; ++k) {
        shifts[k] = turn.ColumnShift(x0 + k);
    }
    columns.base = *std::min_element(shifts, shifts + L::kCount);
    // Neighbouring columns shift at most one row apart, so the reach is below the
    // lane count.
    columns.reach = *std::max_element(shifts, shifts + L::kCount) - columns.base;
    for (int k = 0; k < L::kCount; ++k) {
        const int32_t d = shifts[k] - columns.base;
        columns.lanes_of[d] |= uint32_t{1} << k;
        for (int b = 0; b < 6; ++b) {
            if ((d >> b) & 1) {
                columns.bit_lanes[b] |= uint32_t{1} << k;
            }
        }
    }
    for (int32_t d = 0; d <= columns.reach; ++d) {
        columns.lanes_below[d + 1] = columns.lanes_below[d] | columns.lanes_of[d];
        const int32_t e = columns.reach - d;
        columns.lanes_from[e] = columns.lanes_from[e + 1] | columns.lanes_of[e];
    }
    RowsShiftedWithin(plan, -x0, plan.width - L::kCount - x0, columns.whole_from, columns.whole_to);
    RowsShiftedWithin(plan, x0 - (plan.right - L::kCount), x0 - plan.left, columns.clip_from,
                      columns.clip_to);
    RowsShiftedWithin(plan, -x0 - L::kCount + 1, plan.width - 1 - x0, columns.meet_from,
                      columns.meet_to);
    RowsShiftedWithin(plan, x0 - plan.right + 1, x0 - plan.left + L::kCount - 1, columns.near_from,
                      columns.near_to);
    return columns;
}

// How far to move the strips' grid left so that their column shears need the
// fewest barrel stages: a strip whose shears span 2^n rows takes a stage more than
// one whose shears span 2^n - 1, and moving the grid by a column can turn the one
// into the other for every strip at once.
constexpr int64_t kGridSamples = 8;

struct StripGrid {
    int64_t offset = 0;
    int most_stages = 0;  // of any strip
};

template <typename L>
StripGrid StripGridFor(const ShearTurn& turn, int64_t from, int64_t to) {
    StripGrid best;
    int64_t best_stages = INT64_MAX;
    for (int64_t offset = 0; offset < L::kCount; ++offset) {
        int64_t stages = 0;
        int most = 0;
        // A sample of the strips tells: their spans repeat along the row.
        const int64_t strips = (to - (from - offset) + L::kCount - 1) / L::kCount;
        const int64_t every = std::max<int64_t>(1, strips / kGridSamples);
        for (int64_t x0 = from - offset; x0 < to; x0 += every * L::kCount) {
            // The column shear is monotonic: its extremes lie at the strip's ends.
            int32_t first = turn.ColumnShift(x0);
            int32_t last = turn.ColumnShift(x0 + L::kCount - 1);
            int strip_stages = std::bit_width(static_cast<uint32_t>(std::abs(last - first)));
            stages += strip_stages;
            most = std::max(most, strip_stages);
        }
        if (stages < best_stages) {
            best_stages = stages;
            best = StripGrid{offset, most};
        }
    }
    return best;
}

// One strip for frame rows [top, bottom).
template <typename L>
VORNU_TARGET_AVX512 void DrawStrip(const StripPlan& plan, const StripColumns& columns, int32_t top,
                                   int32_t bottom) {
    Strip strip;
    strip.columns = &columns;
    const int64_t base = columns.base;
    // Only rows that meet the clip and take something from the source rows the
    // strip meets.
    strip.y_first = static_cast<int32_t>(
        std::max<int64_t>({top, columns.near_from, columns.meet_from - base - columns.reach}));
    strip.y_last = static_cast<int32_t>(
        std::min<int64_t>({bottom, columns.near_to, columns.meet_to - base}) - 1);
    if (strip.y_first > strip.y_last) {
        return;
    }
    // The fast rows: every window row whole or outside the source. The whole rows
    // are one run inside the source.
    const int64_t reach = columns.reach;
    const bool some_whole = columns.whole_from < columns.whole_to;
    const int64_t fast_p_from = columns.whole_from > 0 ? columns.whole_from : INT32_MIN;
    const int64_t fast_p_to = columns.whole_to < plan.height ? columns.whole_to - reach : INT32_MAX;
    strip.fast_from = some_whole ? std::max(fast_p_from - base, int64_t{strip.y_first})
                                 : int64_t{strip.y_last} + 1;
    strip.fast_to = some_whole ? std::min(fast_p_to - base, int64_t{strip.y_last} + 1)
                               : int64_t{strip.y_last} + 1;
    strip.pure_from = std::max({-base, columns.clip_from, strip.fast_from});
    strip.pure_to = std::min({int64_t{plan.height} - base - reach, columns.clip_to, strip.fast_to});

    if (strip.fast_from >= strip.fast_to) {
        strip.fast_from = strip.fast_to = int64_t{strip.y_last} + 1;
    }
    static constexpr auto kDrawers = StripDrawers<L>(std::make_index_sequence<L::kCount>());
    kDrawers[static_cast<size_t>(columns.reach)](plan, strip);
}

// Draws the turn in strips of L, unless some strip would need more than
// `most_stages` barrel stages: then it returns false and draws nothing.
template <typename L>
VORNU_TARGET_AVX512 bool DrawStrips(const ShearTurnRows& rows, int most_stages) {
    const ShearTurn& turn = rows.turn;
    StripPlan plan;
    plan.source = rows.source;
    plan.destination = rows.destination;
    plan.width = turn.width;
    plan.height = turn.height;
    plan.half_turn = turn.half_turn;
    // The clip rectangle in the sheared frame.
    plan.left = rows.clip_left;
    plan.right = rows.clip_right;
    plan.top = rows.clip_top;
    plan.bottom = rows.clip_bottom;
    if (turn.half_turn) {
        plan.left = turn.width - rows.clip_right;
        plan.right = turn.width - rows.clip_left;
        plan.top = turn.height - rows.clip_bottom;
        plan.bottom = turn.height - rows.clip_top;
    }
    if (plan.top >= plan.bottom || plan.left >= plan.right) {
        return true;
    }
    const int64_t pitch = static_cast<int64_t>(rows.destination_pitch);
    plan.row_shift.resize(static_cast<size_t>(turn.height));
    plan.shift_grows = turn.row_slope >= 0;
    plan.source_offset.resize(plan.row_shift.size());
    plan.destination_offset.resize(plan.row_shift.size());
    for (int32_t r = 0; r < turn.height; ++r) {
        const int64_t shift = turn.RowShift(r);
        plan.row_shift[static_cast<size_t>(r)] = static_cast<int32_t>(shift);
        plan.source_offset[static_cast<size_t>(r)] =
            r * static_cast<int64_t>(rows.source_pitch) + shift * L::kBytes;
        // Middle column x1 lies at frame column x1 - shift; after a half turn the
        // strip is stored reversed, from the destination column of its last lane.
        plan.destination_offset[static_cast<size_t>(r)] =
            turn.half_turn ? rows.destination_origin + (int64_t{turn.height} - 1 - r) * pitch +
                                 (int64_t{turn.width} - L::kCount + shift) * L::kBytes
                           : rows.destination_origin + r * pitch - shift * L::kBytes;
    }
    plan.least_shift = std::min(plan.row_shift.front(), plan.row_shift.back());
    plan.most_shift = std::max(plan.row_shift.front(), plan.row_shift.back());
    plan.first_row_reaching.assign(static_cast<size_t>(plan.most_shift - plan.least_shift) + 1,
                                   turn.height);
    for (int32_t r = turn.height - 1; r >= 0; --r) {
        // From the last row up, so that the first row of each shift is kept.
        const int32_t shift = plan.row_shift[static_cast<size_t>(r)];
        plan.first_row_reaching[static_cast<size_t>(shift - plan.least_shift)] = r;
    }
    // The row shear is monotonic, so its extremes over the rows drawn lie at their
    // ends.
    const int32_t shift_top = plan.row_shift[static_cast<size_t>(plan.top)];
    const int32_t shift_bottom = plan.row_shift[static_cast<size_t>(plan.bottom - 1)];
    const int32_t least = std::min(shift_top, shift_bottom);
    const int32_t most = std::max(shift_top, shift_bottom);
    const StripGrid grid =
        StripGridFor<L>(turn, int64_t{plan.left} + least, int64_t{plan.right} + most);
    if (grid.most_stages > most_stages) {
        return false;
    }
    const int64_t strips_from = int64_t{plan.left} + least - grid.offset;
    const int64_t strips_to = int64_t{plan.right} + most;
    // Whole strips, one after the other: the rows a strip reads and writes stay in
    // the cache for its neighbour, which reads and writes the rest of their lines.
    for (int64_t x0 = strips_from; x0 < strips_to; x0 += L::kCount) {
        const StripColumns columns = ColumnsOf<L>(turn, plan, x0);
        DrawStrip<L>(plan, columns, plan.top, plan.bottom);
    }
    return true;
}

}  // namespace

// Wide strips take half the steps, as long as their rings stay in registers;
// steep turns shift further across a strip and take the narrow ones.
VORNU_TARGET_AVX512 void DrawShearTurn16(const ShearTurnRows& rows) {
    if (!DrawStrips<Zmm16>(rows, kMostWideStages)) {
        DrawStrips<Ymm16>(rows, INT32_MAX);
    }
}

VORNU_TARGET_AVX512 void DrawShearTurn32(const ShearTurnRows& rows) {
    if (!DrawStrips<Zmm32>(rows, kMostWideStages)) {
        DrawStrips<Ymm32>(rows, INT32_MAX);
    }
}

#else

// Never called: DetectSimdLevel reports no AVX-512 on such targets.
void DrawShearTurn16(const ShearTurnRows&) {}
void DrawShearTurn32(const ShearTurnRows&) {}

#endif

}  // namespace vornu::avx512
