#pragma once

#include "platform/message_box.h"

struct SDL_Window;

namespace vornu {

// Message boxes through SDL when a display is there; every text also goes to
// stderr in UTF-8, and without a display that is all there is.
class SdlMessageBoxes : public MessageBoxes {
public:
    explicit SdlMessageBoxes(bool video) : video_(video) {}

    MessageAnswer Show(const MessageBoxRequest& request) override;

    void set_parent(SDL_Window* window) { parent_ = window; }

private:
    bool video_ = false;
    SDL_Window* parent_ = nullptr;
};

// For programs that need nothing of SDL but its message boxes (the updater):
// starts SDL's video when a display is there and stops it at the end.
class SdlMessageBoxSession {
public:
    SdlMessageBoxSession();
    ~SdlMessageBoxSession();
    SdlMessageBoxSession(const SdlMessageBoxSession&) = delete;
    SdlMessageBoxSession& operator=(const SdlMessageBoxSession&) = delete;

    MessageBoxes& boxes() { return boxes_; }

private:
    bool video_ = false;
    SdlMessageBoxes boxes_;
};

}  // namespace vornu
