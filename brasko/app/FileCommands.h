// The File commands' shared steps: the open dialog, the question before
// unsaved changes would be lost, Save and Save As. The dialogs and message
// boxes go through the platform services (platform/core/FileDialogs.h,
// MessageBox.h); the main window goes through MainWindowHooks.
#pragma once

#include <cstdint>
#include <string>

#include "common/FileLocations.h"
#include "brasko/io/MainWindowHooks.h"

namespace brasko {

struct Project;

inline constexpr const char* kSaveChangesQuestion = "ﾃﾞｰﾀが変更されています。保存終了しますか？";
inline constexpr const char* kDataFileFilter = "「ﾃﾞｰﾀﾌｧｲﾙ (*.pdw)」|*.PDW";

// "Kelvaro－" and the current file name, or "Kelvaro－無題" while untitled.
std::string MainWindowCaption(const kelvaro::FileLocations& loc);


// File > Open (conditionsOnly 0) and File > 条件読み込み (1): shows the open
// dialog in the data folder and reads the chosen file. 1 when the dialog was
// cancelled, otherwise the result of ReadDataFile.
int OpenDataFileDialog(Project& p, kelvaro::FileLocations& loc, MainWindowHooks& hooks, int32_t conditionsOnly);

// Asks "ﾃﾞｰﾀが変更されています。保存終了しますか？" (Yes/No/Cancel) when the
// project is modified. 0: the command may go on (saved, or changes
// discarded with No, or nothing to save). -1: cancelled, or the save after
// Yes failed or its Save As dialog was cancelled; ModifiedFlag stays set and
// the command must stop.
int ConfirmSaveChanges(Project& p, kelvaro::FileLocations& loc, MainWindowHooks& hooks);

// File > ﾌｧｲﾙ名を付けて保存. The chosen name is kept whole; only a last
// extension is replaced by ".pdw". Replacing another existing file asks
// first. 0 saved (file names, caption, recent list updated, ModifiedFlag
// cleared); 1 cancelled (nothing changed); -1 the write failed (after
// kWriteFailedMessage; names restored, ModifiedFlag kept).
int SaveDataFileAs(Project& p, kelvaro::FileLocations& loc, MainWindowHooks& hooks);

// File > 上書き保存: an untitled project goes through SaveDataFileAs; a
// titled one is written only when modified. 0 saved or nothing to save,
// 1 Save As cancelled, -1 failed (after the message; ModifiedFlag kept).
int SaveDataFile(Project& p, kelvaro::FileLocations& loc, MainWindowHooks& hooks);

}  // namespace brasko
