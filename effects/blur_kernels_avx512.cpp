// Built for every target; the kernels exist only where GCC or Clang can compile
// AVX-512 for x86, and are only called after the processor has been checked.
//
// The split rows are those of effects/blur_rows.h. A row is drawn while the source
// row below it is split, with sums of neighbouring pairs that serve two vectors, and
// every store but the row ends is aligned.
#include <array>
#include <cstddef>

#include "effects/blur_kernels.h"
#include "effects/blur_rows.h"
#include "graphics/avx512_target.h"

namespace vornu::avx512 {

#ifdef VORNU_AVX512_KERNELS

namespace {

constexpr size_t kVectorBytes = 64;

const uint8_t* SourceRow(const PixelBlock& block, int32_t row) {
    return block.source + static_cast<size_t>(row) * block.source_pitch;
}

uint8_t* DestinationRow(const PixelBlock& block, int32_t row) {
    return block.destination + static_cast<size_t>(row) * block.destination_pitch;
}

VORNU_TARGET_AVX512 inline __m512i Load(const void* p) {
    return _mm512_loadu_si512(p);
}

VORNU_TARGET_AVX512 inline void Store(void* p, __m512i value) {
    _mm512_storeu_si512(p, value);
}

// The lane numbers kFirst, kFirst + 1, … of a vector of `Lane`s.
template <typename Lane, int kFirst>
struct LaneIndices {
    static constexpr size_t kCount = kVectorBytes / sizeof(Lane);
    alignas(64) static constexpr std::array<Lane, kCount> kLanes = [] {
        std::array<Lane, kCount> lanes{};
        for (size_t j = 0; j < kCount; ++j) {
            lanes[j] = static_cast<Lane>(kFirst + j);
        }
        return lanes;
    }();
};

// Lane j of the result is lane `kFirst + j` of the lanes of `low` then `high`.
template <int kFirst>
VORNU_TARGET_AVX512 inline __m512i Lanes16From(__m512i low, __m512i high) {
    return _mm512_permutex2var_epi16(
        low, _mm512_load_si512(LaneIndices<uint16_t, kFirst>::kLanes.data()), high);
}

template <int kFirst>
VORNU_TARGET_AVX512 inline __m512i Lanes32From(__m512i low, __m512i high) {
    return _mm512_permutex2var_epi32(
        low, _mm512_load_si512(LaneIndices<uint32_t, kFirst>::kLanes.data()), high);
}

// The 5-6-5 planes of effects/blur_rows.h.
struct Kernel565 {
    using Lane = uint16_t;
    static constexpr int kPlanes = 2;
    static constexpr int kBytes = 2;
    static constexpr int32_t kPixels = 32;

    struct Lanes {
        __m512i outer;
        __m512i middle;
    };

    VORNU_TARGET_AVX512 static __m512i Key(uint32_t key_pixel) {
        return _mm512_set1_epi16(static_cast<int16_t>(key_pixel));
    }

    VORNU_TARGET_AVX512 static Lanes Split(const uint8_t* s, __m512i key) {
        __m512i pixels = Load(s);
        __m512i outer = _mm512_or_si512(
            _mm512_and_si512(pixels, _mm512_set1_epi16(0x001F)),
            _mm512_and_si512(_mm512_srli_epi16(pixels, 3), _mm512_set1_epi16(0x1F00)));
        __m512i middle = _mm512_mask_blend_epi16(
            _mm512_cmpeq_epi16_mask(pixels, key),
            _mm512_and_si512(pixels, _mm512_set1_epi16(blur::kMiddle565)), _mm512_set1_epi16(-1));
        return {outer, middle};
    }

    VORNU_TARGET_AVX512 static Lanes LoadLanes(const Lane* row, size_t plane_lanes) {
        return {Load(row), Load(row + plane_lanes)};
    }

    VORNU_TARGET_AVX512 static void StoreLanes(Lane* row, size_t plane_lanes, const Lanes& lanes) {
        Store(row, lanes.outer);
        Store(row + plane_lanes, lanes.middle);
    }

    VORNU_TARGET_AVX512 static Lanes Add(const Lanes& a, const Lanes& b) {
        return {_mm512_add_epi16(a.outer, b.outer), _mm512_adds_epu16(a.middle, b.middle)};
    }

    using Sum = Lanes;

    VORNU_TARGET_AVX512 static Sum Pair(const Lanes& a, const Lanes& b) { return Add(a, b); }

    VORNU_TARGET_AVX512 static Sum AddSums(const Sum& a, const Sum& b) { return Add(a, b); }

    // Each lane's sum moved one pixel right, the first one from `previous`.
    VORNU_TARGET_AVX512 static Sum LeftSums(const Sum& previous, const Sum& current) {
        return {Lanes16From<31>(previous.outer, current.outer),
                Lanes16From<31>(previous.middle, current.middle)};
    }

    // 2 P + its four neighbours inside the block.
    VORNU_TARGET_AVX512 static Sum Cross(const Lanes& p, const Lanes& up, const Lanes& down,
                                         const Lanes& left, const Lanes& right) {
        return Add(Add(Add(p, p), Add(up, down)), Add(left, right));
    }

    // 2 P + its three neighbours along an edge.
    VORNU_TARGET_AVX512 static Sum Side(const Lanes& p, const Lanes& inside, const Lanes& left,
                                        const Lanes& right) {
        return Add(Add(Add(p, p), inside), Add(left, right));
    }

    VORNU_TARGET_AVX512 static void Draw(uint8_t* d, const Sum& sum, __m512i divide) {
        __m512i low =
            _mm512_mulhi_epu16(_mm512_and_si512(sum.outer, _mm512_set1_epi16(0x00FF)), divide);
        __m512i high = _mm512_mulhi_epu16(_mm512_srli_epi16(sum.outer, 8), divide);
        __m512i middle = _mm512_and_si512(_mm512_mulhi_epu16(sum.middle, divide),
                                          _mm512_set1_epi16(blur::kMiddle565));
        __m512i blurred =
            _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(high, 11), middle), low);
        __mmask32 draw = ~_mm512_movepi16_mask(sum.middle);
        // A load and a blend is faster here than a masked store.
        if (draw == 0xFFFFFFFFu) {
            Store(d, blurred);
        } else if (draw != 0) {
            Store(d, _mm512_mask_mov_epi16(Load(d), draw, blurred));
        }
    }

    static void SplitPixel(const uint8_t* s, uint32_t key_pixel, Lane* row, size_t plane_lanes) {
        uint32_t pixel = LoadPixel<2>(s);
        row[0] = blur::Outer565(pixel);
        row[plane_lanes] = blur::Middle565(pixel, key_pixel);
    }

    static void DrawSidePixel(uint8_t* d, const Lane* p, const Lane* inside, const Lane* up,
                              const Lane* down, size_t plane_lanes) {
        const uint16_t outer[4] = {p[0], inside[0], up[0], down[0]};
        const uint16_t middle[4] = {p[plane_lanes], inside[plane_lanes], up[plane_lanes],
                                    down[plane_lanes]};
        uint32_t blurred = 0;
        if (blur::BlurSide565(outer, middle, blurred)) {
            StorePixel<2>(d, blurred);
        }
    }
};

// The 4-byte pixels of effects/blur_rows.h. Their sums are taken twice in 16-bit
// lanes: of the odd bytes alone, and of the whole lanes, which wrap; the even
// bytes' sum is the difference.
struct Kernel888 {
    using Lane = uint32_t;
    static constexpr int kPlanes = 1;
    static constexpr int kBytes = 4;
    static constexpr int32_t kPixels = 16;

    struct Lanes {
        __m512i marked;
    };

    struct Sum {
        __m512i whole;
        __m512i odd;
    };

    VORNU_TARGET_AVX512 static __m512i Key(uint32_t key_pixel) {
        return _mm512_set1_epi32(static_cast<int32_t>(key_pixel));
    }

    VORNU_TARGET_AVX512 static Lanes Split(const uint8_t* s, __m512i key) {
        __m512i pixels = Load(s);
        __m512i channels = _mm512_and_si512(pixels, _mm512_set1_epi32(blur::kChannels888));
        return {_mm512_mask_or_epi32(channels, _mm512_cmpeq_epi32_mask(pixels, key), channels,
                                     _mm512_set1_epi32(static_cast<int32_t>(blur::kKeyMarker)))};
    }

    VORNU_TARGET_AVX512 static Lanes LoadLanes(const Lane* row, size_t) { return {Load(row)}; }

    VORNU_TARGET_AVX512 static void StoreLanes(Lane* row, size_t, const Lanes& lanes) {
        Store(row, lanes.marked);
    }

    VORNU_TARGET_AVX512 static __m512i Odd(const Lanes& lanes) {
        return _mm512_srli_epi16(lanes.marked, 8);
    }

    VORNU_TARGET_AVX512 static Sum Pair(const Lanes& a, const Lanes& b) {
        return {_mm512_add_epi16(a.marked, b.marked), _mm512_add_epi16(Odd(a), Odd(b))};
    }

    VORNU_TARGET_AVX512 static Sum AddSums(const Sum& a, const Sum& b) {
        return {_mm512_add_epi16(a.whole, b.whole), _mm512_add_epi16(a.odd, b.odd)};
    }

    // Each lane's sum moved one pixel right, the first one from `previous`.
    VORNU_TARGET_AVX512 static Sum LeftSums(const Sum& previous, const Sum& current) {
        return {Lanes32From<15>(previous.whole, current.whole),
                Lanes32From<15>(previous.odd, current.odd)};
    }

    VORNU_TARGET_AVX512 static Sum Cross(const Lanes& p, const Lanes& up, const Lanes& down,
                                         const Lanes& left, const Lanes& right) {
        __m512i odd_p = Odd(p);
        __m512i odd = _mm512_add_epi16(
            _mm512_add_epi16(_mm512_add_epi16(odd_p, odd_p), _mm512_add_epi16(Odd(up), Odd(down))),
            _mm512_add_epi16(Odd(left), Odd(right)));
        __m512i whole = _mm512_add_epi16(_mm512_add_epi16(_mm512_add_epi16(p.marked, p.marked),
                                                          _mm512_add_epi16(up.marked, down.marked)),
                                         _mm512_add_epi16(left.marked, right.marked));
        return {whole, odd};
    }

    VORNU_TARGET_AVX512 static Sum Side(const Lanes& p, const Lanes& inside, const Lanes& left,
                                        const Lanes& right) {
        __m512i odd_p = Odd(p);
        __m512i odd =
            _mm512_add_epi16(_mm512_add_epi16(_mm512_add_epi16(odd_p, odd_p), Odd(inside)),
                             _mm512_add_epi16(Odd(left), Odd(right)));
        __m512i whole =
            _mm512_add_epi16(_mm512_add_epi16(_mm512_add_epi16(p.marked, p.marked), inside.marked),
                             _mm512_add_epi16(left.marked, right.marked));
        return {whole, odd};
    }

    // A marker among the pixels leaves a fourth byte from 1 to 0x40, so only the
    // pixels up to 0x00FFFFFF are drawn.
    VORNU_TARGET_AVX512 static void Draw(uint8_t* d, const Sum& sum, __m512i divide) {
        __m512i even = _mm512_sub_epi16(sum.whole, _mm512_slli_epi16(sum.odd, 8));
        __m512i blurred =
            _mm512_or_si512(_mm512_mulhi_epu16(even, divide),
                            _mm512_slli_epi16(_mm512_mulhi_epu16(sum.odd, divide), 8));
        __mmask16 draw = _mm512_cmple_epu32_mask(blurred, _mm512_set1_epi32(blur::kChannels888));
        if (draw == 0xFFFF) {
            Store(d, blurred);
        } else if (draw != 0) {
            Store(d, _mm512_mask_mov_epi32(Load(d), draw, blurred));
        }
    }

    static void SplitPixel(const uint8_t* s, uint32_t key_pixel, Lane* row, size_t) {
        row[0] = blur::Split888(LoadPixel<4>(s), key_pixel);
    }

    static void DrawSidePixel(uint8_t* d, const Lane* p, const Lane* inside, const Lane* up,
                              const Lane* down, size_t) {
        uint32_t blurred = 0;
        if (blur::BlurSide888(p[0], inside[0], up[0], down[0], blurred)) {
            StorePixel<4>(d, blurred);
        }
    }
};

template <class K>
using Rows = blur::RollingRows<typename K::Lane, K::kPlanes>;

template <class K>
VORNU_TARGET_AVX512 void SplitRow(const uint8_t* s, int32_t width, typename K::Lane* row,
                                  size_t plane_lanes, __m512i key) {
    int32_t x = 0;
    for (; x + K::kPixels <= width; x += K::kPixels) {
        K::StoreLanes(row + x, plane_lanes, K::Split(s + x * K::kBytes, key));
    }
    if (x < width) {
        x = width - K::kPixels;
        K::StoreLanes(row + x, plane_lanes, K::Split(s + x * K::kBytes, key));
    }
}

// The vector from column i of the first or last row, whose neighbours are left,
// right and `beside`, the row below or above.
template <class K>
VORNU_TARGET_AVX512 inline void EdgeBlock(uint8_t* d, const typename K::Lane* p,
                                          const typename K::Lane* beside, int32_t i,
                                          size_t plane_lanes, __m512i fifth) {
    K::Draw(d + i * K::kBytes,
            K::Side(K::LoadLanes(p + i, plane_lanes), K::LoadLanes(beside + i, plane_lanes),
                    K::LoadLanes(p + i - 1, plane_lanes), K::LoadLanes(p + i + 1, plane_lanes)),
            fifth);
}

// Columns 1 to width - 2 of an edge row; the last vector ends at the last of them,
// overlapping the one before, which gives the same pixels again.
template <class K>
VORNU_TARGET_AVX512 void DrawEdgeRow(uint8_t* d, const typename K::Lane* p,
                                     const typename K::Lane* beside, int32_t width,
                                     size_t plane_lanes) {
    const __m512i fifth = _mm512_set1_epi16(blur::kFifth);
    const int32_t last = width - 1 - K::kPixels;
    int32_t i = 1;
    for (; i <= last; i += K::kPixels) {
        EdgeBlock<K>(d, p, beside, i, plane_lanes, fifth);
    }
    if (i < width - 1) {
        EdgeBlock<K>(d, p, beside, last, plane_lanes, fifth);
    }
}

// The vector from column i of an inner row, splitting the source row below there.
template <class K>
VORNU_TARGET_AVX512 inline void InnerBlock(uint8_t* d, const uint8_t* below, Rows<K>& rows,
                                           int32_t i, __m512i key, __m512i sixth) {
    const size_t planes = rows.plane_lanes;
    typename K::Lanes down = K::Split(below + i * K::kBytes, key);
    K::StoreLanes(rows.down + i, planes, down);
    K::Draw(d + i * K::kBytes,
            K::Cross(K::LoadLanes(rows.at + i, planes), K::LoadLanes(rows.up + i, planes), down,
                     K::LoadLanes(rows.at + i - 1, planes), K::LoadLanes(rows.at + i + 1, planes)),
            sixth);
}

// Columns 1 to width - 2 of an inner row: a first vector from column 1 when the
// destination is not aligned there, then aligned vectors, and a last one ending at
// the last column. The aligned ones sum pairs, a pixel and its right neighbour:
// P's pair and the pair ending at P, shuffled from this vector's pairs and the
// previous ones, give its left and right neighbours and 2 P.
template <class K>
VORNU_TARGET_AVX512 void DrawInnerRow(uint8_t* d, const uint8_t* below, Rows<K>& rows,
                                      int32_t width, __m512i key) {
    const __m512i sixth = _mm512_set1_epi16(blur::kSixth);
    const size_t planes = rows.plane_lanes;
    const int32_t last = width - 1 - K::kPixels;
    int32_t i = blur::FirstAlignedColumn(d, K::kBytes, kVectorBytes);
    if (i > 1) {
        InnerBlock<K>(d, below, rows, 1, key, sixth);
    }
    if (i <= last) {
        typename K::Lanes centre = K::LoadLanes(rows.at + i, planes);
        typename K::Sum pairs = K::Pair(centre, K::LoadLanes(rows.at + i + 1, planes));
        typename K::Sum pairs_before = K::Pair(K::LoadLanes(rows.at + i - 1, planes), centre);
        for (;;) {
            typename K::Lanes down = K::Split(below + i * K::kBytes, key);
            K::StoreLanes(rows.down + i, planes, down);
            K::Draw(d + i * K::kBytes,
                    K::AddSums(K::AddSums(pairs_before, pairs),
                               K::Pair(K::LoadLanes(rows.up + i, planes), down)),
                    sixth);
            i += K::kPixels;
            if (i > last) {
                break;
            }
            typename K::Sum following =
                K::Pair(K::LoadLanes(rows.at + i, planes), K::LoadLanes(rows.at + i + 1, planes));
            pairs_before = K::LeftSums(pairs, following);
            pairs = following;
        }
    }
    if (i < width - 1) {
        InnerBlock<K>(d, below, rows, last, key, sixth);
    }
}

template <class K>
VORNU_TARGET_AVX512 void BlurRows(const PixelBlock& block) {
    const int32_t width = block.width;
    const int32_t last_column = width - 1;
    const __m512i key = K::Key(block.key_pixel);
    Rows<K> rows(width, DestinationRow(block, 1));
    const size_t planes = rows.plane_lanes;
    SplitRow<K>(SourceRow(block, 0), width, rows.at, planes, key);
    SplitRow<K>(SourceRow(block, 1), width, rows.down, planes, key);
    DrawEdgeRow<K>(DestinationRow(block, 0), rows.at, rows.down, width, planes);
    for (int32_t row = 1; row + 1 < block.height; ++row) {
        rows.StepDown();
        const uint8_t* below = SourceRow(block, row + 1);
        K::SplitPixel(below, block.key_pixel, rows.down, planes);
        K::SplitPixel(below + last_column * K::kBytes, block.key_pixel, rows.down + last_column,
                      planes);
        uint8_t* d = DestinationRow(block, row);
        DrawInnerRow<K>(d, below, rows, width, key);
        K::DrawSidePixel(d, rows.at, rows.at + 1, rows.up, rows.down, planes);
        K::DrawSidePixel(d + last_column * K::kBytes, rows.at + last_column,
                         rows.at + last_column - 1, rows.up + last_column, rows.down + last_column,
                         planes);
    }
    DrawEdgeRow<K>(DestinationRow(block, block.height - 1), rows.down, rows.at, width, planes);
}

}  // namespace

VORNU_TARGET_AVX512 void BlurBlock16(const PixelBlock& block) {
    BlurRows<Kernel565>(block);
}

VORNU_TARGET_AVX512 void BlurBlock32(const PixelBlock& block) {
    BlurRows<Kernel888>(block);
}

#else

// Never called: DetectSimdLevel reports no AVX-512 on such targets.
void BlurBlock16(const PixelBlock&) {}
void BlurBlock32(const PixelBlock&) {}

#endif

}  // namespace vornu::avx512
