#pragma once

#include <memory>
#include <string_view>

#include "platform/headless/headless_platform.h"
#include "shell/runtime.h"

namespace vornu::bench {

// A runtime with a root frame running the given assembly, globals allocated,
// ready for StepInstruction on the calling thread.
struct ScriptMachineFixture {
    explicit ScriptMachineFixture(std::string_view source, int32_t global_numbers = 200);

    // Steps until the position reaches `stop_position`, polling like the script thread.
    void RunTo(uint32_t stop_position);

    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Runtime> runtime;
    uint32_t end_position = 0;  // the last instruction (the final `end`)
};

}  // namespace vornu::bench
