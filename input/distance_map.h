#pragma once

#include <cstdint>
#include <functional>

namespace vornu {

// 528 on rows × columns cells (row by row): dist[start cell] = start, then passes
// in cell order, each cell taking the cheapest of its up, down, left and right
// neighbours' distance plus its own cost, until a pass changes nothing. Sums wrap
// in 32 bits. `between_passes` runs before every pass after the first, so a long
// computation can still be paused. Both arrays hold at least rows × columns cells
// when rows and columns are 1 or more; the start cell lies inside dist.
void ComputeDistanceMap(int32_t* dist, const int32_t* cost, int32_t rows, int32_t columns,
                        int64_t start_cell, int32_t start,
                        const std::function<void()>& between_passes);

}  // namespace vornu
