#pragma once

#include <cstdint>

#include "script/formats/byte_reader.h"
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
    return LoadU16(p);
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
    return LoadI32(p);
}

// Where a relative offset leads from `position` in code of `size` bytes. A target
// outside the code is kept as an impossible position, so the next read reports
// the overrun.
inline size_t RelativeTarget(size_t position, size_t size, int32_t offset) {
    int64_t target = static_cast<int64_t>(position) + offset;
    return (target < 0 || target > static_cast<int64_t>(size)) ? size_t{UINT32_MAX}
                                                                 : static_cast<size_t>(target);
}

// Moves the current position by a relative offset.
inline void JumpRelative(ScriptFrame& frame, int32_t offset) {
    frame.position = static_cast<uint32_t>(RelativeTarget(frame.position, frame.code.size(), offset));
}

}  // namespace vornu
