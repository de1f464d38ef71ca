/*
 * Moves an effect on by one step and decides when it is over. AdvanceEffect deals with the
 * first-frame flag and then hands a running effect to StepEffect, which picks the rule by kind.
 * The rules change the Image's own block through the references in Params, so each step builds on
 * what the last one left. An effect that ends is either cleared, with its block zeroed, or frozen,
 * with the block kept for drawing.
 */
#include "effects/effect_stepping.h"

#include "effects/effect_arithmetic.h"
#include "input/random_below.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

using namespace effect_arithmetic;

// The parameters by their own names: p[0] is p1, and s (p6) is the progress.
struct Params {
    // Has to stay the first member, because the references below bind to its slots. Writes go
    // straight to the Image, and after ClearEffect they would land in the emptied block.
    ImageEffect& effect;
    int32_t& p1 = effect.p[0];
    int32_t& p2 = effect.p[1];
    int32_t& p3 = effect.p[2];
    int32_t& p4 = effect.p[3];
    int32_t& p5 = effect.p[4];
    int32_t& s = effect.p[5];
    int32_t& p7 = effect.p[6];
};

// Both sizes are worked out afresh from start plus speed times s, not added up. The effect freezes
// only when both axes are at their targets, and s then stays where it is.
void StepZoom(ImageRecord& image, Params& e) {
    int32_t width = LimitBySpeed(Add(e.p1, Multiply(e.p3, e.s)), e.p2, e.p3);
    int32_t height = LimitBySpeed(Add(e.p4, Multiply(e.p7, e.s)), e.p5, e.p7);
    if (width == e.p2 && height == e.p5) {
        FreezeEffect(image);
    } else {
        e.s = Add(e.s, 1);
    }
}

void StepStaggeredBlinds(ImageRecord& image, Params& e) {
    e.s = Add(e.s, 1);
    // Setting s back to p7 also makes the next test fail, so a frozen effect is not cleared right
    // after.
    if (e.p2 < 0 && e.s > e.p7) {
        e.s = e.p7;
        FreezeEffect(image);
    }
    if (e.s > e.p7) {
        ClearEffect(image);
    }
}

void StepWave(ImageRecord& image, Params& e) {
    e.s = Add(e.s, e.p3);
    e.p4 = Add(e.p4, e.p1);
    e.p5 = Add(e.p5, e.p2);
    if (e.p4 < 1 || e.p5 < 1) {
        ClearEffect(image);
    } else if (e.s > Multiply(2, e.p5)) {
        // Starts the cycle again: with p5 steady at 20 and p3 at 6, s runs up to 36 and goes to 0
        // instead of 42.
        e.s = 0;
    }
}

void StepFade(ImageRecord& image, Params& e) {
    e.s = Add(e.s, e.p3);
    // Passing 100 clears the effect, while passing a lower target stops on it: at speed 30 from 0,
    // target 100 goes 90, then 120 and is cleared; target 80 goes 60, then 90 and is frozen at 80.
    if (e.p3 > 0 && e.s > 100) {
        ClearEffect(image);
    } else if ((e.p3 > 0 && e.s > e.p2) || (e.p3 < 0 && e.s < e.p2)) {
        e.s = e.p2;
        FreezeEffect(image);
    } else if (e.p3 == 0) {
        FreezeEffect(image);
    }
}

void StepBlinds(ImageRecord& image, Params& e) {
    e.s = Add(e.s, Abs(e.p3));
    // The sign of p1 chooses the ending, frozen for negative and cleared for positive; its
    // magnitude is the last progress.
    if (e.p1 < 0 && e.s > Negate(e.p1)) {
        e.s = Negate(e.p1);
        FreezeEffect(image);
    } else if (e.p1 > 0 && e.s > e.p1) {
        ClearEffect(image);
    }
}

void StepWrapScroll(ImageRecord& image, Params& e) {
    const Bitmap* bitmap = image.current_bitmap();
    // Without a picture there is no size to wrap at, so the offsets stay put. This rule neither
    // clears nor freezes, so the scroll goes on until something else ends it.
    if (bitmap == nullptr) {
        return;
    }
    int32_t w = bitmap->width;
    int32_t h = bitmap->height;
    e.p1 = Add(e.p1, e.p4);
    e.p2 = Add(e.p2, e.p5);
    if (e.p1 > w) {
        e.p1 = Subtract(e.p1, w);
    }
    if (e.p2 > h) {
        e.p2 = Subtract(e.p2, h);
    }
    if (e.p1 < 0) {
        e.p1 = Add(e.p1, w);
    }
    if (e.p2 < 0) {
        e.p2 = Add(e.p2, h);
    }
}

void StepTint(ImageRecord& image, Params& e) {
    // The progress in percent, signed like p3, whose magnitude is the number of steps. With p3 at
    // 40, s = 40 gives 100 and still counts on; s = 41 gives 102 and freezes. With -40 the same s
    // gives -102 and clears.
    int32_t t = Div(Multiply(e.s, 100), e.p3);
    if (e.p3 > 0) {
        if (t > 100) {
            FreezeEffect(image);
        } else {
            e.s = Add(e.s, 1);
        }
    } else if (e.p3 < 0) {
        if (Add(t, 100) < 0) {
            ClearEffect(image);
        } else {
            e.s = Add(e.s, 1);
        }
    }
}

void StepIris(ImageRecord& image, Params& e) {
    e.s = Add(e.s, e.p3);
    // The end comes on passing the target, not on reaching it: from 0 to 100 at 30 the steps are
    // 30, 60, 90, then 120, which is set back to 100.
    if ((e.p3 > 0 && e.s > e.p2) || (e.p3 < 0 && e.s < e.p2)) {
        e.s = e.p2;
        FreezeEffect(image);
    }
}

void StepDiagonalWipe(ImageRecord& image, Params& e) {
    e.s = Add(e.s, Abs(e.p3));
    // Both signs of p3 end here, since only its magnitude moves s.
    if (e.s > e.p2) {
        ClearEffect(image);
    }
}

// Strips and combs that come in are cleared when in place; those that leave
// stay frozen out of sight.
void StepCounted(ImageRecord& image, Params& e, bool clears) {
    e.s = Add(e.s, 1);
    if (e.s > e.p7) {
        if (clears) {
            ClearEffect(image);
        } else {
            e.s = e.p7;
            FreezeEffect(image);
        }
    }
}

void StepMosaic(ImageRecord& image, Params& e) {
    e.s = Add(e.s, e.p3);
    // s is the distance from the starting size. From 2 to 16 at 4 the sizes are 6, 10, 14, then
    // 18, so s is set to 14 and the size is exactly 16.
    int32_t size = Add(e.p1, e.s);
    if ((e.p3 > 0 && size > e.p2) || (e.p3 < 0 && size < e.p2)) {
        e.s = Subtract(e.p2, e.p1);
        FreezeEffect(image);
    }
}

void StepTiles(ImageRecord& image, Params& e) {
    e.s = Add(e.s, e.p3);
    // With p1 at 16, s at 9 passes the half of 8 and the effect is cleared. Going down, -9 ends it
    // too, but s jumps to -16 and that state is kept.
    if (e.p3 > 0 && e.s > e.p1 / 2) {
        ClearEffect(image);
    } else if (e.p3 < 0 && Abs(e.s) > e.p1 / 2) {
        e.s = Negate(e.p1);
        FreezeEffect(image);
    }
}

// A shaken offset flips to the other side with a fresh magnitude from 1 to
// amplitude − 1. An amplitude of 1 leaves no such magnitude: the offset rests at 0.
void ShakeOffset(Runtime& runtime, int32_t& offset, int32_t amplitude) {
    int32_t range = Subtract(amplitude, 1);
    if (range == 0) {
        offset = 0;
        return;
    }
    int32_t r = Mod(DrawReseededRandom(runtime.input.random, runtime.clock().Ticks()), range);
    // An offset of 0 goes to the positive side. Amplitude 8 has r from 0 to 6 and so magnitudes
    // from 1 to 7.
    offset = offset > 0 ? Subtract(-1, r) : Add(1, r);
}

void StepShake(Runtime& runtime, ImageRecord& image, Params& e) {
    // p3 is the number of steps; at 0 the shaking has no end of its own. The return keeps new
    // offsets out of the block just cleared.
    if (e.p3 > 0) {
        e.s = Add(e.s, 1);
        if (e.s >= e.p3) {
            ClearEffect(image);
            return;
        }
    }
    // Each axis is picked outright when the other one's amplitude is 0. With two amplitudes the
    // draw below moves both, or just one of them.
    bool horizontal = e.p5 == 0;
    bool vertical = e.p4 == 0;
    if (!horizontal && !vertical) {
        switch (DrawReseededRandom(runtime.input.random, runtime.clock().Ticks()) % 3) {
            case 0:
                horizontal = vertical = true;
                break;
            case 1:
                horizontal = true;
                break;
            default:
                vertical = true;
                break;
        }
    }
    if (horizontal) {
        ShakeOffset(runtime, e.p1, e.p4);
    }
    if (vertical) {
        ShakeOffset(runtime, e.p2, e.p5);
    }
}

void StepSplit(ImageRecord& image, Params& e, int32_t lower_bound) {
    e.p1 = Add(e.p1, e.p3);
    e.p2 = Subtract(e.p2, e.p3);
    // The caller passes the bound because its slot depends on the kind. From 400 at -50 with bound
    // -100, the tenth step reaches -100 and the eleventh, at -150, freezes.
    if (e.p3 < 0 && e.p1 < lower_bound) {
        FreezeEffect(image);
    } else if (e.p3 > 0 && e.p1 > e.p7) {
        ClearEffect(image);
    }
}

void StepRaggedWipe(ImageRecord& image, Params& e) {
    const Bitmap* bitmap = image.current_bitmap();
    if (bitmap == nullptr) {
        return;
    }
    int32_t w = bitmap->width;
    e.s = Add(e.s, 1);
    int32_t travel = Multiply(e.p3, e.s);
    // The sign of p4 chooses the ending, cleared or frozen. All four tests ask whether the travel
    // less the magnitude of p4 exceeds the width: with w 100, p4 20 and p3 10 that is step 13, at
    // 130.
    if (e.p4 > 0) {
        if ((e.p3 > 0 && Subtract(travel, e.p4) > w) ||
            (e.p3 < 0 && Negate(Add(travel, e.p4)) > w)) {
            ClearEffect(image);
        }
    } else if (e.p4 < 0) {
        if ((e.p3 > 0 && Add(travel, e.p4) > w) || (e.p3 < 0 && Subtract(e.p4, travel) > w)) {
            FreezeEffect(image);
        }
    }
}

void StepClockWipe(ImageRecord& image, Params& e) {
    e.s = Add(e.s, e.p3);
    if (e.p3 > 0 && e.s >= 360) {
        ClearEffect(image);
    } else if (e.p3 < 0 && e.s <= 0) {
        FreezeEffect(image);
    }
}

void StepPointZoom(ImageRecord& image, Params& e) {
    e.s = Add(e.s, e.p3);
    // Reaching the target is enough to end. A target on the wrong side of the start for the
    // speed's sign is jumped to at the first step.
    if ((e.p3 > 0 && e.s >= e.p2) || (e.p3 < 0 && e.s <= e.p2)) {
        e.s = e.p2;
        FreezeEffect(image);
    } else if (e.p3 == 0) {
        FreezeEffect(image);
    }
}

}  // namespace

// Looks at neither effect_active nor the first-frame flag; AdvanceEffect does that. The step
// instruction and the catch-up loop call this directly and so can step a frozen effect.
void StepEffect(Runtime& runtime, ImageRecord& image) {
    Params e{image.effect};
    switch (image.effect.kind) {
        case 1:
            StepZoom(image, e);
            break;
        case 2:
        case 3:
            StepStaggeredBlinds(image, e);
            break;
        case 4:
            StepWave(image, e);
            break;
        case 5:
            StepFade(image, e);
            break;
        case 6:
        case 7:
            StepBlinds(image, e);
            break;
        case 8:
            StepWrapScroll(image, e);
            break;
        case 9:
            StepTint(image, e);
            break;
        case 10:
            StepIris(image, e);
            break;
        case 11:
        case 12:
            StepDiagonalWipe(image, e);
            break;
        case 13:
        case 14:
        case 15:
        case 27:
            FreezeEffect(image);  // standing filters finish at once and keep drawing
            break;
        case 16:
        case 18:
        case 22:
        case 23:
            StepCounted(image, e, true);
            break;
        case 17:
        case 19:
        case 24:
        case 25:
            StepCounted(image, e, false);
            break;
        case 20:
            StepMosaic(image, e);
            break;
        case 21:
            StepTiles(image, e);
            break;
        case 28:
            StepShake(runtime, image, e);
            break;
        case 29:
            StepSplit(image, e, e.p4);
            break;
        case 30:
            StepSplit(image, e, e.p5);
            break;
        case 31:
            StepRaggedWipe(image, e);
            break;
        case 32:
        case 33:
            StepClockWipe(image, e);
            break;
        case 34:
            StepPointZoom(image, e);
            break;
        case 35:
            // The rotation has no end of its own; the angle is reduced at each step, so the sum
            // does not keep growing.
            e.s = ReduceAngle(Add(e.s, e.p3));
            break;
        default:
            break;  // 0 and numbers that name no kind
    }
}

// A frozen effect has effect_active at 0 and is passed over, so its block stays as it is from
// frame to frame.
void AdvanceEffect(Runtime& runtime, ImageRecord& image) {
    if (image.effect.first_frame != 0) {
        image.effect.first_frame = 0;
    } else if (image.effect_active != 0) {
        StepEffect(runtime, image);
    }
}

}  // namespace vornu
