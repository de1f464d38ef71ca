#pragma once

#include <string>

namespace vornu {

// The shell's own texts, each in one place, in CP932 as the runtime keeps them.
namespace texts {

std::string ErrorCaption();         // "エラー"
std::string SystemIniUnopenable();  // "system.iniファイルが開けませんでした"
std::string SystemIniDamaged();     // our own: the file exists but cannot be used
std::string SystemDatUnopenable();  // "system.datファイルが開けませんでした"
std::string StartFileUnopenable();  // "スタートファイル\r\n%sファイルが開けませんでした"
std::string ResolutionCaption();  // "解像度の確認"
std::string ScreenTooSmallQuestion();
std::string TooFewColoursQuestion();
std::string WindowUncreatable();         // "ウィンドウが作成できませんでした"
std::string ExitConfirmationCaption();   // "終了の確認"
std::string ExitConfirmationQuestion();  // "終了してもよろしいですか？"
std::string OkButton();                  // "OK" of a message box
std::string DialogOkButton();            // "ＯＫ" of the error dialog
std::string CancelButton();              // "キャンセル"
std::string YesButton();                 // "はい"
std::string NoButton();                  // "いいえ"

}  // namespace texts

}  // namespace vornu
