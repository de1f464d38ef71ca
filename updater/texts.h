#pragma once

#include <string>

namespace vornu::updater::texts {

// The updater's own texts, each in one place, in CP932 like the game's.
std::string CaptionVersionWord();  // "アップデートVer", between the caption text and the version
std::string InstallDirNotFound();  // "ゲームのインストールされた場所が見つかりませんでした"
std::string SystemIniUnopenable();   // "system.iniファイルが開けませんでした"
std::string UpdateFinished();        // "アップデート終了しました"
std::string FileUnopenableSuffix();  // "ファイルが開けませんでした", after a full path
// Ours: the update file is cut short or holds a record no archive can take.
std::string UpdateFileDamaged();
// Ours: a write to an archive failed, after a full path.
std::string FileUnwritableSuffix();

}  // namespace vornu::updater::texts
