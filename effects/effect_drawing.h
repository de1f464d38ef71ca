#pragma once

namespace vornu {

struct Runtime;
struct ImageRecord;

// Draws an Image whose effect kind is not 0 onto the back buffer through the
// drawing rule of its kind, at the state its effect has reached.
void DrawEffect(Runtime& runtime, ImageRecord& image);

}  // namespace vornu
