#pragma once

#include <cstdint>

#include "effects/effect_canvas.h"

namespace vornu {

struct Runtime;
struct ImageRecord;

// Draws the part of `source` that lies inside the picture with its top-left corner
// at screen (x, y), as if the rectangle had not been cut; then clips the result to
// the screen and the Image's clip rectangle, cutting the source on the same sides.
// Keyed by the transparent colour, or through the alpha mask when the picture has one.
void DrawPiece(const EffectCanvas& canvas, PieceRect source, int64_t x, int64_t y);

// A piece drawn where it lies in the Image: picture column c at x′ + c, row r at y′ + r.
void DrawInPlace(const EffectCanvas& canvas, const PieceRect& source);

// The same for one Image, its picture and clipping taken from its record.
void DrawPiece(Runtime& runtime, const ImageRecord& image, const PieceRect& source, int64_t x,
               int64_t y);

}  // namespace vornu
