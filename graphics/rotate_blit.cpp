/*
 * Draws a block of source pixels turned about the centre of a destination rectangle. RotateBlit
 * checks its arguments, cuts the rectangle to the clip and the surface, and then takes one of
 * three paths: shears for equal sizes at angles off the quarter turns, a stepped fixed-point walk
 * for equal sizes at quarter turns, and a division per pixel when the sizes differ. The first two
 * fill a description of the rows and pass it to a helper that picks portable or vector code by
 * SIMD level and pixel size.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "graphics/blitter.h"
#include "graphics/pixel_access.h"
#include "graphics/rotate_blit_kernels.h"
#include "graphics/shear_turn.h"

namespace vornu {

namespace {

// Bounds the 64-bit arithmetic: with sides up to 2^20, positions stay below 2^38 and their product
// with a side in the scaled path below 2^58.
constexpr int64_t kRotateSideLimit = int64_t{1} << 20;
constexpr int64_t kOne = 65536;  // 16.16 fixed point

// C++ division truncates towards zero, which would pull positions just left of or above the block
// into column or row 0: -1 / 4 gives 0, while this gives -1. The denominator must not be zero.
int64_t FloorDivide(int64_t numerator, int64_t denominator) {
    int64_t quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) {
        --quotient;
    }
    return quotient;
}

// Steps through the source by addition alone. A position counts half pixels with 16 fraction bits,
// so a shift by 17 gives the whole pixel: 196608 is 3 half pixels, or 1.5 pixels, and lands in
// column 1.
template <int kBytes>
void TurnRowsPortable(const TurnRows& rows) {
    for (int32_t j = 0; j < rows.height; ++j) {
        int64_t u = rows.u0 + j * rows.u_row;
        int64_t v = rows.v0 + j * rows.v_row;
        uint8_t* d = rows.destination + static_cast<size_t>(j) * rows.destination_pitch;
        for (int32_t i = 0; i < rows.width; ++i, d += kBytes, u += rows.u_step, v += rows.v_step) {
            int64_t column = u >> 17;
            int64_t row = v >> 17;
            // As unsigned numbers, negative positions become huge, so one comparison per axis
            // rejects both sides of the block.
            if (static_cast<uint64_t>(column) < static_cast<uint64_t>(rows.source_width) &&
                static_cast<uint64_t>(row) < static_cast<uint64_t>(rows.source_height)) {
                StorePixel<kBytes>(
                    d,
                    LoadPixel<kBytes>(rows.source + static_cast<size_t>(row) * rows.source_pitch +
                                      static_cast<size_t>(column) * kBytes));
            }
        }
    }
}

// Whether every position of the turn stays inside 31 bits, as the vector lanes hold them.
bool FitsLanes(const TurnRows& rows) {
    // Positions are linear in i and j, so the corners of the range bound all the others. The 8
    // extra columns leave room for the advance the lanes make after a row's last block.
    constexpr int64_t kLimit = int64_t{1} << 30;
    for (int64_t j : {int64_t{0}, int64_t{rows.height} - 1}) {
        for (int64_t i : {int64_t{0}, int64_t{rows.width} - 1 + 8}) {
            int64_t u = rows.u0 + j * rows.u_row + i * rows.u_step;
            int64_t v = rows.v0 + j * rows.v_row + i * rows.v_step;
            if (u <= -kLimit || u >= kLimit || v <= -kLimit || v >= kLimit) {
                return false;
            }
        }
    }
    // The kernels also hold byte offsets into the source in 32-bit lanes, so the block's height
    // times its pitch is bounded too.
    return rows.source_pitch < static_cast<size_t>(kLimit) / 4 &&
           rows.source_height * static_cast<int64_t>(rows.source_pitch) < kLimit;
}

void TurnUnscaled(const TurnRows& rows, int bytes_per_pixel, SimdLevel level) {
    bool avx2 = RunsAvx2(level) && FitsLanes(rows);
    switch (bytes_per_pixel) {
        case 2:
            avx2 ? avx2::TurnRows16(rows) : TurnRowsPortable<2>(rows);
            return;
        case 3:
            TurnRowsPortable<3>(rows);
            return;
        default:
            avx2 ? avx2::TurnRows32(rows) : TurnRowsPortable<4>(rows);
            return;
    }
}

// The AVX-512 kernels are chosen by level and pixel size alone, while the AVX2 ones also need the
// turn and the pitch to fit their lanes. 3-byte pixels take the portable path at every level.
void DrawShearTurn(const ShearTurnRows& rows, int bytes_per_pixel, SimdLevel level) {
    const bool avx2 = RunsAvx2(level) && avx2::FitsLanes(rows.turn, rows.source_pitch);
    if (RunsAvx512(level) && bytes_per_pixel == 2) {
        avx512::DrawShearTurn16(rows);
    } else if (RunsAvx512(level) && bytes_per_pixel == 4) {
        avx512::DrawShearTurn32(rows);
    } else if (avx2 && bytes_per_pixel == 2) {
        avx2::DrawShearTurn16(rows);
    } else if (avx2 && bytes_per_pixel == 4) {
        avx2::DrawShearTurn32(rows);
    } else {
        DrawShearTurnPortable(rows, bytes_per_pixel);
    }
}

}  // namespace

bool RotateBlit(Surface& destination, const PixelRect& destination_rect, const Surface& source,
                const PixelRect& source_rect, int32_t angle_centidegrees) {
    return RotateBlit(destination, destination_rect, source, source_rect, angle_centidegrees,
                      PixelRect{0, 0, destination.width, destination.height});
}

bool RotateBlit(Surface& destination, const PixelRect& destination_rect, const Surface& source,
                const PixelRect& source_rect, int32_t angle_centidegrees, const PixelRect& clip,
                SimdLevel level) {
    // A false result means nothing was drawn. The source rectangle must lie wholly inside its
    // surface, but the destination rectangle may hang over the edges, as it is cut below.
    if (!IsSound(destination) || !IsSound(source) ||
        destination.bytes_per_pixel != source.bytes_per_pixel || !LiesInside(source_rect, source) ||
        destination_rect.empty()) {
        return false;
    }
    const int64_t dw = destination_rect.width();
    const int64_t dh = destination_rect.height();
    const int64_t sw = source_rect.width();
    const int64_t sh = source_rect.height();
    if (dw > kRotateSideLimit || dh > kRotateSideLimit || sw > kRotateSideLimit ||
        sh > kRotateSideLimit) {
        return false;
    }
    // The destination pixels written: the rectangle cut by the clip and the surface.
    int64_t left = std::max<int64_t>({destination_rect.left, clip.left, 0});
    int64_t top = std::max<int64_t>({destination_rect.top, clip.top, 0});
    int64_t right = std::min<int64_t>({destination_rect.right, clip.right, destination.width});
    int64_t bottom = std::min<int64_t>({destination_rect.bottom, clip.bottom, destination.height});
    if (right <= left || bottom <= top) {
        // A rectangle that is clipped away entirely counts as drawn, not as refused.
        return true;
    }
    // This compares the surfaces, not the rectangles, so blocks that do not overlap are copied
    // too. The inner call gets a different source object and therefore does not come back here.
    if (&source == &destination) {
        // The source as it was: a turn reads pixels that it has already written.
        Surface copy = Surface::Create(static_cast<int32_t>(sw), static_cast<int32_t>(sh),
                                       source.bytes_per_pixel);
        for (int32_t row = 0; row < copy.height; ++row) {
            std::memcpy(copy.Row(row), source.At(source_rect.left, source_rect.top + row),
                        copy.pitch);
        }
        return RotateBlit(destination, destination_rect, copy,
                          PixelRect{0, 0, copy.width, copy.height}, angle_centidegrees, clip,
                          level);
    }
    // Sine and cosine in 16.16 fixed point, so that everything after them is exact
    // integer arithmetic and quarter turns map pixels exactly.
    double radians = static_cast<double>(angle_centidegrees % 36000) * (std::numbers::pi / 18000.0);
    // Rounding is what makes quarter turns exact: at 9000 the computed cosine is a tiny fraction
    // instead of 0, and it rounds to 0 while the sine becomes 65536.
    const int64_t c = std::llround(std::cos(radians) * static_cast<double>(kOne));
    const int64_t s = std::llround(std::sin(radians) * static_cast<double>(kOne));
    const int64_t first_column = left - destination_rect.left;
    const int64_t first_row = top - destination_rect.top;
    const int bytes = source.bytes_per_pixel;
    // Offsets from the rectangle's centre in half pixels, so centres are integers:
    // ex = 2i + 1 - dw, ey = 2j + 1 - dh; the source position is the turned offset
    // (ex c - ey s, ex s + ey c), moved to the source's corner.
    const int64_t ex = 2 * first_column + 1 - dw;
    const int64_t ey = 2 * first_row + 1 - dh;
    // Adding half the size, which is dw in half pixels, moves the origin from the centre to the
    // corner. For a 4 by 4 block at 9000, ex = ey = -3 gives u0 = 7 * 65536 and v0 = 65536, so the
    // first destination pixel reads source column 3, row 0.
    const int64_t u0 = ex * c - ey * s + dw * kOne;
    const int64_t v0 = ex * s + ey * c + dh * kOne;
    if (sw == dw && sh == dh && angle_centidegrees % 9000 != 0) {
        ShearTurnRows rows;
        rows.turn =
            ShearTurn::For(static_cast<int32_t>(sw), static_cast<int32_t>(sh), angle_centidegrees);
        rows.destination = destination.pixels.data();
        rows.destination_pitch = destination.pitch;
        // A signed byte offset from the start of the buffer to the rectangle's corner, negative
        // when the rectangle starts above the surface or left of it in row 0. The clip bounds
        // below count from that same corner.
        rows.destination_origin =
            int64_t{destination_rect.top} * static_cast<int64_t>(destination.pitch) +
            int64_t{destination_rect.left} * bytes;
        rows.source = source.At(source_rect.left, source_rect.top);
        rows.source_pitch = source.pitch;
        rows.clip_left = static_cast<int32_t>(first_column);
        rows.clip_top = static_cast<int32_t>(first_row);
        rows.clip_right = static_cast<int32_t>(right - destination_rect.left);
        rows.clip_bottom = static_cast<int32_t>(bottom - destination_rect.top);
        DrawShearTurn(rows, bytes, level);
        return true;
    }
    // Only multiples of a quarter turn get here, so c and s are each 0, 65536 or -65536.
    if (sw == dw && sh == dh) {
        TurnRows rows;
        rows.destination = destination.At(static_cast<int32_t>(left), static_cast<int32_t>(top));
        rows.destination_pitch = destination.pitch;
        rows.source = source.At(source_rect.left, source_rect.top);
        rows.source_pitch = source.pitch;
        rows.source_width = sw;
        rows.source_height = sh;
        rows.width = static_cast<int32_t>(right - left);
        rows.height = static_cast<int32_t>(bottom - top);
        rows.u0 = u0;
        rows.v0 = v0;
        // One row down raises ey by 2 and one column right raises ex by 2, which gives these
        // steps.
        rows.u_row = -2 * s;
        rows.v_row = 2 * c;
        rows.u_step = 2 * c;
        rows.v_step = 2 * s;
        // The end of the surface's whole buffer, not of the block: a 4-byte read may run past the
        // block while bytes of the surface still follow.
        rows.source_end = source.pixels.data() + source.pixels.size();
        TurnUnscaled(rows, bytes, level);
        return true;
    }
    // Scaled: the turned position is scaled from the destination's size to the source's.
    for (int64_t j = 0; j < bottom - top; ++j) {
        int64_t u = u0 - 2 * s * j;
        int64_t v = v0 + 2 * c * j;
        uint8_t* d = destination.At(static_cast<int32_t>(left), static_cast<int32_t>(top + j));
        for (int64_t i = left; i < right; ++i, d += bytes, u += 2 * c, v += 2 * s) {
            // Dividing by the destination side scales the position. With sw = 2, dw = 4 and no
            // turn, u is 65536, 196608, 327680 and 458752, which gives columns 0, 0, 1 and 1.
            int64_t column = FloorDivide(sw * u, dw * 2 * kOne);
            int64_t row = FloorDivide(sh * v, dh * 2 * kOne);
            if (column < 0 || column >= sw || row < 0 || row >= sh) {
                continue;
            }
            std::memcpy(d,
                        source.At(static_cast<int32_t>(source_rect.left + column),
                                  static_cast<int32_t>(source_rect.top + row)),
                        static_cast<size_t>(bytes));
        }
    }
    return true;
}

}  // namespace vornu
