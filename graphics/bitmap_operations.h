#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/formats/pixel_format.h"

namespace vornu {

enum class BitmapCreateResult {
    kCreated,
    kRefused,      // width or height below 1: the Bitmap is left without a surface
    kOutOfMemory,  // the caller raises runtime error 99
};

// (Re)creates the Bitmap's surface in the display's pixel size. What it held is
// released first; the alpha mask goes, the has-alpha flag stays. The new pixels
// are zero. The video-memory wish is recorded and changes nothing else.
BitmapCreateResult CreateBitmap(Bitmap& bitmap, const PixelFormat& format, int32_t width,
                                int32_t height, bool prefer_video_memory);

// Frees the surface and the alpha mask; the record itself stays with its owner.
void ReleaseBitmap(Bitmap& bitmap);

// Colour-fills (x, y)-(x + w, y + h): w or h of -1 means the Bitmap's width or
// height, colour 0xFFFFFFFF the transparent colour; a negative left or top is raised
// to 0 and the far edges are lowered to the Bitmap's size.
void FillBitmap(Bitmap& bitmap, const PixelFormat& format, int32_t x, int32_t y, int32_t w,
                int32_t h, uint32_t colour);

// The alpha mask is in force and covers every pixel of the surface.
bool HasAlphaMask(const Bitmap& bitmap);

}  // namespace vornu
