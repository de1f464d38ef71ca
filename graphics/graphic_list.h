#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/bitmap.h"

namespace vornu {

// An ordered list of pictures: animation frames, the click-wait cursor's frames,
// or a store of pictures. Each entry owns its Bitmap; Images that show an entry
// only watch it.
struct GraphicList {
    std::vector<std::shared_ptr<Bitmap>> entries;

    // An index below 1 gives the first entry, one past the end the last; an empty
    // list gives none.
    const std::shared_ptr<Bitmap>* Entry(int32_t index) const {
        if (entries.empty()) {
            return nullptr;
        }
        if (index < 1) {
            return &entries.front();
        }
        size_t clamped = std::min(static_cast<size_t>(index), entries.size() - 1);
        return &entries[clamped];
    }
};

}  // namespace vornu
