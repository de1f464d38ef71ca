#pragma once

#include <string>
#include <vector>

namespace vornu {

enum class MessageButtons { kOk, kOkCancel, kYesNoCancel };
enum class MessageIcon { kNone, kError, kQuestion, kInformation };
enum class MessageAnswer { kOk, kCancel, kYes, kNo };

// Texts are CP932, as everywhere in the runtime; the backend converts them.
struct MessageBoxRequest {
    std::string caption;
    std::string text;
    MessageButtons buttons = MessageButtons::kOk;
    MessageIcon icon = MessageIcon::kNone;
    std::vector<std::string> button_labels;  // one per button, in the order of `buttons`
};

// Message boxes, also before a window exists. Every text is written to stderr in
// UTF-8 too, so that a player in a terminal sees it.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer Show(const MessageBoxRequest& request) = 0;
};

}  // namespace vornu
