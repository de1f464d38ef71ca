#pragma once

#include "effects/effect_canvas.h"
#include "effects/image_effect.h"

namespace vornu {

// The drawing rule of each effect kind, one frame at the state `effect` has
// reached; none of them changes the state. Grouped by how they draw.

// Pieces in place: blinds (2, 3, 6, 7) and tiles (21).
void DrawStaggeredBlinds(const EffectCanvas& canvas, const ImageEffect& effect, bool columns);
void DrawBlinds(const EffectCanvas& canvas, const ImageEffect& effect, bool columns);
void DrawTiles(const EffectCanvas& canvas, const ImageEffect& effect);

// Pieces: wave (4), wrap scroll (8), iris (10), diagonal wipes (11, 12), shake (28),
// splits (29, 30), ragged wipe (31).
void DrawWave(const EffectCanvas& canvas, const ImageEffect& effect);
void DrawWrapScroll(const EffectCanvas& canvas, const ImageEffect& effect);
void DrawIris(const EffectCanvas& canvas, const ImageEffect& effect);
void DrawDiagonalWipe(const EffectCanvas& canvas, const ImageEffect& effect, bool from_bottom);
void DrawShake(const EffectCanvas& canvas, const ImageEffect& effect);
void DrawSplit(const EffectCanvas& canvas, const ImageEffect& effect, bool top_bottom);
void DrawRaggedWipe(const EffectCanvas& canvas, const ImageEffect& effect);

// Moving strips: slides (16 to 19) and combs (22 to 25).
void DrawSlide(const EffectCanvas& canvas, const ImageEffect& effect, bool vertical,
               bool sliding_in);
void DrawComb(const EffectCanvas& canvas, const ImageEffect& effect, bool vertical,
              bool combing_in);

// Clock wipes (32 clockwise, 33 anticlockwise).
void DrawClockWipe(const EffectCanvas& canvas, const ImageEffect& effect, bool anticlockwise);

// Geometry: zooms (1, 34), mirrors (13, 14, 15), rotation (35).
void DrawZoom(const EffectCanvas& canvas, const ImageEffect& effect);
void DrawZoomAboutPoint(const EffectCanvas& canvas, const ImageEffect& effect);
void DrawMirror(const EffectCanvas& canvas, bool left_right, bool top_bottom, bool use_mask);
void DrawRotation(const EffectCanvas& canvas, const ImageEffect& effect);

// Pixel by pixel: fade (5), tint (9), mosaic (20), blur (27).
void DrawFade(const EffectCanvas& canvas, const ImageEffect& effect);
void DrawTint(const EffectCanvas& canvas, const ImageEffect& effect);
void DrawMosaic(const EffectCanvas& canvas, const ImageEffect& effect);
void DrawBlur(const EffectCanvas& canvas);

}  // namespace vornu
