/*
 * Supplies the fixed captions, questions and button labels of the shell's message boxes and
 * dialogs, built anew as CP932 strings on each call.
 */
#include "shell/texts.h"

#include "platform/portable/cp932.h"

namespace vornu::texts {

std::string ErrorCaption() {
    return Cp932Literal("エラー");
}
std::string SystemIniUnopenable() {
    return Cp932Literal("system.iniファイルが開けませんでした");
}
std::string SystemIniDamaged() {
    return Cp932Literal("system.iniファイルが壊れています");
}
std::string SystemDatUnopenable() {
    return Cp932Literal("system.datファイルが開けませんでした");
}
// The caller searches for "%s" and puts the file name in its place, so the marker has to survive
// any rewording.
std::string StartFileUnopenable() {
    return Cp932Literal("スタートファイル\r\n%sファイルが開けませんでした");
}
std::string ResolutionCaption() {
    return Cp932Literal("解像度の確認");
}
std::string ScreenTooSmallQuestion() {
    return Cp932Literal(
        "現在の画面サイズがゲーム画面よりも小さいので\nフルスクリーンモードで起動します\n"
        "次回からフルスクリーンモードで起動するようにしますか");
}
std::string TooFewColoursQuestion() {
    return Cp932Literal(
        "現在の表示色がゲームの表示色よりも少ないので\nフルスクリーンモードで起動します\n"
        "次回からフルスクリーンモードで起動するようにしますか");
}
std::string WindowUncreatable() {
    return Cp932Literal("ウィンドウが作成できませんでした");
}
std::string ExitConfirmationCaption() {
    return Cp932Literal("終了の確認");
}
std::string ExitConfirmationQuestion() {
    return Cp932Literal("終了してもよろしいですか？");
}
// Plain ASCII has the same bytes in CP932, so no conversion is needed, unlike the full-width label
// of the error dialog below.
std::string OkButton() {
    return "OK";
}
std::string DialogOkButton() {
    return Cp932Literal("ＯＫ");
}
std::string CancelButton() {
    return Cp932Literal("キャンセル");
}
std::string YesButton() {
    return Cp932Literal("はい");
}
std::string NoButton() {
    return Cp932Literal("いいえ");
}

}  // namespace vornu::texts
