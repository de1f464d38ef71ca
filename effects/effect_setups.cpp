/*
 * Turns the operands of a setup instruction into the parameter block that the stepping code then
 * moves on. SetUpEffect has Build check the operands and fill a fresh block, with the size and
 * screen position from Measure where a kind needs them, and copies it to the Image only when the
 * checks pass. The slots mean different things from kind to kind, so a slot changed here has to
 * change in the matching step rule too. Signs often carry meaning: step rules read the direction
 * or the way of ending from them.
 */
#include "effects/effect_setups.h"

#include <algorithm>

#include "effects/effect_arithmetic.h"
#include "graphics/image_record.h"
#include "input/random_below.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

using namespace effect_arithmetic;

// What the setups measure: the picture's size, the Image's place on the screen
// and the screen's size.
struct Geometry {
    bool has_bitmap = false;
    int32_t w = 0;
    int32_t h = 0;
    int32_t x = 0;  // on screen: less the scroll offset unless fixed
    int32_t y = 0;
    int32_t sw = 0;
    int32_t sh = 0;
};

// Without a picture w and h stay 0; the setups that cut the picture into strips or tiles test
// has_bitmap for that reason. A non-fixed Image at x 300 in a scene scrolled by 100 is measured at
// 200.
Geometry Measure(const Runtime& runtime, const ImageRecord& image) {
    Geometry g;
    if (const Bitmap* bitmap = image.current_bitmap()) {
        g.has_bitmap = true;
        g.w = bitmap->width;
        g.h = bitmap->height;
    }
    g.x = image.x;
    g.y = image.y;
    if (image.fixed == 0) {
        g.x = Subtract(g.x, runtime.scene.scroll_x);
        g.y = Subtract(g.y, runtime.scene.scroll_y);
    }
    g.sw = runtime.display.width;
    g.sh = runtime.display.height;
    return g;
}

int32_t Random(Runtime& runtime) {
    return DrawReseededRandom(runtime.input.random, runtime.clock().Ticks());
}

// Steps until the last of n strips, lagging `lag` pixels each behind the one
// before, has crossed its own length and then the wider gap E to a screen edge.
int32_t TravelSteps(int32_t n, int32_t lag, int32_t length, int32_t speed, int32_t gap) {
    // The two parts round up separately. With 4 strips, lag 10, length 100, speed 8 and gap 50 the
    // strips need 139 / 8 + 1 = 18 steps and the gap 49 / 8 + 1 = 7, together 25.
    int32_t strips = Add(Div(Subtract(Add(Multiply(n, lag), length), 1), speed), 1);
    return Add(strips, Add(Div(Subtract(gap, 1), speed), 1));
}

// The comb's gap E to the farther screen edge and its start distance D, along
// one axis.
struct CombTravel {
    int32_t gap;
    int32_t distance;
};

// Length 200 at position 100 on a 640 screen leaves 340 on the far side, so the gap is 340 and the
// distance 340 + 100 = 440. At position 400 the near side wins with 400 and 500.
CombTravel CombAlong(int32_t position, int32_t length, int32_t screen) {
    int32_t far_gap = Subtract(Subtract(screen, position), length);
    int32_t half = length / 2;
    if (position > far_gap) {
        return {position, Add(position, half)};
    }
    return {far_gap, Add(far_gap, half)};
}

// The split's travel bounds along one axis: where the first half has left the
// screen on its side, and the matching place of the second half.
struct SplitBounds {
    int32_t lower;
    int32_t upper;
};

// The half with the longer way out decides, and both travel equally far. Length 200 at 400 on a
// 640 screen has its middle at 500: the first half goes from 400 to -100, the second from 500 to
// 1000. At position 100 the bounds are -340 and 640.
SplitBounds SplitAlong(int32_t position, int32_t length, int32_t screen) {
    int32_t half = length / 2;
    int32_t middle = Add(position, half);
    if (middle > screen / 2) {
        return {Negate(half), Multiply(2, middle)};
    }
    return {Subtract(Subtract(Multiply(2, middle), screen), half), screen};
}

// Asked by the fade, tint and blur setups (305, 309, 327), which fail on lower depths.
bool DepthAllowsPixelKinds(const Runtime& runtime) {
    return runtime.shell.colour_depth >= 16;
}

// Fills the parameters of setup `number`; false when its checks fail.
bool Build(Runtime& runtime, const ImageRecord& image, int16_t number, const SetupOperands& a,
           ImageEffect& effect) {
    std::array<int32_t, 8>& p = effect.p;
    // An alias of p[5], the progress; setups that do not write it start from 0.
    int32_t& s = p[5];
    const Geometry g = Measure(runtime, image);
    switch (number) {
        case 301:
            if (a[0] < 0 || a[1] < 0) {
                return false;
            }
            p[0] = a[0];
            p[1] = a[1];
            p[2] = a[2];
            // The second axis gets its own start, target and speed only when its start and target
            // are both non-negative. Otherwise it copies the first axis and a[5] is ignored.
            if (a[3] >= 0 && a[4] >= 0) {
                p[3] = a[3];
                p[4] = a[4];
                p[6] = a[5];
            } else {
                p[3] = a[0];
                p[4] = a[1];
                p[6] = a[2];
            }
            s = 1;
            return true;
        case 302:
        case 303:
            if (a[0] == 0 || a[1] == 0 || !g.has_bitmap) {
                return false;
            }
            p[1] = a[0];
            p[0] = CeilDiv(number == 302 ? g.h : g.w, Abs(a[0]));
            p[2] = a[1];
            // The last step number: height 100 in strips of 16 makes 7 strips, and at speed 4 the
            // end is 16 / 4 + 7 = 11. The sign of a[0] stays in p[1], where a negative value makes
            // the effect freeze at the end instead of being cleared.
            p[6] = Add(Div(Abs(a[0]), Abs(a[1])), p[0]);
            s = 1;
            return true;
        case 304:
            // StepWave ends the effect once either value drops below 1, so both have to start at 1
            // or more.
            if (a[0] <= 0 || a[1] <= 0) {
                return false;
            }
            p[3] = a[0];
            p[4] = a[1];
            p[2] = a[2];
            p[0] = a[3];
            p[1] = a[4];
            return true;
        case 305:
            // Equal start and target pass only with speed 0, which the first step freezes at that
            // level.
            if (a[0] < 0 || a[0] > 100 || a[1] < 0 || a[1] > 100 || (a[0] == a[1] && a[2] != 0) ||
                !DepthAllowsPixelKinds(runtime)) {
                return false;
            }
            p[0] = a[0];
            p[1] = a[1];
            p[2] = a[2];
            s = a[0];
            return true;
        case 306:
        case 307:
            if (a[0] == 0 || a[1] == 0) {
                return false;
            }
            p[0] = a[0];
            p[2] = a[1];
            return true;
        case 308:
            p[3] = a[0];
            p[4] = a[1];
            return true;
        case 309:
            // StepTint divides by p[2], so 0 must not get through.
            if (a[0] == 0 || !DepthAllowsPixelKinds(runtime)) {
                return false;
            }
            p[2] = a[0];
            p[0] = Abs(a[0]);
            p[7] = a[1];
            return true;
        case 310:
        case 311:
            if (a[0] < 0 || a[1] < 0) {
                return false;
            }
            p[0] = a[0];
            p[1] = a[1];
            p[2] = a[2];
            s = a[0];
            // The centre is the middle of the picture for 310, or 0 without a picture, and the
            // given point for 311.
            p[3] = number == 311 ? a[3] : g.w / 2;
            p[4] = number == 311 ? a[4] : g.h / 2;
            return true;
        case 312:
        case 313:
            if (a[0] == 0 || !g.has_bitmap) {
                return false;
            }
            p[2] = a[0];
            // The progress at which the wipe is over: 520 for a picture of 320 by 200.
            p[1] = Add(g.w, g.h);
            return true;
        case 314:
        case 315:
        case 316:
            return true;
        case 317:
        case 318:
        case 319:
        case 320: {
            if (a[0] == 0 || a[1] == 0 || a[2] <= 0 || !g.has_bitmap) {
                return false;
            }
            // 317 and 318 cut the picture into rows, 319 and 320 into columns. Thickness and lag
            // change places with the direction, so p[3] holds the horizontal measure and p[4] the
            // vertical one.
            bool horizontal = number <= 318;
            int32_t speed = Abs(a[0]);
            p[2] = a[0];
            if (horizontal) {
                p[4] = a[1];
                p[3] = a[2];
                p[1] = CeilDiv(g.h, Abs(a[1]));
                int32_t gap = std::max(g.x, Subtract(Subtract(g.sw, g.x), g.w));
                p[6] = TravelSteps(p[1], a[2], g.w, speed, gap);
            } else {
                p[3] = a[1];
                p[4] = a[2];
                p[1] = CeilDiv(g.w, Abs(a[1]));
                int32_t gap = std::max(g.y, Subtract(Subtract(g.sh, g.y), g.h));
                p[6] = TravelSteps(p[1], a[2], g.h, speed, gap);
            }
            s = 1;
            return true;
        }
        case 321:
            if (a[0] == 0 || a[1] == 0 || a[2] == 0) {
                return false;
            }
            p[0] = a[0];
            p[1] = a[1];
            p[2] = a[2];
            return true;
        case 322:
            if (a[0] <= 0 || a[1] == 0 || !g.has_bitmap) {
                return false;
            }
            p[0] = a[0];
            p[2] = a[1];
            p[3] = CeilDiv(g.w, a[0]);
            p[4] = CeilDiv(g.h, a[0]);
            // The progress starts one step in, not at 0.
            s = a[1];
            return true;
        case 323:
        case 324:
        case 325:
        case 326: {
            if (a[0] == 0 || a[1] <= 0 || a[2] < 0 || !g.has_bitmap) {
                return false;
            }
            bool horizontal = number == 323 || number == 325;
            // The sign stays in p[0]; the strip count uses only the magnitude. Lag and strip count
            // trade p[3] and p[4] between the two directions.
            p[0] = a[0];
            p[2] = a[1];
            if (horizontal) {
                p[3] = a[2];
                p[4] = CeilDiv(g.h, Abs(a[0]));
                CombTravel travel = CombAlong(g.x, g.w, g.sw);
                p[1] = travel.distance;
                p[6] = TravelSteps(p[4], a[2], g.w, a[1], travel.gap);
            } else {
                p[4] = a[2];
                p[3] = CeilDiv(g.w, Abs(a[0]));
                CombTravel travel = CombAlong(g.y, g.h, g.sh);
                p[1] = travel.distance;
                p[6] = TravelSteps(p[3], a[2], g.h, a[1], travel.gap);
            }
            return true;
        }
        case 327:
            return DepthAllowsPixelKinds(runtime);
        case 328: {
            // A negative vertical amplitude takes over the horizontal one: 8 and -1 give 8 and 8.
            // One amplitude may be 0, which keeps that axis still, but not both.
            int32_t vertical = a[2] < 0 ? a[1] : a[2];
            if (a[0] < 0 || a[1] < 0 || vertical < 0 || (a[1] == 0 && vertical == 0)) {
                return false;
            }
            p[2] = a[0];
            p[3] = a[1];
            p[4] = vertical;
            // The set-up offsets put the Image up and to the left.
            if (a[1] != 0) {
                // Amplitude 8 gives -1 to -8. The test above keeps a 0 out of the remainder.
                p[0] = Subtract(-1, Random(runtime) % a[1]);
            }
            if (vertical != 0) {
                p[1] = Subtract(-1, Random(runtime) % vertical);
            }
            return true;
        }
        case 329:
        case 330: {
            if (a[0] == 0 || !g.has_bitmap) {
                return false;
            }
            bool horizontal = number == 329;
            int32_t position = horizontal ? g.x : g.y;
            int32_t length = horizontal ? g.w : g.h;
            SplitBounds bounds = SplitAlong(position, length, horizontal ? g.sw : g.sh);
            // Kind 29 keeps the lower bound in p4, kind 30 in p5.
            int32_t& lower = horizontal ? p[3] : p[4];
            int32_t& upper = horizontal ? p[4] : p[3];
            lower = bounds.lower;
            upper = bounds.upper;
            // A positive speed starts the halves at the bounds and brings them together until the
            // first passes p[6]. A negative one starts them in place and moves them apart until
            // the first passes the lower bound.
            if (a[0] > 0) {
                p[0] = lower;
                p[1] = upper;
                p[6] = position;
            } else {
                p[0] = position;
                p[1] = Add(position, length / 2);
            }
            p[2] = a[0];
            return true;
        }
        case 331:
            if (a[2] <= 0 || a[0] == 0 || a[1] == 0) {
                return false;
            }
            p[3] = a[0];
            p[2] = a[1];
            p[4] = a[2];
            return true;
        case 332:
        case 333:
            if (a[0] == 0) {
                return false;
            }
            p[2] = a[0];
            // A positive speed counts up from 0, a negative one down from the full circle.
            s = a[0] > 0 ? 0 : 360;
            return true;
        case 334:
            // Speed is not checked: with 0, StepPointZoom freezes the effect at its first step.
            if (a[2] < 0 || a[3] < 0) {
                return false;
            }
            p[3] = a[0];
            p[4] = a[1];
            p[0] = a[2];
            p[1] = a[3];
            p[2] = a[4];
            s = a[2];
            return true;
        case 335:
            p[0] = ReduceAngle(a[0]);
            s = p[0];
            p[2] = a[1];
            return true;
        default:
            return false;
    }
}

}  // namespace

// 310 gives 10, 312 gives 11, 326 gives 25 and 327 gives 27.
int32_t EffectKindOf(int16_t number) {
    if (number == 311) {
        return 10;  // the iris about a point
    }
    if (number >= 312 && number <= 326) {
        return number - 301;  // there is no kind 26
    }
    return number - 300;
}

bool SetUpEffect(Runtime& runtime, ImageRecord& image, int16_t number, const SetupOperands& a) {
    // Starts zeroed, so slots the setup does not write are 0 and nothing of the earlier effect
    // carries over.
    ImageEffect effect;
    if (!Build(runtime, image, number, a, effect)) {
        return false;
    }
    effect.kind = EffectKindOf(number);
    effect.first_frame = 1;
    image.effect = effect;
    image.effect_active = 1;
    return true;
}

}  // namespace vornu
