#include "effects/effect_stepping.h"

#include "graphics/image_record.h"

namespace vornu {

void StepEffect(Runtime& runtime, ImageRecord& image) {}

void AdvanceEffect(Runtime& runtime, ImageRecord& image) {
    if (image.effect.first_frame != 0) {
        image.effect.first_frame = 0;
    } else if (image.effect_active != 0) {
        StepEffect(runtime, image);
    }
}

}  // namespace vornu
