/*
 * Builds requests for the platform's message boxes, taking the button labels from the shared
 * texts. Each function fills in a request and passes it to Show; the two questions hand back an
 * answer, while the two error boxes drop it.
 */
#include "shell/message_boxes.h"

#include "shell/runtime.h"
#include "shell/texts.h"

namespace vornu {

void ShowErrorMessage(Runtime& runtime, const std::string& text) {
    MessageBoxRequest request;
    request.caption = texts::ErrorCaption();
    request.text = text;
    request.buttons = MessageButtons::kOk;
    request.icon = MessageIcon::kError;
    request.button_labels = {texts::OkButton()};
    runtime.platform.message_boxes.Show(request);
}

// Returns the answer unchanged, so the caller has to tell No from Cancel. The labels follow the
// order in the button set's name.
MessageAnswer AskYesNoCancel(Runtime& runtime, const std::string& caption,
                             const std::string& text) {
    MessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    request.buttons = MessageButtons::kYesNoCancel;
    request.icon = MessageIcon::kQuestion;
    request.button_labels = {texts::YesButton(), texts::NoButton(), texts::CancelButton()};
    return runtime.platform.message_boxes.Show(request);
}

bool ConfirmExit(Runtime& runtime) {
    MessageBoxRequest request;
    request.caption = texts::ExitConfirmationCaption();
    request.text = texts::ExitConfirmationQuestion();
    request.buttons = MessageButtons::kOkCancel;
    request.icon = MessageIcon::kQuestion;
    request.button_labels = {texts::DialogOkButton(), texts::CancelButton()};
    // Only an explicit OK confirms; any other answer keeps the game running.
    return runtime.platform.message_boxes.Show(request) == MessageAnswer::kOk;
}

// Takes its text from runtime.error, which must be filled in before the call.
void ShowRuntimeErrorDialog(Runtime& runtime) {
    MessageBoxRequest request;
    request.caption = texts::ErrorCaption();
    request.text = runtime.error.text;
    request.buttons = MessageButtons::kOk;
    request.icon = MessageIcon::kError;
    request.button_labels = {texts::DialogOkButton()};
    runtime.platform.message_boxes.Show(request);
}

}  // namespace vornu
