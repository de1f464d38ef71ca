/*
 * Draws an Image by the rule its effect kind selects. A canvas is built first, and the switch
 * passes it to one drawing function; related kinds share a function and differ only in the flags
 * given here, so the mapping from kind number to flags lives in this switch alone.
 */
#include "effects/effect_drawing.h"

#include "effects/effect_canvas.h"
#include "effects/effect_kinds.h"
#include "graphics/image_record.h"

namespace vornu {

void DrawEffect(Runtime& runtime, ImageRecord& image, SimdLevel level) {
    std::optional<EffectCanvas> canvas = MakeEffectCanvas(runtime, image, level);
    // Without a usable picture, or when its pixel size differs from the back buffer's, the Image
    // is skipped silently.
    if (!canvas) {
        return;
    }
    // Taken as const, so the drawing functions cannot advance the effect's state through it.
    const ImageEffect& effect = image.effect;
    switch (effect.kind) {
        case 1:
            // Each case returns its call, so none falls through to the next and no break is
            // needed.
            return DrawZoom(*canvas, effect);
        case 2:
            return DrawStaggeredBlinds(*canvas, effect, false);
        case 3:
            return DrawStaggeredBlinds(*canvas, effect, true);
        case 4:
            return DrawWave(*canvas, effect);
        case 5:
            return DrawFade(*canvas, effect);
        case 6:
            return DrawBlinds(*canvas, effect, false);
        case 7:
            return DrawBlinds(*canvas, effect, true);
        case 8:
            return DrawWrapScroll(*canvas, effect);
        case 9:
            return DrawTint(*canvas, effect);
        case 10:
            return DrawIris(*canvas, effect);
        case 11:
            return DrawDiagonalWipe(*canvas, effect, false);
        case 12:
            return DrawDiagonalWipe(*canvas, effect, true);
        case 13:
            // The three mirror kinds, like the blur below, get the canvas without the effect's
            // parameters.
            return DrawMirror(*canvas, true, true, false);
        case 14:
            return DrawMirror(*canvas, true, false, true);
        case 15:
            return DrawMirror(*canvas, false, true, false);
        case 16:
            return DrawSlide(*canvas, effect, false, true);
        case 17:
            return DrawSlide(*canvas, effect, false, false);
        case 18:
            return DrawSlide(*canvas, effect, true, true);
        case 19:
            return DrawSlide(*canvas, effect, true, false);
        case 20:
            return DrawMosaic(*canvas, effect);
        case 21:
            return DrawTiles(*canvas, effect);
        case 22:
            // The flags run in a different order from kinds 16 to 19: here the first alternates
            // and the second changes after two kinds. Copying the order used there would swap
            // kinds 23 and 24.
            return DrawComb(*canvas, effect, false, true);
        case 23:
            return DrawComb(*canvas, effect, true, true);
        case 24:
            return DrawComb(*canvas, effect, false, false);
        case 25:
            return DrawComb(*canvas, effect, true, false);
        case 27:
            return DrawBlur(*canvas);
        case 28:
            return DrawShake(*canvas, effect);
        case 29:
            return DrawSplit(*canvas, effect, false);
        case 30:
            return DrawSplit(*canvas, effect, true);
        case 31:
            return DrawRaggedWipe(*canvas, effect);
        case 32:
            // The angle is the effect's p[5] in whole degrees, and zero or less draws nothing. At
            // 135 the upper right quadrant is drawn whole and the lower right one by the tangent
            // of 45 degrees.
            return DrawClockWipe(*canvas, effect, false);
        case 33:
            return DrawClockWipe(*canvas, effect, true);
        case 34:
            return DrawZoomAboutPoint(*canvas, effect);
        case 35:
            return DrawRotation(*canvas, effect);
        default:
            return;  // no such kind (26, or a number no setup stores): nothing to draw
    }
}

}  // namespace vornu
