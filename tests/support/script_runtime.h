#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/headless/headless_platform.h"
#include "shell/runtime.h"

namespace vornu::test {

// A runtime without the window thread: display, scene tables and globals set up
// directly, and a script run on the script thread up to its last instruction.
// Between runs the script thread is parked, so a test may look at and change
// anything the script thread owns (text state, message windows, settings).
class ScriptRuntime {
public:
    struct Options {
        int depth = 32;
        int32_t width = 320;
        int32_t height = 240;
        int32_t max_message_window = 5;
        int32_t max_image = 5;
        uint32_t transparent_colour = 0x00FF00FF;
    };

    ScriptRuntime() : ScriptRuntime(Options{}) {}
    explicit ScriptRuntime(const Options& options);
    ScriptRuntime(const ScriptRuntime&) = delete;
    ScriptRuntime& operator=(const ScriptRuntime&) = delete;

    // Assembles `source`, which must end with `end`, and runs it up to that
    // instruction, or until a runtime error stops it. False with a failure noted
    // when it does not assemble.
    bool Run(std::string_view source);

    // The error a run stopped with, in UTF-8; empty when there was none.
    std::string ErrorText() const;

    ImageRecord* window(int32_t n) const;
    int32_t Number(int variable) const;
    const PixelFormat& format() const { return runtime->display.format; }

    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Runtime> runtime;
};

}  // namespace vornu::test
