// Rotation (35): the whole picture turned by s hundredths of a degree about the
// centre of its rectangle at (x′, y′), positive angles anticlockwise on the screen:
// exact for quarter turns, otherwise three shears by whole pixels. The turn ignores
// the transparent colour and the alpha mask: every pixel that lands inside the
// rectangle is drawn as it is. Corners turned out of the rectangle are lost, and the
// parts of the rectangle the turned picture leaves bare keep what was there.
// Clipping only decides which pixels are written, so a picture half off the screen
// turns about its own centre all the same.
#include "effects/effect_kinds.h"
#include "graphics/blitter.h"

namespace vornu {

void DrawRotation(const EffectCanvas& canvas, const ImageEffect& effect) {
    PixelRect rectangle;
    PixelRect clip;
    if (!ToPixelRect(PieceRect{canvas.x, canvas.y, int64_t{canvas.x} + canvas.w,
                               int64_t{canvas.y} + canvas.h},
                     rectangle) ||
        !ToPixelRect(canvas.visible, clip)) {
        return;
    }
    RotateBlit(canvas.back_buffer, rectangle, canvas.bitmap.surface,
               PixelRect{0, 0, canvas.w, canvas.h}, effect.p[5], clip, canvas.level);
}

}  // namespace vornu
