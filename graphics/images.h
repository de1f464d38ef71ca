#pragma once

#include <cstdint>

namespace vornu {

struct Runtime;
struct Bitmap;
struct ImageRecord;
struct GraphicList;

// Creates Image n (1 to the highest number, otherwise runtime error 9), replacing
// one of that number. A negative width or height creates nothing. With an own
// Bitmap, w × h (below 1 raised to 1), filled with the transparent colour.
void CreateImage(Runtime& runtime, int32_t n, int32_t x, int32_t y, int32_t w, int32_t h,
                 int32_t layer, int32_t fixed, bool with_own_bitmap);

// Deletes Image n; numbers beyond the table, empty slots and the screen image
// (which every frame needs) are left alone.
void DeleteImage(Runtime& runtime, int32_t n);

// The Image of a number that must exist (runtime error 4 otherwise).
ImageRecord& ImageFor(Runtime& runtime, int32_t n);

// The graphic list of a number that must exist (runtime error 5 otherwise).
GraphicList& GraphicListFor(Runtime& runtime, int32_t n);

// A picture reference: list 0 names the current Bitmap of Image `item`, any
// other list its entry `item` (clamped to the list). Null when there is no
// Bitmap; the errors of ImageFor and GraphicListFor.
Bitmap* ResolvePicture(Runtime& runtime, int32_t list, int32_t item);

// The picture an instruction's reference in numeric slots (slot, slot + 1) names.
Bitmap* ResolvePictureOperand(Runtime& runtime, int slot);

// The frame animation of an Image over the entries of its frames list.
bool SetAnimation(Runtime& runtime, ImageRecord& image, int32_t first, int32_t count, int32_t step,
                  int32_t wrap, int32_t start);
void StepAnimation(Runtime& runtime, ImageRecord& image);

// A new own Bitmap for an Image, the surface created (or refused) as asked;
// runtime error 99 when memory runs out.
Bitmap& GiveOwnBitmap(Runtime& runtime, ImageRecord& image, int32_t w, int32_t h,
                      bool prefer_video_memory);

}  // namespace vornu
