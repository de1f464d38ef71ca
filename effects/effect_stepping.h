#pragma once

#include "graphics/image_record.h"

namespace vornu {

struct Runtime;

// Moves the Image's effect on by one step by the rule of its kind; kind 0 does
// nothing. Clears the effect when it has run its course or freezes it in its
// end state.
void StepEffect(Runtime& runtime, ImageRecord& image);

// What an advancing frame does to an Image's effect: the first advancing frame
// after a setup only clears the first-frame flag; later ones step a running
// effect.
void AdvanceEffect(Runtime& runtime, ImageRecord& image);

// Whether the effect still has to be stepped.
inline bool EffectRunning(const ImageRecord& image) {
    return image.effect_active != 0;
}

// The Image is drawn plainly again.
inline void ClearEffect(ImageRecord& image) {
    image.effect.Clear();
    image.effect_active = 0;
}

// The effect keeps drawing the state it has reached.
inline void FreezeEffect(ImageRecord& image) {
    image.effect_active = 0;
}

}  // namespace vornu
