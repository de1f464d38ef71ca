/*
 * Finds a compact run-length encoding for an indexed picture and writes its bytes. Choosing cuts
 * the rows into stretches of equal index, takes up to three promising run colours from them, and
 * prices the pairs with the available block shapes by planning rows without output. Writing plans
 * each row again with the chosen values, this time collecting records, and emits a header and
 * packed literals for each. The same planner serves both stages, so the pixels must not change
 * between the two calls if the chosen size is to hold.
 */
#include "graphics/formats/run_length_plan.h"

#include <algorithm>
#include <limits>

#include "script/formats/byte_writer.h"

namespace vornu {

namespace {

// A stretch of one index within a row.
struct Segment {
    int32_t start = 0;
    int32_t length = 0;
    uint32_t index = 0;
};

constexpr size_t kRecordHeaderBytes = 4;  // run word and literal count
// How many later run-colour segments a record may reach across; beyond that a
// long literal stretch almost never beats starting a new record.
constexpr size_t kLookahead = 32;

// Cuts a row into maximal stretches that cover it without gaps, so neighbours differ in index. The
// row 7 7 7 2 gives {0, 3, 7} and {3, 1, 2}; a width of zero gives no segments.
std::vector<Segment> RowSegments(const uint32_t* row, int32_t width) {
    std::vector<Segment> segments;
    int32_t x = 0;
    while (x < width) {
        int32_t end = x + 1;
        while (end < width && row[end] == row[x]) {
            ++end;
        }
        segments.push_back(Segment{x, end - x, row[x]});
        x = end;
    }
    return segments;
}

// One stored unit: a run of one run colour, possibly of length 0, followed directly by literals.
// literal_start is a column within the row and is not itself written.
struct Record {
    bool colour_b = false;
    int32_t run = 0;
    int32_t literal_start = 0;
    int32_t literal_count = 0;
};

// Cheapest split of one row into records, by dynamic programming over the
// points where a record may begin: the row's start and each run-colour segment.
class RowPlanner {
public:
    RowPlanner(uint32_t colour_a, uint32_t colour_b, BlockShape shape)
        : colour_a_(colour_a), colour_b_(colour_b), shape_(shape) {}

    // Returns the least bytes for the row and, when `records` is not null, appends the records
    // that reach it. The work vectors are rebuilt on each call, so one planner can serve many rows
    // in turn.
    size_t Plan(const std::vector<Segment>& segments, int32_t width, std::vector<Record>* records) {
        nodes_.clear();
        for (size_t i = 0; i < segments.size(); ++i) {
            // A segment of another colour becomes a node only at the row's start; elsewhere it is
            // covered by the literals of the record before it.
            if (i == 0 || IsRunColour(segments[i].index)) {
                nodes_.push_back(i);
            }
        }
        size_t count = nodes_.size();
        // best_[n] is the least cost from node n to the row's end and next_[n] the node where the
        // following record starts. The extra entry at `count` stands for the row's end and costs
        // 0.
        best_.assign(count + 1, 0);
        next_.assign(count + 1, count);
        // Runs backwards because the cost at n needs best_ of the later nodes. For A A A A x x B B
        // B B, the record at the first A may stop at column 6, with 2 literals and a new record
        // for B, or go on to column 10 with 6 literals.
        for (size_t n = count; n-- > 0;) {
            const Segment& first = segments[nodes_[n]];
            bool runs = IsRunColour(first.index);
            int32_t literal_start = runs ? first.start + first.length : first.start;
            size_t best = std::numeric_limits<size_t>::max();
            size_t last = std::min(count, n + kLookahead);
            for (size_t m = n + 1; m <= count; ++m) {
                // Past the lookahead, jumps straight to the row's end, so one record for the whole
                // rest of the row is still priced. That also keeps the work per node bounded.
                if (m > last && m != count) {
                    m = count;
                }
                int32_t end = m == count ? width : segments[nodes_[m]].start;
                size_t cost = kRecordHeaderBytes +
                              PackedBytes(static_cast<size_t>(end - literal_start), shape_) +
                              best_[m];
                // The strict comparison keeps the nearest split when costs are equal.
                if (cost < best) {
                    best = cost;
                    next_[n] = m;
                }
            }
            best_[n] = best;
        }
        if (records) {
            // Follows the chosen links from the row's start; next_ always points further right, so
            // the walk ends at `count`.
            for (size_t n = 0; n < count; n = next_[n]) {
                const Segment& first = segments[nodes_[n]];
                bool runs = IsRunColour(first.index);
                Record record;
                // When both run colours are the same index, the run counts as colour A.
                record.colour_b = runs && first.index != colour_a_;
                record.run = runs ? first.length : 0;
                record.literal_start = first.start + record.run;
                int32_t end = next_[n] == count ? width : segments[nodes_[next_[n]]].start;
                record.literal_count = end - record.literal_start;
                records->push_back(record);
            }
        }
        // A row of zero width has no nodes and takes no bytes.
        return count == 0 ? 0 : best_[0];
    }

private:
    bool IsRunColour(uint32_t index) const { return index == colour_a_ || index == colour_b_; }

    uint32_t colour_a_;
    uint32_t colour_b_;
    BlockShape shape_;
    std::vector<size_t> nodes_;
    std::vector<size_t> best_;
    std::vector<size_t> next_;
};

// Colours worth a run: those whose long stretches would cost most as literals.
std::vector<uint32_t> RunColourCandidates(const IndexedPixels& pixels,
                                          const std::vector<std::vector<Segment>>& rows) {
    // Both tables are subscripted by palette index, so each pixel's index must be below the
    // palette's size.
    std::vector<uint64_t> worth(pixels.palette.size(), 0);
    std::vector<uint64_t> seen(pixels.palette.size(), 0);
    uint64_t record_bits = kRecordHeaderBytes * 8;
    for (const std::vector<Segment>& row : rows) {
        for (const Segment& segment : row) {
            uint64_t literal_bits = uint64_t(segment.length) * uint64_t(pixels.bits_per_index);
            // Only the bits beyond a record header count as a gain. At 8 bits per index a stretch
            // of 10 adds 80 - 32 = 48, while a stretch of 4 adds nothing.
            if (literal_bits > record_bits) {
                worth[segment.index] += literal_bits - record_bits;
            }
            seen[segment.index] += uint64_t(segment.length);
        }
    }
    std::vector<uint32_t> order(pixels.palette.size());
    for (uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    size_t keep = std::min<size_t>(3, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<long>(keep), order.end(),
                      [&](uint32_t a, uint32_t b) {
                          // Greatest saving first, then the most pixels, then the lower index,
                          // which makes the order the same on each run for the same picture.
                          if (worth[a] != worth[b]) {
                              return worth[a] > worth[b];
                          }
                          if (seen[a] != seen[b]) {
                              return seen[a] > seen[b];
                          }
                          return a < b;
                      });
    order.resize(keep);
    return order;
}

std::vector<std::vector<Segment>> AllRowSegments(const IndexedPixels& pixels) {
    std::vector<std::vector<Segment>> rows;
    rows.reserve(static_cast<size_t>(pixels.height));
    for (int32_t y = 0; y < pixels.height; ++y) {
        rows.push_back(RowSegments(
            pixels.indexes.data() + static_cast<size_t>(y) * static_cast<size_t>(pixels.width),
            pixels.width));
    }
    return rows;
}

}  // namespace

RunLengthChoice ChooseRunLength(const IndexedPixels& pixels) {
    // The segments do not depend on colours or shape, so they are cut once and reused for all the
    // trials.
    std::vector<std::vector<Segment>> rows = AllRowSegments(pixels);
    std::vector<uint32_t> candidates = RunColourCandidates(pixels, rows);
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    // A single colour forms no pair in the loops below, so it is paired with itself.
    if (candidates.size() == 1) {
        pairs.emplace_back(candidates[0], candidates[0]);
    }
    for (size_t i = 0; i < candidates.size(); ++i) {
        for (size_t j = i + 1; j < candidates.size(); ++j) {
            pairs.emplace_back(candidates[i], candidates[j]);
        }
    }
    RunLengthChoice best;
    best.data_bytes = std::numeric_limits<size_t>::max();
    for (const auto& [colour_a, colour_b] : pairs) {
        for (BlockShape shape : BlockShapesFor(pixels.bits_per_index)) {
            RowPlanner planner(colour_a, colour_b, shape);
            size_t total = 0;
            for (const std::vector<Segment>& row : rows) {
                total += planner.Plan(row, pixels.width, nullptr);
                // The total can only grow, so a trial that has reached the best size is given up.
                // It then also fails the strict test below, and on a tie the earlier choice stays.
                if (total >= best.data_bytes) {
                    break;
                }
            }
            if (total < best.data_bytes) {
                best = RunLengthChoice{colour_a, colour_b, shape, total};
            }
        }
    }
    if (pairs.empty()) {
        // Left at its starting maximum, the size would make WriteRunData try to reserve an
        // impossible amount.
        best.data_bytes = 0;  // an empty picture has no colours and no rows
    }
    return best;
}

std::vector<uint8_t> WriteRunData(const IndexedPixels& pixels, const RunLengthChoice& choice) {
    std::vector<uint8_t> data;
    data.reserve(choice.data_bytes);
    ByteWriter writer(data);
    RowPlanner planner(choice.colour_a_index, choice.colour_b_index, choice.shape);
    std::vector<Record> records;
    for (int32_t y = 0; y < pixels.height; ++y) {
        const uint32_t* row =
            pixels.indexes.data() + static_cast<size_t>(y) * static_cast<size_t>(pixels.width);
        records.clear();
        planner.Plan(RowSegments(row, pixels.width), pixels.width, &records);
        for (const Record& record : records) {
            // The top bit selects colour B and the lower 15 hold the run length: a run of 5 in
            // colour B is written as 0x8005.
            writer.U16(static_cast<uint16_t>((record.colour_b ? 0x8000 : 0) | record.run));
            writer.I16(static_cast<int16_t>(record.literal_count));
            // The literals go into the same vector as the header, so they must be packed before
            // the next record's header is written.
            PackIndexes(row + record.literal_start, static_cast<size_t>(record.literal_count),
                        choice.shape, pixels.bits_per_index, data);
        }
    }
    return data;
}

}  // namespace vornu
