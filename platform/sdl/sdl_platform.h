#pragma once

#include <memory>

#include "platform/platform.h"
#include "platform/sdl/steady_clock.h"

namespace vornu {

struct SdlBackend;

// The real platform: SDL2 video, events and message boxes. Works without a
// display too, as far as that goes: message boxes then only reach stderr and no
// window can be created.
class SdlPlatform {
public:
    SdlPlatform();
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    Platform& platform();

private:
    std::unique_ptr<SdlBackend> backend_;
};

}  // namespace vornu
