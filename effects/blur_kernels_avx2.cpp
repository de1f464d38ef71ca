// Built for every target; the kernels exist only where GCC or Clang can compile
// AVX2 for x86, and are only called after the processor has been checked.
//
// The split rows are those of effects/blur_rows.h. A row is drawn while the source
// row below it is split, so each source pixel is loaded once, and every store but
// the row ends is aligned.
#include <cstddef>

#include "effects/blur_kernels.h"
#include "effects/blur_rows.h"
#include "graphics/avx2_target.h"

namespace vornu::avx2 {

#ifdef VORNU_AVX2_KERNELS

namespace {

constexpr size_t kVectorBytes = 32;

const uint8_t* SourceRow(const PixelBlock& block, int32_t row) {
    return block.source + static_cast<size_t>(row) * block.source_pitch;
}

uint8_t* DestinationRow(const PixelBlock& block, int32_t row) {
    return block.destination + static_cast<size_t>(row) * block.destination_pitch;
}

template <typename Lane>
VORNU_TARGET_AVX2 inline __m256i LoadPlane(const Lane* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

template <typename Lane>
VORNU_TARGET_AVX2 inline void StorePlane(Lane* p, __m256i value) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), value);
}

// The 5-6-5 planes of effects/blur_rows.h.
struct Kernel565 {
    using Lane = uint16_t;
    static constexpr int kPlanes = 2;
    static constexpr int kBytes = 2;
    static constexpr int32_t kPixels = 16;

    struct Lanes {
        __m256i outer;
        __m256i middle;
    };

    using Sum = Lanes;

    VORNU_TARGET_AVX2 static __m256i Key(uint32_t key_pixel) {
        return _mm256_set1_epi16(static_cast<int16_t>(key_pixel));
    }

    VORNU_TARGET_AVX2 static Lanes Split(const uint8_t* s, __m256i key) {
        __m256i pixels = Load(s);
        __m256i outer = _mm256_or_si256(
            _mm256_and_si256(pixels, _mm256_set1_epi16(0x001F)),
            _mm256_and_si256(_mm256_srli_epi16(pixels, 3), _mm256_set1_epi16(0x1F00)));
        __m256i middle =
            _mm256_or_si256(_mm256_and_si256(pixels, _mm256_set1_epi16(blur::kMiddle565)),
                            _mm256_cmpeq_epi16(pixels, key));
        return {outer, middle};
    }

    VORNU_TARGET_AVX2 static Lanes LoadLanes(const Lane* row, size_t plane_lanes) {
        return {LoadPlane(row), LoadPlane(row + plane_lanes)};
    }

    VORNU_TARGET_AVX2 static void StoreLanes(Lane* row, size_t plane_lanes, const Lanes& lanes) {
        StorePlane(row, lanes.outer);
        StorePlane(row + plane_lanes, lanes.middle);
    }

    VORNU_TARGET_AVX2 static Lanes Add(const Lanes& a, const Lanes& b) {
        return {_mm256_add_epi16(a.outer, b.outer), _mm256_adds_epu16(a.middle, b.middle)};
    }

    // 2 P + its four neighbours inside the block.
    VORNU_TARGET_AVX2 static Sum Cross(const Lanes& p, const Lanes& up, const Lanes& down,
                                       const Lanes& left, const Lanes& right) {
        return Add(Add(Add(p, p), Add(up, down)), Add(left, right));
    }

    // 2 P + its three neighbours along an edge.
    VORNU_TARGET_AVX2 static Sum Side(const Lanes& p, const Lanes& inside, const Lanes& left,
                                      const Lanes& right) {
        return Add(Add(Add(p, p), inside), Add(left, right));
    }

    VORNU_TARGET_AVX2 static void Draw(uint8_t* d, const Sum& sum, __m256i divide) {
        __m256i low =
            _mm256_mulhi_epu16(_mm256_and_si256(sum.outer, _mm256_set1_epi16(0x00FF)), divide);
        __m256i high = _mm256_mulhi_epu16(_mm256_srli_epi16(sum.outer, 8), divide);
        __m256i middle = _mm256_and_si256(_mm256_mulhi_epu16(sum.middle, divide),
                                          _mm256_set1_epi16(blur::kMiddle565));
        __m256i blurred =
            _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(high, 11), middle), low);
        StoreKept(d, blurred, _mm256_srai_epi16(sum.middle, 15));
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
    static constexpr int32_t kPixels = 8;

    struct Lanes {
        __m256i marked;
    };

    struct Sum {
        __m256i whole;
        __m256i odd;
    };

    VORNU_TARGET_AVX2 static __m256i Key(uint32_t key_pixel) {
        return _mm256_set1_epi32(static_cast<int32_t>(key_pixel));
    }

    VORNU_TARGET_AVX2 static Lanes Split(const uint8_t* s, __m256i key) {
        __m256i pixels = Load(s);
        return {_mm256_or_si256(
            _mm256_and_si256(pixels, _mm256_set1_epi32(blur::kChannels888)),
            _mm256_and_si256(_mm256_cmpeq_epi32(pixels, key),
                             _mm256_set1_epi32(static_cast<int32_t>(blur::kKeyMarker))))};
    }

    VORNU_TARGET_AVX2 static Lanes LoadLanes(const Lane* row, size_t) { return {LoadPlane(row)}; }

    VORNU_TARGET_AVX2 static void StoreLanes(Lane* row, size_t, const Lanes& lanes) {
        StorePlane(row, lanes.marked);
    }

    VORNU_TARGET_AVX2 static __m256i Odd(const Lanes& lanes) {
        return _mm256_srli_epi16(lanes.marked, 8);
    }

    VORNU_TARGET_AVX2 static Sum Cross(const Lanes& p, const Lanes& up, const Lanes& down,
                                       const Lanes& left, const Lanes& right) {
        __m256i odd_p = Odd(p);
        __m256i odd = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_add_epi16(odd_p, odd_p), _mm256_add_epi16(Odd(up), Odd(down))),
            _mm256_add_epi16(Odd(left), Odd(right)));
        __m256i whole = _mm256_add_epi16(_mm256_add_epi16(_mm256_add_epi16(p.marked, p.marked),
                                                          _mm256_add_epi16(up.marked, down.marked)),
                                         _mm256_add_epi16(left.marked, right.marked));
        return {whole, odd};
    }

    VORNU_TARGET_AVX2 static Sum Side(const Lanes& p, const Lanes& inside, const Lanes& left,
                                      const Lanes& right) {
        __m256i odd_p = Odd(p);
        __m256i odd =
            _mm256_add_epi16(_mm256_add_epi16(_mm256_add_epi16(odd_p, odd_p), Odd(inside)),
                             _mm256_add_epi16(Odd(left), Odd(right)));
        __m256i whole =
            _mm256_add_epi16(_mm256_add_epi16(_mm256_add_epi16(p.marked, p.marked), inside.marked),
                             _mm256_add_epi16(left.marked, right.marked));
        return {whole, odd};
    }

    // A marker among the pixels leaves a fourth byte from 1 to 0x40, so the pixels
    // above 0x00FFFFFF are kept.
    VORNU_TARGET_AVX2 static void Draw(uint8_t* d, const Sum& sum, __m256i divide) {
        __m256i even = _mm256_sub_epi16(sum.whole, _mm256_slli_epi16(sum.odd, 8));
        __m256i blurred =
            _mm256_or_si256(_mm256_mulhi_epu16(even, divide),
                            _mm256_slli_epi16(_mm256_mulhi_epu16(sum.odd, divide), 8));
        StoreKept(d, blurred, _mm256_cmpgt_epi32(blurred, _mm256_set1_epi32(blur::kChannels888)));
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
VORNU_TARGET_AVX2 void SplitRow(const uint8_t* s, int32_t width, typename K::Lane* row,
                                size_t plane_lanes, __m256i key) {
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
VORNU_TARGET_AVX2 inline void EdgeBlock(uint8_t* d, const typename K::Lane* p,
                                        const typename K::Lane* beside, int32_t i,
                                        size_t plane_lanes, __m256i fifth) {
    K::Draw(d + i * K::kBytes,
            K::Side(K::LoadLanes(p + i, plane_lanes), K::LoadLanes(beside + i, plane_lanes),
                    K::LoadLanes(p + i - 1, plane_lanes), K::LoadLanes(p + i + 1, plane_lanes)),
            fifth);
}

// Columns 1 to width - 2 of an edge row; the last vector ends at the last of them,
// overlapping the one before, which gives the same pixels again.
template <class K>
VORNU_TARGET_AVX2 void DrawEdgeRow(uint8_t* d, const typename K::Lane* p,
                                   const typename K::Lane* beside, int32_t width,
                                   size_t plane_lanes) {
    const __m256i fifth = _mm256_set1_epi16(blur::kFifth);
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
VORNU_TARGET_AVX2 inline void InnerBlock(uint8_t* d, const uint8_t* below, Rows<K>& rows, int32_t i,
                                         __m256i key, __m256i sixth) {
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
// the last column.
template <class K>
VORNU_TARGET_AVX2 void DrawInnerRow(uint8_t* d, const uint8_t* below, Rows<K>& rows, int32_t width,
                                    __m256i key) {
    const __m256i sixth = _mm256_set1_epi16(blur::kSixth);
    const int32_t last = width - 1 - K::kPixels;
    int32_t i = blur::FirstAlignedColumn(d, K::kBytes, kVectorBytes);
    if (i > 1) {
        InnerBlock<K>(d, below, rows, 1, key, sixth);
    }
    for (; i <= last; i += K::kPixels) {
        InnerBlock<K>(d, below, rows, i, key, sixth);
    }
    if (i < width - 1) {
        InnerBlock<K>(d, below, rows, last, key, sixth);
    }
}

template <class K>
VORNU_TARGET_AVX2 void BlurRows(const PixelBlock& block) {
    const int32_t width = block.width;
    const int32_t last_column = width - 1;
    const __m256i key = K::Key(block.key_pixel);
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

VORNU_TARGET_AVX2 void BlurBlock16(const PixelBlock& block) {
    BlurRows<Kernel565>(block);
}

VORNU_TARGET_AVX2 void BlurBlock32(const PixelBlock& block) {
    BlurRows<Kernel888>(block);
}

#else

// Never called: DetectSimdLevel reports no AVX2 on such targets.
void BlurBlock16(const PixelBlock&) {}
void BlurBlock32(const PixelBlock&) {}

#endif

}  // namespace vornu::avx2
