/*
 * Wires the record commands to the main window. Each of the six pick modes gets a click handler
 * that turns the clicked pixel into a point, builds a RecordPickContext of callbacks into the
 * window, and hands it to that mode's pick function. The context's dialog callback opens the
 * record dialog chosen by the editor's current PickMode. Grid-point 追加 and 総括表 open their dialogs
 * directly without entering a mode.
 */
#include "brasko/ui/RecordCommands.h"

#include <QLineEdit>

#include "brasko/app/CommandIds.h"
#include "brasko/app/PickModes.h"
#include "brasko/app/PlanView.h"
#include "brasko/app/RecordPicks.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/ui/AccumulationBlockDialog.h"
#include "brasko/ui/CarryBlockDialog.h"
#include "brasko/ui/GridPointDialog.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/MeshBlockVolumeDialog.h"
#include "brasko/ui/VolumeSummaryDialog.h"

namespace brasko {

namespace {

// The lambdas hold the window by reference, so the marks must not outlive it. The first callback
// repaints the image only; the second redraws the whole plan view.
PlanMarks Marks(TFrm_Menu& w) {
  return PlanMarks{&w.renderer(), [&w] { w.Image1->update(); }, [&w] { w.RedrawPlanView(); }};
}

// The point under the pixel as the read-out shows it: grid numbers in mode
// 0, site coordinates rounded as coordinates otherwise.
void ClickPoint(TFrm_Menu& w, int32_t x, int32_t y, bool grid, double& a, double& b) {
  PixelToModel(w.project(), w.view(), x, y, a, b, grid ? 1 : 0);
  if (grid) {
    a = GridReadOut(a, false), b = GridReadOut(b, false);
  } else {
    a = RoundValue(w.project(), a, kCoordinate), b = RoundValue(w.project(), b, kCoordinate);
  }
}

int ShowRecordDialog(TFrm_Menu& w) {
  EditorState& e = w.editor();
  Project& p = w.project();
  std::unique_ptr<QDialog> dialog;
  // Modes 65 and 66 share one dialog, as do 70 and 75. Any other mode returns kDialogCancel
  // without showing anything.
  switch (e.PickMode) {
    case 0: dialog = std::make_unique<TFrm_Koshi>(p, e, Marks(w), &w); break;
    case 65:
    case 66: dialog = std::make_unique<TFrm_HanIO>(p, e, Marks(w), &w); break;
    case 67: dialog = std::make_unique<TFrm_Sysek>(p, e, Marks(w), &w); break;
    case 70:
    case 75: dialog = std::make_unique<TFrm_Block>(p, e, Marks(w), &w); break;
    default: return kDialogCancel;
  }
  // Only an accepted exec counts as OK; every other result code maps to kDialogCancel.
  return dialog->exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
}

void RegisterRecordMode(TFrm_Menu& w, int32_t mode) {
  PickModeHandler h;
  // mode is captured by value because it is the loop variable of InstallRecordCommands. The window
  // is captured by reference, so it must outlive the handler.
  h.Click = [&w, mode](MouseButton button, int32_t x, int32_t y) {
    RecordPickContext c{w.project(), w.editor(), Marks(w), [&w] { return ShowRecordDialog(w); },
                        [&w] {
                          w.Edt_XI->clear();
                          w.Edt_YJ->clear();
                        },
                        [&w](double sx, double sy) {
                          // Tells whether a site point falls on the image with its edges included:
                          // a point that projects exactly to (Width, Height) still counts.
                          int32_t px = 0, py = 0;
                          ModelToPixel(w.project(), w.view(), sx, sy, px, py, 1);
                          return px >= 0 && py >= 0 && px <= w.Image1->canvas().Width() &&
                                 py <= w.Image1->canvas().Height();
                        }};
    double a = 0, b = 0;
    ClickPoint(w, x, y, mode == 0, a, b);
    // static_cast drops any fraction toward zero, so a read-out of 12.7 gives grid number 12.
    // Modes 65, 66 and 67 all go to PickCarryBlock.
    if (mode == 0) PickGridPoint(c, button, static_cast<int32_t>(a), static_cast<int32_t>(b));
    else if (mode == 70) PickMeshVolume(c, button, a, b);
    else if (mode == 75) PickBlockVolume(c, button, a, b);
    else PickCarryBlock(c, button, a, b);
  };
  // Cancelling clears only PickMode; the read-out boxes keep their text.
  h.Cancel = [&w] { w.editor().PickMode = kNoPickMode; };
  w.RegisterPickMode(mode, std::move(h));
}

}  // namespace

void InstallRecordCommands(TFrm_Menu& w) {
  for (int32_t mode : {0, 65, 66, 67, 70, 75}) {
    RegisterRecordMode(w, mode);
    w.ConnectPickModeCommands(mode);
  }
  // 追加 of grid points enters no mode: the dialog proposes number after number.
  w.ConnectCommand(kMnu_KAdd, [&w] {
    w.editor().EditSubMode = 0;
    // (0, 1) looks up the grid-point pick command. If none is found, the display is left as it is.
    if (const PickModeCommand* gridPoints = FindPickModeCommand(0, 1)) {
      const ForcedDisplay forced = ForcePickDisplay(w.project(), *gridPoints);
      if (forced.displayKind) w.SetDisplayMode(*forced.displayKind);
      // The plan view is redrawn only when ForcePickDisplay reports a change, and only after any
      // new display mode has been set.
      if (forced.changed) w.RedrawPlanView();
    }
    w.SetReadOutCaptions(true);
    TFrm_Koshi dialog(w.project(), w.editor(), Marks(w), &w);
    dialog.exec();
    // The plan view is redrawn once the dialog closes, whatever exec returned.
    w.RedrawPlanView();
  });
  w.ConnectCommand(kMnu_DspSo, [&w] {
    TFrm_DspSo dialog(w.project(), w.files().StartFolder, &w);
    dialog.exec();
  });
}

}  // namespace brasko
