#pragma once

namespace vornu {

struct Runtime;
struct ImageRecord;

// Moves the Image's effect on by one step by the rule of its kind; kind 0 does
// nothing. Clears the effect when it has run its course or freezes it in its
// end state.
void StepEffect(Runtime& runtime, ImageRecord& image);

// What an advancing frame does to an Image's effect: the first advancing frame
// after a setup only clears the first-frame flag; later ones step a running
// effect.
void AdvanceEffect(Runtime& runtime, ImageRecord& image);

}  // namespace vornu
