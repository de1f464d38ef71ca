/*
 * Compares ReversedCopy with a plain item-by-item reversal, for items of 1 to 4 bytes and at two
 * SIMD levels. The order of the items turns round while the bytes inside each keep theirs:
 * two-byte items ab cd ef become ef cd ab.
 */
#include "graphics/reversed_copy.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vornu::test {
namespace {

TEST(ReversedCopy, TurnsItemsRoundAtEveryLevel) {
    std::mt19937 random(17);
    for (int bytes = 1; bytes <= 4; ++bytes) {
        // Zero items, and counts on and beside 8, 16 and 32, where a block loop hands over to its
        // remainder.
        for (int32_t count : {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 64, 99}) {
            std::vector<uint8_t> source(static_cast<size_t>(count * bytes));
            for (uint8_t& b : source) {
                b = static_cast<uint8_t>(random());
            }
            std::vector<uint8_t> expected(source.size());
            for (int32_t i = 0; i < count; ++i) {
                for (int b = 0; b < bytes; ++b) {
                    expected[static_cast<size_t>(i * bytes + b)] =
                        source[static_cast<size_t>((count - 1 - i) * bytes + b)];
                }
            }
            for (SimdLevel level : {SimdLevel::kPortable, SimdLevel::kAvx2}) {
                std::vector<uint8_t> out(source.size());
                ReversedCopy(out.data(), source.data(), count, bytes, level);
                EXPECT_EQ(out, expected) << count << " items of " << bytes;
            }
        }
    }
}

}  // namespace
}  // namespace vornu::test
