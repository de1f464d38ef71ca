/*
 * Spreads distances over a grid by repeated passes, updating in place so that a lowered cell
 * already serves the cells after it. Apart from the start cell, dist is read as the caller filled
 * it. With costs of 1 and 100 in the other cells, a 1 × 3 grid started at 0 on the left settles in
 * one pass plus one that finds no change; started on the right it needs two plus one.
 */
#include "input/distance_map.h"

namespace vornu {

namespace {

int32_t WrappingSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

void ComputeDistanceMap(int32_t* dist, const int32_t* cost, int32_t rows, int32_t columns,
                        int64_t start_cell, int32_t start,
                        const std::function<void()>& between_passes) {
    dist[start_cell] = start;
    if (rows < 1 || columns < 1) {
        return;
    }
    bool changed = true;
    for (bool first = true; changed; first = false) {
        if (!first && between_passes) {
            between_passes();
        }
        changed = false;
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                // Multiplied in 64 bits, since rows × columns can exceed the 32-bit range.
                int64_t i = static_cast<int64_t>(r) * columns + c;
                auto consider = [&](int64_t neighbour) {
                    // A filler value needs room for the cost: 2147483647 plus 1 wraps to the
                    // lowest number and would count as the shortest distance.
                    int32_t candidate = WrappingSum(dist[neighbour], cost[i]);
                    // Strictly greater, since counting an equal distance as a change would keep
                    // the passes going forever.
                    if (dist[i] > candidate) {
                        dist[i] = candidate;
                        changed = true;
                    }
                };
                if (r > 0) {
                    consider(i - columns);
                }
                if (r + 1 < rows) {
                    consider(i + columns);
                }
                if (c > 0) {
                    consider(i - 1);
                }
                if (c + 1 < columns) {
                    consider(i + 1);
                }
            }
        }
    }
}

}  // namespace vornu
