#include "brasko/app/FileCommands.h"

#include <filesystem>
#include <system_error>

#include "brasko/io/ProjectFile.h"
#include "brasko/model/Project.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/MessageBox.h"

namespace brasko {

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

std::string MainWindowCaption(const kelvaro::FileLocations& loc) {
  return std::string("Kelvaro－") + (loc.CurrentFileName.empty() ? kelvaro::kUntitledName : loc.CurrentFileName);
}

namespace {

void ShowWriteFailed() {
  platform::ShowMessage(kWriteFailedMessage, platform::kCaptionError, MsgButtons::Ok, MsgIcon::Exclamation);
}

}  // namespace

int OpenDataFileDialog(Project& p, kelvaro::FileLocations& loc, MainWindowHooks& hooks, int32_t conditionsOnly) {
  platform::FileDialogRequest req;
  req.title = conditionsOnly != 0 ? "条件読み込みﾌｧｲﾙを開く" : "ﾌｧｲﾙを開く";
  req.folder = loc.DataFolder;
  req.filter = kDataFileFilter;
  req.defaultExt = "pdw";
  const std::string& name = loc.CurrentFileName.empty() ? loc.LastFileName : loc.CurrentFileName;
  if (!name.empty() && kelvaro::PathExists(loc.DataFolder + name + kelvaro::kDataFileExtension))
    req.fileName = name + kelvaro::kDataFileExtension;
  const auto chosen = platform::FileDialogs().Open(req);
  if (!chosen) return 1;
  return ReadDataFile(p, loc, hooks, chosen->path, conditionsOnly);
}

int SaveDataFileAs(Project& p, kelvaro::FileLocations& loc, MainWindowHooks& hooks) {
  platform::FileDialogRequest req;
  req.title = "ﾌｧｲﾙ名を付けて保存";
  req.folder = loc.DataFolder;
  req.filter = kDataFileFilter;
  req.defaultExt = "pdw";
  req.fileName = (loc.CurrentFileName.empty() ? std::string(kelvaro::kUntitledName) : loc.CurrentFileName) +
                 kelvaro::kDataFileExtension;
  req.confirmOverwrite = false;  // asked below, only for another file
  const auto chosen = platform::FileDialogs().Save(req);
  if (!chosen) return 1;

  std::string folder, name;
  kelvaro::SplitFilePath(chosen->path, folder, name);
  const std::string target = folder + name + kelvaro::kDataFileExtension;
  const bool ownFile = !loc.CurrentFileName.empty() && kelvaro::SameFile(target, kelvaro::CurrentDataFilePath(loc));
  if (!ownFile && kelvaro::PathExists(target)) {
    if (platform::ShowMessage(kelvaro::OverwriteQuestion(name + kelvaro::kDataFileExtension), platform::kCaptionConfirm,
                              MsgButtons::YesNo, MsgIcon::Question, 2) != MsgResult::Yes)
      return 1;
  }

  const std::string oldFolder = loc.DataFolder;
  const std::string oldName = loc.CurrentFileName;
  loc.DataFolder = folder;
  loc.CurrentFileName = name;
  if (WriteDataFile(p, target) != 0) {
    loc.DataFolder = oldFolder;
    loc.CurrentFileName = oldName;
    ShowWriteFailed();
    return -1;
  }
  loc.LastFileName = loc.CurrentFileName;
  hooks.SetCaption(MainWindowCaption(loc));
  p.ModifiedFlag = 0;
  kelvaro::AddRecentFile(loc, target);
  hooks.ShowRecentFiles(loc.RecentFiles);
  return 0;
}

int SaveDataFile(Project& p, kelvaro::FileLocations& loc, MainWindowHooks& hooks) {
  if (loc.CurrentFileName.empty()) return SaveDataFileAs(p, loc, hooks);
  if (p.ModifiedFlag != 1) return 0;
  if (WriteDataFile(p, loc) != 0) {
    ShowWriteFailed();
    return -1;
  }
  p.ModifiedFlag = 0;
  return 0;
}

int ConfirmSaveChanges(Project& p, kelvaro::FileLocations& loc, MainWindowHooks& hooks) {
  if (p.ModifiedFlag != 1) return 0;
  const MsgResult answer = platform::ShowMessage(kSaveChangesQuestion, platform::kCaptionConfirm,
                                                 MsgButtons::YesNoCancel, MsgIcon::Question);
  if (answer == MsgResult::Yes) {
    if (loc.CurrentFileName.empty()) {
      if (SaveDataFileAs(p, loc, hooks) != 0) return -1;
    } else if (WriteDataFile(p, loc) != 0) {
      ShowWriteFailed();
      return -1;
    }
    p.ModifiedFlag = 0;
    return 0;
  }
  if (answer == MsgResult::No) {
    p.ModifiedFlag = 0;
    return 0;
  }
  return -1;
}

}  // namespace brasko
