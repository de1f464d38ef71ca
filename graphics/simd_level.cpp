#include "graphics/simd_level.h"

namespace vornu {

namespace {

SimdLevel Probe() {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        return SimdLevel::kAvx2;
    }
#endif
    return SimdLevel::kPortable;
}

}  // namespace

SimdLevel DetectSimdLevel() {
    static const SimdLevel level = Probe();
    return level;
}

SimdLevel UsableSimdLevel(SimdLevel wanted) {
    if (wanted == SimdLevel::kAvx2 && DetectSimdLevel() == SimdLevel::kAvx2) {
        return SimdLevel::kAvx2;
    }
    return SimdLevel::kPortable;
}

}  // namespace vornu
