#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/formats/indexed_pixels.h"

namespace vornu {

// The choices that shape the run data of a run-length indexed entry.
struct RunLengthChoice {
    uint32_t colour_a_index = 0;
    uint32_t colour_b_index = 0;
    BlockShape shape;
    size_t data_bytes = 0;  // size of the run data these choices give
};

// Tries the likeliest pairs of run colours with every block shape and keeps the
// one with the least run data.
RunLengthChoice ChooseRunLength(const IndexedPixels& pixels);

// The run data for those choices: per row, records of a run of colour A or B
// and then literal indexes, never crossing the row's end.
std::vector<uint8_t> WriteRunData(const IndexedPixels& pixels, const RunLengthChoice& choice);

}  // namespace vornu
