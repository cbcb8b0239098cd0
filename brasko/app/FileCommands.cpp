/*
 * Carries out the File commands on the project and the file locations: reading a whole data file
 * or only its condition blocks, loading the template, the open dialog, Save, Save As and the save
 * question. Each command records what the window must show in a WindowChanges inside
 * FileCommandResult, and a caller merges later steps with Add. After a whole file or the template
 * has been read, SwapInLoadedProject replaces the live project, and FinishLoad then picks the
 * display layer. The save paths call ShowWriteFailed so that a failure shows at most one message.
 */
#include "brasko/app/FileCommands.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <system_error>
#include <utility>

#include "brasko/io/ProjectFile.h"
#include "brasko/model/Project.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/MessageBox.h"

namespace brasko {

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

std::string MainWindowCaption(const kelvaro::FileLocations& loc) {
  // With an empty CurrentFileName the caption shows kUntitledName, so an untitled project never
  // gets an empty caption.
  return std::string("Kelvaro－") + (loc.CurrentFileName.empty() ? kelvaro::kUntitledName : loc.CurrentFileName);
}

namespace {

// A save that failed says so, unless the save refused the project and has
// already said why, writing nothing.
void ShowWriteFailed(int written) {
  // A refusal has already shown its reason, so it gets no second box.
  if (written == kDataFileRefused) return;
  platform::ShowMessage(kWriteFailedMessage, platform::kCaptionError, MsgButtons::Ok, MsgIcon::Exclamation);
}

// Replaces the loaded project with one read whole, keeping what is not
// stored in the file: the detour network, the manual-haul layer settings and
// the modified flag.
void SwapInLoadedProject(Project& live, Project& fresh) {
  // The detour vectors go into fresh by swap, and the layer settings and the flag are copied in,
  // so the move below carries them into live. Whatever fresh held in those places goes out with
  // the old project.
  fresh.DetourDistance.swap(live.DetourDistance);
  fresh.DetourHopCount.swap(live.DetourHopCount);
  fresh.DetourPath.swap(live.DetourPath);
  fresh.HaulLayerSelect = live.HaulLayerSelect;
  std::copy(std::begin(live.HaulLayerSwitches), std::end(live.HaulLayerSwitches), fresh.HaulLayerSwitches);
  fresh.HaulDistributionMethod = live.HaulDistributionMethod;
  fresh.ModifiedFlag = live.ModifiedFlag;
  // After the move, fresh is left in a moved-from state; LoadDataFile resets it right away.
  live = std::move(fresh);
}

// The display layer and the haul group after any load, and the menu states
// to compute again.
void FinishLoad(Project& p, const std::optional<LoadDisplayCommands>& commands, WindowChanges& changes) {
  changes.menuStates = true;
  // DisplayCommandsAfterLoad runs here, after the swap, so it reads the project that was just
  // loaded.
  changes.displayKind = SelectLayerAfterLoad(p, commands ? *commands : DisplayCommandsAfterLoad(p));
  // A loaded haul group of 0 is shown as group 1.
  if (p.ViewState.DisplayHaulGroup == 0) p.ViewState.DisplayHaulGroup = 1;
}

}  // namespace

void WindowChanges::Add(const WindowChanges& later) {
  // Optional parts take later's value only when later set one. The flags are OR-ed, so a true from
  // either side survives. For example, {fitView true} added to {menuStates true} gives both true.
  if (later.recentFiles) recentFiles = later.recentFiles;
  if (later.sectionBox) sectionBox = later.sectionBox;
  menuStates = menuStates || later.menuStates;
  if (later.displayKind) displayKind = later.displayKind;
  if (later.caption) caption = later.caption;
  fitView = fitView || later.fitView;
}

int32_t SelectLayerAfterLoad(Project& p, const LoadDisplayCommands& commands) {
  // The kind is worked out first and the layer flags are then set for that same kind, so the
  // returned value and the flags always agree.
  const int32_t kind = DisplayKindAfterLoad(p.ViewState, p.ContourMapShown, commands.manualHaul, commands.contour);
  SetDisplayFlags(p.ViewState, p.ContourMapShown, kind);
  return kind;
}

FileCommandResult LoadDataFile(Project& p, kelvaro::FileLocations& loc, const std::string& path,
                               int32_t conditionsOnly, std::optional<LoadDisplayCommands> commands) {
  FileCommandResult out;
  LoadResult read = ReadDataFile(path, conditionsOnly, loc.StartFolder);
  out.code = read.code;
  // Any nonzero read code returns before p or loc is touched.
  if (read.code != 0) return out;
  if (conditionsOnly == 0) {
    SwapInLoadedProject(p, *read.project);
    read.project.reset();
    std::string folder, name;
    // The chosen path sets the data folder and both file names, and it moves to the front of the
    // recent list.
    kelvaro::SplitFilePath(path, folder, name);
    loc.DataFolder = folder;
    loc.CurrentFileName = name;
    loc.LastFileName = name;
    kelvaro::AddRecentFile(loc, path);
    out.changes.recentFiles = loc.RecentFiles;
    out.changes.sectionBox = std::move(read.sectionBox);
  } else {
    // Only these six condition blocks come from the file. The tables, the file names and the
    // recent list stay, and the section box is rebuilt from the project that now holds the new
    // conditions.
    const Project& c = *read.project;
    p.Design = c.Design;
    p.Calc = c.Calc;
    p.SoilLayers = c.SoilLayers;
    p.Classes = c.Classes;
    p.Drawing = c.Drawing;
    p.RoundingRule = c.RoundingRule;
    out.changes.sectionBox = RebuildSectionBox(p);
  }
  FinishLoad(p, commands, out.changes);
  return out;
}

FileCommandResult LoadDefaultProject(Project& p, const kelvaro::FileLocations& loc,
                                     std::optional<LoadDisplayCommands> commands) {
  FileCommandResult out;
  // loc is const, so the template keeps the current names and the recent list.
  LoadResult read = LoadDefaultData(loc);
  out.code = read.code;
  if (read.code != 0) return out;
  SwapInLoadedProject(p, *read.project);
  out.changes.sectionBox = std::move(read.sectionBox);
  FinishLoad(p, commands, out.changes);
  return out;
}

FileCommandResult OpenDataFileDialog(Project& p, kelvaro::FileLocations& loc, int32_t conditionsOnly) {
  platform::FileDialogRequest req;
  req.title = conditionsOnly != 0 ? "条件読み込みﾌｧｲﾙを開く" : "ﾌｧｲﾙを開く";
  req.folder = loc.DataFolder;
  req.filter = kDataFileFilter;
  req.defaultExt = "pdw";
  // The dialog suggests the current name, or the last one when untitled, but only if that file
  // still exists in the data folder.
  const std::string& name = loc.CurrentFileName.empty() ? loc.LastFileName : loc.CurrentFileName;
  if (!name.empty() && kelvaro::PathExists(loc.DataFolder + name + kelvaro::kDataFileExtension))
    req.fileName = name + kelvaro::kDataFileExtension;
  const auto chosen = platform::FileDialogs().Open(req);
  // Code 1 means the dialog was cancelled and nothing was read.
  if (!chosen) return FileCommandResult{1, {}};
  return LoadDataFile(p, loc, chosen->path, conditionsOnly);
}

FileCommandResult SaveDataFileAs(Project& p, kelvaro::FileLocations& loc) {
  FileCommandResult out;
  platform::FileDialogRequest req;
  req.title = "ﾌｧｲﾙ名を付けて保存";
  req.folder = loc.DataFolder;
  req.filter = kDataFileFilter;
  req.defaultExt = "pdw";
  req.fileName = (loc.CurrentFileName.empty() ? std::string(kelvaro::kUntitledName) : loc.CurrentFileName) +
                 kelvaro::kDataFileExtension;
  req.confirmOverwrite = false;  // asked below, only for another file
  const auto chosen = platform::FileDialogs().Save(req);
  // The code is set to 1 in advance, so the cancel exits below return "cancelled".
  out.code = 1;
  if (!chosen) return out;

  std::string folder, name;
  kelvaro::SplitFilePath(chosen->path, folder, name);
  const std::string target = folder + name + kelvaro::kDataFileExtension;
  // Saving over the current file itself is not asked about. Only another existing file gets the
  // overwrite question, with No as its default.
  const bool ownFile = !loc.CurrentFileName.empty() && kelvaro::SameFile(target, kelvaro::CurrentDataFilePath(loc));
  if (!ownFile && kelvaro::PathExists(target)) {
    if (platform::ShowMessage(kelvaro::OverwriteQuestion(name + kelvaro::kDataFileExtension), platform::kCaptionConfirm,
                              MsgButtons::YesNo, MsgIcon::Question, 2) != MsgResult::Yes)
      return out;
  }

  const std::string oldFolder = loc.DataFolder;
  const std::string oldName = loc.CurrentFileName;
  loc.DataFolder = folder;
  loc.CurrentFileName = name;
  // If the write fails, the previous folder and name are put back, so loc is the same as before
  // the command.
  if (const int written = WriteDataFile(p, target); written != 0) {
    loc.DataFolder = oldFolder;
    loc.CurrentFileName = oldName;
    ShowWriteFailed(written);
    out.code = -1;
    return out;
  }
  loc.LastFileName = loc.CurrentFileName;
  out.changes.caption = MainWindowCaption(loc);
  p.ModifiedFlag = 0;
  kelvaro::AddRecentFile(loc, target);
  out.changes.recentFiles = loc.RecentFiles;
  out.code = 0;
  return out;
}

FileCommandResult SaveDataFile(Project& p, kelvaro::FileLocations& loc) {
  if (loc.CurrentFileName.empty()) return SaveDataFileAs(p, loc);
  // A titled project that is not modified is not written and still returns 0.
  if (p.ModifiedFlag != 1) return FileCommandResult{0, {}};
  // This overload writes to the current data file named by loc.
  if (const int written = WriteDataFile(p, loc); written != 0) {
    ShowWriteFailed(written);
    return FileCommandResult{-1, {}};
  }
  p.ModifiedFlag = 0;
  return FileCommandResult{0, {}};
}

FileCommandResult ConfirmSaveChanges(Project& p, kelvaro::FileLocations& loc) {
  if (p.ModifiedFlag != 1) return FileCommandResult{0, {}};
  const MsgResult answer = platform::ShowMessage(kSaveChangesQuestion, platform::kCaptionConfirm,
                                                 MsgButtons::YesNoCancel, MsgIcon::Question);
  if (answer == MsgResult::Yes) {
    if (loc.CurrentFileName.empty()) {
      FileCommandResult saved = SaveDataFileAs(p, loc);
      // A cancelled Save As (1) and a failed one (-1) both become -1, so the caller stops. Any
      // changes the dialog produced are still passed on.
      if (saved.code != 0) return FileCommandResult{-1, std::move(saved.changes)};
      p.ModifiedFlag = 0;
      return saved;
    }
    if (const int written = WriteDataFile(p, loc); written != 0) {
      ShowWriteFailed(written);
      return FileCommandResult{-1, {}};
    }
    p.ModifiedFlag = 0;
    return FileCommandResult{0, {}};
  }
  // No: the command goes on without saving. The project stays changed until
  // another one replaces it; a command that then replaces nothing (its
  // dialog cancelled, its file refused) leaves it to be asked about again.
  if (answer == MsgResult::No) return FileCommandResult{0, {}};
  // Cancel, or any other answer, stops the command with ModifiedFlag unchanged.
  return FileCommandResult{-1, {}};
}

}  // namespace brasko
