#include "brasko/ui/RecordCommands.h"

#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "brasko/app/CommandIds.h"
#include "brasko/app/DisplayMode.h"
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

PlanMarks Marks(TFrm_Menu& w) {
  return PlanMarks{&w.renderer(), [&w] { w.Image1->update(); }, [&w] { w.RedrawPlanView(); }};
}

// The display a family of modes needs; true when it had to be forced.
bool ForceDisplay(TFrm_Menu& w, int32_t mode, int32_t stage) {
  ViewState& v = w.project().ViewState;
  if (mode == 0) {
    if (v.LayerFlags[kLayerGridPoints] == 1) return false;
    v.ShowGridPointGrid = 1;
    w.SetDisplayMode(kShowGridPoints);
    return true;
  }
  const bool mesh = mode == 70, block = mode == 75;
  if ((mesh || block) && stage == 0) {
    const int layer = mesh ? kLayerMeshesBefore : kLayerBlocksBefore;
    if (v.LayerFlags[layer] == 1) return false;
    (mesh ? v.ShowMeshGrid : v.ShowBlockGrid) = 1;
    w.SetDisplayMode(mesh ? kShowMeshesBefore : kShowBlocksBefore);
    return true;
  }
  const int layer = mesh ? kLayerMeshesAfter : kLayerBlocksAfter;
  if (v.ShowSectionBoundaries == 1 && v.LayerFlags[layer] == 1) return false;
  v.ShowSectionBoundaries = 1;
  (mesh ? v.ShowMeshGrid : v.ShowBlockGrid) = 1;
  w.SetDisplayMode(mesh ? kShowMeshesAfter : kShowBlocksAfter);
  return true;
}

// Enters a record pick mode: guard, sub-mode, display, read-out, prompt,
// commands greyed.
void EnterRecordMode(TFrm_Menu& w, int32_t mode, int32_t subMode, const char* prompt) {
  Project& p = w.project();
  if (mode != 0 && w.RequireSectionSelected() != 0) return;
  EditorState& e = w.editor();
  e.EditSubMode = subMode;
  if (ForceDisplay(w, mode, p.Calc.VolumeEditStage)) w.RedrawPlanView();
  w.SetReadOutCaptions(mode == 0);
  w.Lbl_Msg->setText(QString::fromUtf8(prompt));
  w.Lbl_Msg->show();
  e.PickMode = mode;
  e.PickStep = 0;
  e.CrosshairX = -1;
  w.DisableAllCommands();
}

void VolumeCommand(TFrm_Menu& w, int32_t mode, int32_t basis, int32_t stage) {
  CalcConditions& calc = w.project().Calc;
  calc.VolumeEditBasis = basis;
  calc.VolumeEditStage = stage;
  EnterRecordMode(w, mode, 0,
                  mode == 70 ? "訂正するﾒｯｼｭ土量を指定して下さい。" : "訂正するﾌﾞﾛｯｸ土量を指定して下さい。");
}

// The point under the pixel: grid numbers (rounded, halves down) in mode 0,
// site coordinates rounded as coordinates otherwise.
void ClickPoint(TFrm_Menu& w, int32_t x, int32_t y, bool grid, double& a, double& b) {
  PixelToModel(w.project(), w.view(), x, y, a, b, grid ? 1 : 0);
  if (grid) {
    a = std::ceil(a - 0.5), b = std::ceil(b - 0.5);
  } else {
    a = RoundValue(w.project(), a, kCoordinate), b = RoundValue(w.project(), b, kCoordinate);
  }
}

int ShowRecordDialog(TFrm_Menu& w) {
  EditorState& e = w.editor();
  Project& p = w.project();
  std::unique_ptr<QDialog> dialog;
  switch (e.PickMode) {
    case 0: dialog = std::make_unique<TFrm_Koshi>(p, e, Marks(w), &w); break;
    case 65:
    case 66: dialog = std::make_unique<TFrm_HanIO>(p, e, Marks(w), &w); break;
    case 67: dialog = std::make_unique<TFrm_Sysek>(p, e, Marks(w), &w); break;
    case 70:
    case 75: dialog = std::make_unique<TFrm_Block>(p, e, Marks(w), &w); break;
    default: return kDialogCancel;
  }
  return dialog->exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
}

void RegisterRecordMode(TFrm_Menu& w, int32_t mode) {
  PickModeHandler h;
  h.Click = [&w, mode](MouseButton button, int32_t x, int32_t y) {
    RecordPickContext c{w.project(), w.editor(), Marks(w), [&w] { return ShowRecordDialog(w); },
                        [&w] {
                          w.Edt_XI->clear();
                          w.Edt_YJ->clear();
                        },
                        [&w](double sx, double sy) {
                          int32_t px = 0, py = 0;
                          ModelToPixel(w.project(), w.view(), sx, sy, px, py, 1);
                          return px >= 0 && py >= 0 && px <= w.Image1->canvas().Width() &&
                                 py <= w.Image1->canvas().Height();
                        }};
    double a = 0, b = 0;
    ClickPoint(w, x, y, mode == 0, a, b);
    if (mode == 0) PickGridPoint(c, button, static_cast<int32_t>(a), static_cast<int32_t>(b));
    else if (mode == 70) PickMeshVolume(c, button, a, b);
    else if (mode == 75) PickBlockVolume(c, button, a, b);
    else PickCarryBlock(c, button, a, b);
  };
  h.Move = [&w, mode](int32_t x, int32_t y) {
    double a = 0, b = 0;
    ClickPoint(w, x, y, mode == 0, a, b);
    if (mode == 0) {
      w.Edt_XI->setText(QString::number(static_cast<long long>(a)));
      w.Edt_YJ->setText(QString::number(static_cast<long long>(b)));
    } else {
      w.Edt_XI->setText(QString::fromStdString(FormatValue(w.project(), a, kCoordinate)));
      w.Edt_YJ->setText(QString::fromStdString(FormatValue(w.project(), b, kCoordinate)));
    }
  };
  h.Cancel = [&w] { w.editor().PickMode = kNoPickMode; };
  w.RegisterPickMode(mode, std::move(h));
}

}  // namespace

void InstallRecordCommands(TFrm_Menu& w) {
  for (int32_t mode : {0, 65, 66, 67, 70, 75}) RegisterRecordMode(w, mode);

  w.ConnectCommand(kMnu_KAdd, [&w] {
    w.editor().EditSubMode = 0;
    if (ForceDisplay(w, 0, 0)) w.RedrawPlanView();
    w.SetReadOutCaptions(true);
    TFrm_Koshi dialog(w.project(), w.editor(), Marks(w), &w);
    dialog.exec();
    w.RedrawPlanView();
  });
  w.ConnectCommand(kMnu_KTei, [&w] { EnterRecordMode(w, 0, 1, "訂正する格子点を指定して下さい。"); });
  w.ConnectCommand(kMnu_KDel, [&w] { EnterRecordMode(w, 0, 2, "削除する格子点を指定して下さい。"); });
  w.ConnectCommand(kMnu_MB, [&w] { VolumeCommand(w, 70, 0, 0); });
  w.ConnectCommand(kMnu_MU, [&w] { VolumeCommand(w, 70, 1, 0); });
  w.ConnectCommand(kMnu_MA, [&w] { VolumeCommand(w, 70, 1, 1); });
  w.ConnectCommand(kMnu_BB, [&w] { VolumeCommand(w, 75, 0, 0); });
  w.ConnectCommand(kMnu_BU, [&w] { VolumeCommand(w, 75, 1, 0); });
  w.ConnectCommand(kMnu_BA, [&w] { VolumeCommand(w, 75, 1, 1); });
  struct CarryCommand {
    const char* name;
    int32_t mode, subMode;
    const char* prompt;
  };
  static constexpr CarryCommand kCarry[] = {
      {kMnu_HIAdd, 65, 0, "追加する搬入ﾌﾞﾛｯｸの位置を指定して下さい。"},
      {kMnu_HITei, 65, 1, "訂正する搬入ﾌﾞﾛｯｸを指定して下さい。"},
      {kMnu_HIDel, 65, 2, "削除する搬入ﾌﾞﾛｯｸを指定して下さい。"},
      {kMnu_HOAdd, 66, 0, "追加する搬出ﾌﾞﾛｯｸの位置を指定して下さい。"},
      {kMnu_HOTei, 66, 1, "訂正する搬出ﾌﾞﾛｯｸを指定して下さい。"},
      {kMnu_HODel, 66, 2, "削除する搬出ﾌﾞﾛｯｸを指定して下さい。"},
      {kMnu_SAdd, 67, 0, "追加する集積ﾌﾞﾛｯｸの位置を指定して下さい。"},
      {kMnu_STei, 67, 1, "訂正する集積ﾌﾞﾛｯｸを指定して下さい。"},
      {kMnu_SDel, 67, 2, "削除する集積ﾌﾞﾛｯｸを指定して下さい。"},
  };
  for (const CarryCommand& c : kCarry)
    w.ConnectCommand(c.name, [&w, c] { EnterRecordMode(w, c.mode, c.subMode, c.prompt); });
  w.ConnectCommand(kMnu_DspSo, [&w] {
    TFrm_DspSo dialog(w.project(), w.files().StartFolder, &w);
    dialog.exec();
  });
}

}  // namespace brasko
