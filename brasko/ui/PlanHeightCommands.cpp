/*
 * Installs the plan-height pick modes and the grid interval command. In modes 87 and 88 a left
 * click opens 計画高変更, and in 97 and 98 it opens 計画高設定, each on the region around the clicked point.
 * The click first writes the rounded point to the coordinate fields and marks the region. After
 * the dialog the marks come off, and the plan view is redrawn only when the dialog was accepted.
 */
#include "brasko/ui/PlanHeightCommands.h"

#include <QLineEdit>

#include "brasko/app/CommandIds.h"
#include "brasko/app/PlanRegion.h"
#include "brasko/app/PlanView.h"
#include "brasko/app/PlanViewRenderer.h"
#include "brasko/model/BoundaryTrace.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/ui/GridIntervalDialog.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/PlanHeightChangeDialog.h"
#include "brasko/ui/PlanHeightSettingDialog.h"

namespace brasko {
namespace {

// A left click: the plan region around the clicked site point is selected
// and marked, its dialog works on it, and the marks are taken off again.
void PickPlanHeightRegion(TFrm_Menu& w, int32_t mode, int32_t px, int32_t py) {
  Project& p = w.project();
  double x = 0, y = 0;
  PixelToModel(p, w.view(), px, py, x, y, 0);
  x = RoundValue(p, x, kCoordinate);
  y = RoundValue(p, y, kCoordinate);
  w.Edt_XI->setText(QString::fromStdString(FormatValue(p, x, kCoordinate)));
  w.Edt_YJ->setText(QString::fromStdString(FormatValue(p, y, kCoordinate)));

  platform::Canvas& canvas = w.Image1->canvas();
  // A non-zero result ends the click before anything is marked or any dialog opens.
  if (SelectGridPointsInPlanRegion(p, w.view(), canvas, x, y, 0) != 0) return;
  TracedPolygon ring;
  // A failed trace still opens the dialog; only the yellow outline is left out.
  const bool traced = TracePlanPolygon(p, x, y, ring) >= 0;
  if (traced) w.renderer().DrawPlanOutline(ring, platform::clYellow);
  w.Image1->update();

  if (mode == 87 || mode == 88) {
    TFrm_KekC dialog(p, w.editor(), x, y, &w);
    dialog.exec();
  } else {
    TFrm_KekS dialog(p, w.editor(), x, y, &w);
    dialog.exec();
  }
  // The call with 1 takes off the selection marks that the call with 0 put on.
  SelectGridPointsInPlanRegion(p, w.view(), canvas, x, y, 1);
  if (traced) w.renderer().DrawPlanOutline(ring, platform::clWhite);
  // The plan heights may have changed: contours and cut/fill follow them.
  if (w.editor().DialogAccepted == 1) w.RedrawPlanView();
  w.Image1->update();
}

void RegisterPlanHeightMode(TFrm_Menu& w, int32_t mode) {
  PickModeHandler h;
  h.Click = [&w, mode](MouseButton button, int32_t x, int32_t y) {
    // A right click, like cancel, leaves the pick mode without a dialog; other buttons do nothing.
    if (button == MouseButton::Right) {
      w.editor().PickMode = kNoPickMode;
      return;
    }
    if (button == MouseButton::Left) PickPlanHeightRegion(w, mode, x, y);
  };
  h.Cancel = [&w] { w.editor().PickMode = kNoPickMode; };
  w.RegisterPickMode(mode, std::move(h));
}

}  // namespace

void InstallPlanHeightCommands(TFrm_Menu& w) {
  for (int32_t mode : {87, 88, 97, 98}) {
    RegisterPlanHeightMode(w, mode);
    w.ConnectPickModeCommands(mode);
  }
  w.ConnectCommand(kMnu_TKKk, [&w] {
    // Without grid points, the 格子点間隔 command does nothing.
    if (w.project().GridPointCount <= 0) return;
    TKH_Dist dialog(w.project(), w.files().StartFolder, &w);
    dialog.SetDisplayFunctions([&w](int32_t kind) { w.SetDisplayMode(kind); }, [&w] { w.RedrawPlanView(); });
    dialog.exec();
  });
}

}  // namespace brasko
