// Clock wipes: the sector swept from twelve o'clock through s degrees about the
// picture's centre, quadrant by quadrant. Kind 33 is kind 32 mirrored in the
// vertical line through the centre.
#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/draw_piece.h"
#include "effects/effect_kinds.h"

namespace vornu {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519444445;

double TanDegrees(int32_t degrees) {
    return std::tan(degrees * kRadiansPerDegree);
}

// n × t truncated toward zero, held to a range that no picture reaches so that a
// tangent near a right angle cannot overflow what follows.
int64_t TruncatedProduct(int64_t n, double t) {
    constexpr double kLimit = 1099511627776.0;  // 2^40
    double product = std::trunc(static_cast<double>(n) * t);
    if (!(product < kLimit)) {
        return static_cast<int64_t>(kLimit);
    }
    return product > -kLimit ? static_cast<int64_t>(product) : -static_cast<int64_t>(kLimit);
}

class ClockWipe {
public:
    ClockWipe(const EffectCanvas& canvas, bool anticlockwise)
        : canvas_(canvas), anticlockwise_(anticlockwise), cx_(canvas.w / 2), cy_(canvas.h / 2) {}

    void Draw(int32_t theta) {
        if (theta <= 0) {
            return;
        }
        // Upper right, lower right, lower left, upper left for the clockwise wipe;
        // the anticlockwise one sweeps their mirror images.
        if (theta >= 90) {
            WholeQuadrant(true, true);
        } else {
            FirstQuadrant(TanDegrees(theta));
        }
        if (theta >= 180) {
            WholeQuadrant(true, false);
        } else if (theta > 90) {
            SecondQuadrant(TanDegrees(theta - 90));
        }
        if (theta >= 270) {
            WholeQuadrant(false, false);
        } else if (theta > 180) {
            ThirdQuadrant(TanDegrees(theta - 180));
        }
        // A full turn shows the last quadrant whole, as the first frame of a hiding
        // wipe (set up at 360) must.
        if (theta >= 360) {
            WholeQuadrant(false, true);
        } else if (theta > 270) {
            FourthQuadrant(TanDegrees(theta - 270));
        }
    }

private:
    // A quadrant right or left of the centre as the clockwise wipe sees it; the
    // anticlockwise one takes the quadrant on the other side.
    void WholeQuadrant(bool right_when_clockwise, bool upper) {
        bool right = right_when_clockwise != anticlockwise_;
        int64_t left = right ? cx_ : 0;
        int64_t end = right ? canvas_.w : cx_;
        int64_t top = upper ? 0 : cy_;
        int64_t bottom = upper ? cy_ : canvas_.h;
        DrawInPlace(canvas_, PieceRect{left, top, end, bottom});
    }

    // Columns [first, last) of `row` as the clockwise wipe has them, mirrored for the
    // anticlockwise one: column c becomes 2 cx - 1 - c.
    void Span(int64_t row, int64_t first, int64_t last) {
        if (anticlockwise_) {
            int64_t mirrored_first = 2 * int64_t{cx_} - last;
            last = 2 * int64_t{cx_} - first;
            first = mirrored_first;
        }
        DrawInPlace(canvas_, PieceRect{first, row, last, row + 1});
    }

    // Upper right, θ < 90: row j shows [cx, cx + (cy - j) tan θ).
    void FirstQuadrant(double t) {
        for (int64_t j = 0; j < cy_; ++j) {
            Span(j, cx_, cx_ + TruncatedProduct(cy_ - j, t));
        }
    }

    // Lower right, 90 < θ < 180: column cx + k shows rows [cy, cy + k tan). The
    // columns are drawn as the rows they make up: the column heights grow with k, so
    // row cy + j is shown from the first column taller than j to the last, and
    // every pixel is drawn exactly as the columns would draw it.
    void SecondQuadrant(double t) {
        std::vector<int64_t> heights(static_cast<size_t>(cx_));
        for (int64_t k = 0; k < cx_; ++k) {
            heights[static_cast<size_t>(k)] = TruncatedProduct(k, t);
        }
        int64_t first = 0;
        for (int64_t j = 0; cy_ + j < canvas_.h; ++j) {
            while (first < cx_ && heights[static_cast<size_t>(first)] <= j) {
                ++first;
            }
            if (first == cx_) {
                break;
            }
            Span(cy_ + j, cx_ + first, 2 * int64_t{cx_});
        }
    }

    // Lower left, 180 < θ < 270: row cy + k shows [cx - k tan, cx).
    void ThirdQuadrant(double t) {
        for (int64_t k = 0; k < cy_; ++k) {
            Span(cy_ + k, cx_ - TruncatedProduct(k, t), cx_);
        }
    }

    // Upper left, 270 < θ < 360: column k shows rows [cy - (cx - k) tan, cy). As
    // rows: the heights shrink with k, so row cy - 1 - j is shown from column 0 up
    // to the first column no taller than j.
    void FourthQuadrant(double t) {
        std::vector<int64_t> heights(static_cast<size_t>(cx_));
        for (int64_t k = 0; k < cx_; ++k) {
            heights[static_cast<size_t>(k)] = TruncatedProduct(cx_ - k, t);
        }
        int64_t end = cx_;
        for (int64_t j = 0; j < cy_; ++j) {
            while (end > 0 && heights[static_cast<size_t>(end - 1)] <= j) {
                --end;
            }
            if (end == 0) {
                break;
            }
            Span(cy_ - 1 - j, 0, end);
        }
    }

    const EffectCanvas& canvas_;
    bool anticlockwise_ = false;
    int32_t cx_ = 0;
    int32_t cy_ = 0;
};

}  // namespace

void DrawClockWipe(const EffectCanvas& canvas, const ImageEffect& effect, bool anticlockwise) {
    ClockWipe(canvas, anticlockwise).Draw(effect.p[5]);
}

}  // namespace vornu
