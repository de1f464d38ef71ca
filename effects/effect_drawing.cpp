#include "effects/effect_drawing.h"

#include "graphics/frame_composition.h"
#include "graphics/image_record.h"

namespace vornu {

void DrawEffect(Runtime& runtime, ImageRecord& image) {
    DrawRecordPlain(runtime, image);
}

}  // namespace vornu
