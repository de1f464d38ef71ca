#pragma once

#include <cstdint>

#include "script/runtime_error.h"
#include "shell/runtime.h"

namespace vornu {

// Raw reads from the current frame's instruction stream. Reading past the end of
// the code is a runtime error, never a read outside it.

inline uint8_t FetchU8(Runtime& runtime) {
    ScriptFrame& frame = *runtime.machine.current;
    if (frame.position >= frame.code.size()) {
        RaiseCodeOverrun(runtime);
    }
    return frame.code[frame.position++];
}

inline uint16_t FetchU16(Runtime& runtime) {
    ScriptFrame& frame = *runtime.machine.current;
    if (frame.code.size() < 2 || frame.position > frame.code.size() - 2) {
        RaiseCodeOverrun(runtime);
    }
    const uint8_t* p = frame.code.data() + frame.position;
    frame.position += 2;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline int16_t FetchI16(Runtime& runtime) {
    return static_cast<int16_t>(FetchU16(runtime));
}

inline int32_t FetchI32(Runtime& runtime) {
    ScriptFrame& frame = *runtime.machine.current;
    if (frame.code.size() < 4 || frame.position > frame.code.size() - 4) {
        RaiseCodeOverrun(runtime);
    }
    const uint8_t* p = frame.code.data() + frame.position;
    frame.position += 4;
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

// Moves the position by a relative offset. A target outside the code is kept as
// an impossible position, so the next read reports the overrun.
inline void JumpRelative(ScriptFrame& frame, int32_t offset) {
    int64_t target = static_cast<int64_t>(frame.position) + offset;
    if (target < 0 || target > static_cast<int64_t>(frame.code.size())) {
        frame.position = UINT32_MAX;
    } else {
        frame.position = static_cast<uint32_t>(target);
    }
}

}  // namespace vornu
