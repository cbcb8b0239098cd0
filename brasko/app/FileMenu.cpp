#include "brasko/app/FileMenu.h"

#include <algorithm>

#include "brasko/model/DefaultConditions.h"
#include "brasko/app/FileCommands.h"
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

// Loads the template and reports why it could not be used. 0 when loaded.
int LoadTemplate(FileMenuContext& ctx) {
  const int r = LoadDefaultData(ctx.project, ctx.files, ctx.hooks);
  if (r == -1)
    platform::ShowMessage(kTemplateMissingMessage, platform::kCaptionNotice, MsgButtons::Ok, MsgIcon::Exclamation);
  else if (r == -2)
    ShowReadFailed();
  // 1: the loader has shown its version message.
  return r;
}

void FitAndCaption(FileMenuContext& ctx) {
  if (ctx.zoomToFit) ctx.zoomToFit();
  ctx.hooks.SetCaption(MainWindowCaption(ctx.files));
}

// After a read of a whole data file: fitted view and the file's caption, or
// the failure message.
int FinishOpen(FileMenuContext& ctx, int result) {
  if (result == -1) {
    ShowReadFailed();
    return -1;
  }
  if (result != 0) return 1;
  FitAndCaption(ctx);
  return 0;
}

}  // namespace

void StartProject(FileMenuContext& ctx, const std::string& startFolder) {
  Project& p = ctx.project;
  kelvaro::LoadFilePathEnv(ctx.files, startFolder);
  ctx.files.CurrentFileName.clear();
  ctx.hooks.SetCaption(MainWindowCaption(ctx.files));
  ctx.hooks.ShowRecentFiles(ctx.files.RecentFiles);
  AllocateProjectTables(p);
  AllocateDetourMatrices(p);
  p.HaulLayerSelect = 0;
  std::fill(std::begin(p.HaulLayerSwitches), std::end(p.HaulLayerSwitches), 0);
  p.HaulLayerSwitches[0] = 1;
  p.HaulDistributionMethod = 0;
  if (LoadTemplate(ctx) != 0) {
    // Without the template every condition would be zero, and zero mesh
    // widths, block pitches and contour intervals cannot be drawn or
    // calculated with: start from the conditions the template is made of.
    DefaultConditions(p);
    RebuildSectionBox(p, ctx.hooks);
    ctx.hooks.UpdateMenuStates();
    const int32_t kind = DisplayKindAfterLoad(p.ViewState, p.ContourMapShown, ctx.hooks.ManualHaulDisplayEnabled(),
                                              ctx.hooks.ContourDisplayEnabled());
    SetDisplayFlags(p.ViewState, p.ContourMapShown, kind);
    ctx.hooks.SetDisplayMode(kind);
  }
  p.ModifiedFlag = 0;
  FitAndCaption(ctx);
}

int NewProject(FileMenuContext& ctx) {
  if (ConfirmSaveChanges(ctx.project, ctx.files, ctx.hooks) != 0) return -1;
  AllocateProjectTables(ctx.project);
  ctx.files.CurrentFileName.clear();
  LoadTemplate(ctx);
  FitAndCaption(ctx);
  return 0;
}

int OpenProject(FileMenuContext& ctx) {
  if (ConfirmSaveChanges(ctx.project, ctx.files, ctx.hooks) != 0) return -1;
  return FinishOpen(ctx, OpenDataFileDialog(ctx.project, ctx.files, ctx.hooks, 0));
}

int OpenRecentFile(FileMenuContext& ctx, int k) {
  if (k < 1 || k > kelvaro::kRecentFileCount) return 1;
  const std::string path = ctx.files.RecentFiles[static_cast<std::size_t>(k - 1)];
  if (path.empty()) return 1;
  if (ConfirmSaveChanges(ctx.project, ctx.files, ctx.hooks) != 0) return -1;
  return FinishOpen(ctx, ReadDataFile(ctx.project, ctx.files, ctx.hooks, path, 0));
}

int LoadConditions(FileMenuContext& ctx) {
  const int r = OpenDataFileDialog(ctx.project, ctx.files, ctx.hooks, 1);
  if (r == -1) {
    ShowReadFailed();
    return -1;
  }
  if (r != 0) return 1;
  // Every condition block was replaced: closing must ask before they are lost.
  ctx.project.ModifiedFlag = 1;
  platform::ShowMessage(kConditionsLoadedMessage, platform::kCaptionNotice, MsgButtons::Ok, MsgIcon::Exclamation);
  return 0;
}

int SaveProject(FileMenuContext& ctx) { return SaveDataFile(ctx.project, ctx.files, ctx.hooks); }

int SaveProjectAs(FileMenuContext& ctx) { return SaveDataFileAs(ctx.project, ctx.files, ctx.hooks); }

int ConfirmExit(FileMenuContext& ctx) { return ConfirmSaveChanges(ctx.project, ctx.files, ctx.hooks); }

}  // namespace brasko
