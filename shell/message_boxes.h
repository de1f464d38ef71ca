#pragma once

#include <string>

#include "platform/message_box.h"

namespace vornu {

struct Runtime;

// A message box with caption "エラー" and one OK button.
void ShowErrorMessage(Runtime& runtime, const std::string& text);

// A "解像度の確認" style question with Yes, No and Cancel.
MessageAnswer AskYesNoCancel(Runtime& runtime, const std::string& caption, const std::string& text);

// The exit confirmation: OK or Cancel.
bool ConfirmExit(Runtime& runtime);

// The runtime-error dialog: caption "エラー", the error text, one "ＯＫ" button.
void ShowRuntimeErrorDialog(Runtime& runtime);

}  // namespace vornu
