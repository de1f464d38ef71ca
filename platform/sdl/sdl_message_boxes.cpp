/*
 * Shows message boxes through SDL and reports which answer was picked, after converting the texts
 * from code page 932 and printing them to stderr. Show turns the requested button set into an
 * ordered list of answers, whose indices serve as SDL's button ids and lead back to the answer.
 * SdlMessageBoxSession starts SDL's video for such boxes and ends it again.
 */
#include "platform/sdl/sdl_message_boxes.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/portable/cp932.h"

namespace vornu {

MessageAnswer SdlMessageBoxes::Show(const MessageBoxRequest& request) {
    std::string caption = Cp932ToUtf8Lossy(request.caption);
    std::string text = Cp932ToUtf8Lossy(request.text);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);

    std::vector<MessageAnswer> answers;
    switch (request.buttons) {
        case MessageButtons::kOk:
            answers = {MessageAnswer::kOk};
            break;
        case MessageButtons::kOkCancel:
            answers = {MessageAnswer::kOk, MessageAnswer::kCancel};
            break;
        case MessageButtons::kYesNoCancel:
            answers = {MessageAnswer::kYes, MessageAnswer::kNo, MessageAnswer::kCancel};
            break;
    }
    // The last answer is Cancel where there is one, otherwise OK.
    MessageAnswer fallback = answers.back();
    if (!video_) {
        return fallback;  // nobody to ask: the safest answer
    }
    std::vector<std::string> labels;
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < answers.size(); ++i) {
        std::string label = i < request.button_labels.size()
                                ? Cp932ToUtf8Lossy(request.button_labels[i])
                                : std::string("OK");
        labels.push_back(label);
    }
    // A second loop, because the buttons keep pointers into labels: adding more strings could move
    // them.
    for (size_t i = 0; i < answers.size(); ++i) {
        SDL_MessageBoxButtonData button{};
        // With a single button, both Return and Escape choose it.
        if (i == 0) {
            button.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        if (i + 1 == answers.size()) {
            button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        button.buttonid = static_cast<int>(i);
        button.text = labels[i].c_str();
        buttons.push_back(button);
    }
    SDL_MessageBoxData data{};
    data.flags =
        request.icon == MessageIcon::kError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    data.window = parent_;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    // Stays -1 when the box is closed without a button, which also leads to the fallback.
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0 || chosen < 0 ||
        chosen >= static_cast<int>(answers.size())) {
        return fallback;
    }
    return answers[static_cast<size_t>(chosen)];
}

namespace {

bool StartVideo() {
    // SDL reads this hint while starting, so it must come before SDL_Init.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_Init(SDL_INIT_VIDEO) == 0;
}

}  // namespace

// video_ is declared before boxes_ and so is set by the time boxes_ is given it.
SdlMessageBoxSession::SdlMessageBoxSession() : video_(StartVideo()), boxes_(video_) {}

SdlMessageBoxSession::~SdlMessageBoxSession() {
    if (video_) {
        SDL_Quit();
    }
}

}  // namespace vornu
