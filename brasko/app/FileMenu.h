// The start of Brasko's project and the File menu of the main window, as
// steps over the project and the file locations: start-up,
// 新規, 開く, the five recent files, 条件読み込み, 上書き保存 and ﾌｧｲﾙ名を付けて
// 保存. The window calls these from its handlers and adds only what is its
// own (the printer set-up, closing). Each returns its code and what the
// window must show (FileCommandResult); the window applies that and redraws
// once.
//
// Every command that would replace the project asks the save question
// first; a cancelled question, a failed save or a cancelled Save As dialog
// after "Yes" cancels the command and leaves the project as it was. After
// "No" the project counts as changed until a project replaces it: an open
// whose dialog is cancelled or whose file is refused or unreadable leaves it
// changed, and the next 新規, 開く or 終了 asks again.
#pragma once

#include <cstdint>
#include <string>

#include "brasko/app/FileCommands.h"
#include "common/FileLocations.h"

namespace brasko {

struct Project;

struct FileMenuContext {
  Project& project;
  kelvaro::FileLocations& files;
};

// The project of a starting program: the file locations from
// startFolder/filepath.env (and the recent entries of the File menu), every
// table empty, the detour matrices, the manual-haul layer settings (layer 1
// only, top layer first), untitled, the template loaded, the view fitted.
// Without a usable template the message "初期設定ﾌｧｲﾙ(pirndata.ini)が見つかり
// ませんでした。" appears and the project starts from the default conditions
// the template would have held, so that no mesh width, block pitch or
// contour interval is zero. The caption is "Kelvaro－無題".
FileCommandResult StartProject(FileMenuContext& ctx, const std::string& startFolder);

// 新規: 0 done, -1 cancelled at the save question. A missing template keeps
// the previous conditions, lists, sections, frames and view state (with
// empty tables) after its message.
FileCommandResult NewProject(FileMenuContext& ctx);

// 開く: 0 opened (view fitted, caption set); 1 the dialog was cancelled or
// the file refused (after the reader's one message: the file's kind, its
// version or the damaged record); -1 cancelled at the save question or the
// read failed (after "ﾌｧｲﾙの読み込みに失敗しました。" alone).
FileCommandResult OpenProject(FileMenuContext& ctx);

// Recent file k (1..5), as 開く with the k-th entry of the recent list.
FileCommandResult OpenRecentFile(FileMenuContext& ctx, int k);

// 条件読み込み: no save question; the condition blocks of a chosen file
// replace the project's. 0 read (ModifiedFlag set, since every condition
// block changed; then "条件を変更すると計算結果が異なることがあります。
// 再計算を行って下さい。"), 1 cancelled or refused (after the reader's one
// message), -1 failed (after the read-failure message alone). The file's
// extension is not looked at: a file of another kind is read as far as it
// goes and fails as one that is no project. No redraw, no caption change.
FileCommandResult LoadConditions(FileMenuContext& ctx);

// 上書き保存 and ﾌｧｲﾙ名を付けて保存: SaveDataFile / SaveDataFileAs.
FileCommandResult SaveProject(FileMenuContext& ctx);
FileCommandResult SaveProjectAs(FileMenuContext& ctx);

// The question before the program ends (Exit and closing the window):
// 0 the program may end, -1 it stays (cancelled, or the save failed).
FileCommandResult ConfirmExit(FileMenuContext& ctx);

}  // namespace brasko
