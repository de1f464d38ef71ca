#pragma once

#include <string_view>

namespace vornu {

struct Runtime;
struct Bitmap;

// Loads the named entry of the graphic archive into the Bitmap, which takes the
// picture's size, pixels and alpha mask. A name the index lacks is runtime error 1
// ("name.bmp", lower-cased), a missing data file runtime error 1 ("GRAPHIC.GPC").
// A damaged entry returns false and leaves the Bitmap as it was.
bool LoadPicture(Runtime& runtime, Bitmap& bitmap, std::string_view name);

// The same for a Bitmap that is new: it is first marked as never sized.
bool LoadFreshPicture(Runtime& runtime, Bitmap& bitmap, std::string_view name);

}  // namespace vornu
