#include "brasko/app/FileMenu.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/Tables.h"
#include "platform/core/MessageBox.h"

namespace brasko {

using platform::MsgButtons;
using platform::MsgIcon;

namespace {

void ShowReadFailed() {
  platform::ShowMessage(kReadFailedMessage, platform::kCaptionError, MsgButtons::Ok, MsgIcon::Exclamation);
}

// Loads the template and reports why it could not be used. Code 0 when
// loaded.
FileCommandResult LoadTemplate(FileMenuContext& ctx) {
  FileCommandResult r = LoadDefaultProject(ctx.project, ctx.files);
  if (r.code == -1)
    platform::ShowMessage(kTemplateMissingMessage, platform::kCaptionNotice, MsgButtons::Ok, MsgIcon::Exclamation);
  else if (r.code == -2)
    ShowReadFailed();
  // 1: the loader has shown its own message (the version, or the record it
  // refuses), the only one.
  return r;
}

void FitAndCaption(FileMenuContext& ctx, WindowChanges& changes) {
  changes.fitView = true;
  changes.caption = MainWindowCaption(ctx.files);
}

// After a read of a whole data file: fitted view and the file's caption, or
// one box for a failure: the failed read where the reader said nothing,
// none after a refusal that said why.
FileCommandResult FinishOpen(FileMenuContext& ctx, FileCommandResult before, const FileCommandResult& read) {
  before.changes.Add(read.changes);
  if (read.code == -1) {
    ShowReadFailed();
    before.code = -1;
    return before;
  }
  if (read.code != 0) {
    before.code = 1;
    return before;
  }
  // The project on screen is the file as read: the one before, saved or
  // not at the question, is gone.
  ctx.project.ModifiedFlag = 0;
  FitAndCaption(ctx, before.changes);
  before.code = 0;
  return before;
}

}  // namespace

FileCommandResult StartProject(FileMenuContext& ctx, const std::string& startFolder) {
  Project& p = ctx.project;
  FileCommandResult out;
  kelvaro::LoadFilePathEnv(ctx.files, startFolder);
  ctx.files.CurrentFileName.clear();
  out.changes.caption = MainWindowCaption(ctx.files);
  out.changes.recentFiles = ctx.files.RecentFiles;
  AllocateProjectTables(p);
  AllocateDetourMatrices(p);
  p.HaulLayerSelect = 0;
  std::fill(std::begin(p.HaulLayerSwitches), std::end(p.HaulLayerSwitches), 0);
  p.HaulLayerSwitches[0] = 1;
  p.HaulDistributionMethod = 0;
  const FileCommandResult loaded = LoadTemplate(ctx);
  out.changes.Add(loaded.changes);
  if (loaded.code != 0) {
    // Without the template every condition would be zero, and zero mesh
    // widths, block pitches and contour intervals cannot be drawn or
    // calculated with: start from the conditions the template is made of.
    DefaultConditions(p);
    out.changes.sectionBox = RebuildSectionBox(p);
    out.changes.menuStates = true;
    out.changes.displayKind = SelectLayerAfterLoad(p, DisplayCommandsAfterLoad(p));
  }
  p.ModifiedFlag = 0;
  FitAndCaption(ctx, out.changes);
  return out;
}

FileCommandResult NewProject(FileMenuContext& ctx) {
  FileCommandResult out = ConfirmSaveChanges(ctx.project, ctx.files);
  if (out.code != 0) return out;
  AllocateProjectTables(ctx.project);
  ctx.files.CurrentFileName.clear();
  out.changes.Add(LoadTemplate(ctx).changes);
  // The project before is gone, with or without the template: an empty
  // untitled one has nothing to save.
  ctx.project.ModifiedFlag = 0;
  FitAndCaption(ctx, out.changes);
  return out;
}

FileCommandResult OpenProject(FileMenuContext& ctx) {
  FileCommandResult out = ConfirmSaveChanges(ctx.project, ctx.files);
  if (out.code != 0) return out;
  const FileCommandResult read = OpenDataFileDialog(ctx.project, ctx.files, 0);
  return FinishOpen(ctx, std::move(out), read);
}

FileCommandResult OpenRecentFile(FileMenuContext& ctx, int k) {
  if (k < 1 || k > kelvaro::kRecentFileCount) return FileCommandResult{1, {}};
  const std::string path = ctx.files.RecentFiles[static_cast<std::size_t>(k - 1)];
  if (path.empty()) return FileCommandResult{1, {}};
  FileCommandResult out = ConfirmSaveChanges(ctx.project, ctx.files);
  if (out.code != 0) return out;
  const FileCommandResult read = LoadDataFile(ctx.project, ctx.files, path, 0);
  return FinishOpen(ctx, std::move(out), read);
}

FileCommandResult LoadConditions(FileMenuContext& ctx) {
  FileCommandResult r = OpenDataFileDialog(ctx.project, ctx.files, 1);
  // One box, as for 開く.
  if (r.code == -1) {
    ShowReadFailed();
    return r;
  }
  if (r.code != 0) {
    r.code = 1;
    return r;
  }
  // Every condition block was replaced: closing must ask before they are lost.
  ctx.project.ModifiedFlag = 1;
  platform::ShowMessage(kConditionsLoadedMessage, platform::kCaptionNotice, MsgButtons::Ok, MsgIcon::Exclamation);
  return r;
}

FileCommandResult SaveProject(FileMenuContext& ctx) { return SaveDataFile(ctx.project, ctx.files); }

FileCommandResult SaveProjectAs(FileMenuContext& ctx) { return SaveDataFileAs(ctx.project, ctx.files); }

FileCommandResult ConfirmExit(FileMenuContext& ctx) { return ConfirmSaveChanges(ctx.project, ctx.files); }

}  // namespace brasko
