/*
 * Supplies the updater's message texts as CP932 strings, converted from the literals here, for
 * callers to join with paths and versions.
 */
#include "updater/texts.h"

#include "platform/portable/cp932.h"

namespace vornu::updater::texts {

std::string CaptionVersionWord() {
    return Cp932Literal("アップデートVer");
}
std::string InstallDirNotFound() {
    return Cp932Literal("ゲームのインストールされた場所が見つかりませんでした");
}
std::string SystemIniUnopenable() {
    return Cp932Literal("system.iniファイルが開けませんでした");
}
std::string UpdateFinished() {
    return Cp932Literal("アップデート終了しました");
}
std::string FileUnopenableSuffix() {
    return Cp932Literal("ファイルが開けませんでした");
}
std::string UpdateFileDamaged() {
    return Cp932Literal("update.datファイルが壊れているため、アップデートを中断しました");
}
// Follows a path directly; the line break puts the notice of the stop on its own line.
std::string FileUnwritableSuffix() {
    return Cp932Literal("ファイルに書き込めませんでした\r\nアップデートを中断しました");
}

}  // namespace vornu::updater::texts
