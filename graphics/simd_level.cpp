/*
 * Asks the processor once which vector instructions it runs, then answers callers by comparing
 * levels. The comparisons rely on the order of the SimdLevel enumerators, so a new level has to
 * stand after those it includes.
 */
#include "graphics/simd_level.h"

#include <algorithm>

namespace vornu {

namespace {

SimdLevel Probe() {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl")) {
        return SimdLevel::kAvx512;
    }
    if (__builtin_cpu_supports("avx2")) {
        return SimdLevel::kAvx2;
    }
#endif
    return SimdLevel::kPortable;
}

}  // namespace

SimdLevel DetectSimdLevel() {
    // Initialized on the first call, and once even when several threads arrive together.
    static const SimdLevel level = Probe();
    return level;
}

SimdLevel UsableSimdLevel(SimdLevel wanted) {
    return std::min(wanted, DetectSimdLevel());
}

bool RunsAvx2(SimdLevel wanted) {
    return UsableSimdLevel(wanted) >= SimdLevel::kAvx2;
}

bool RunsAvx512(SimdLevel wanted) {
    return UsableSimdLevel(wanted) >= SimdLevel::kAvx512;
}

}  // namespace vornu
