// The main window's contour commands: label placement (its level list, the
// level combo and the click of pick mode 20), the contour conditions, the
// contour drawing and the perspective export.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <cmath>

#include "brasko/app/CommandIds.h"
#include "brasko/app/ContourCommands.h"
#include "brasko/app/ContourLabels.h"
#include "brasko/app/Contours.h"
#include "brasko/app/CutFillMap.h"
#include "brasko/app/MainCommands.h"
#include "brasko/app/PerspectiveExport.h"
#include "brasko/model/Project.h"
#include "brasko/model/ViewState.h"
#include "brasko/ui/ContourConditionsDialog.h"
#include "brasko/ui/ContourDrawingDialog.h"
#include "brasko/ui/MainWindow.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Progress.h"

namespace brasko {

namespace {

// Places contour labels by mouse and opens the contour dialogs. Mnu_ContIClick fills the level
// combo, highlights the current level and enters the label pick mode. From there, Cbo_ContChange
// moves the highlight, PickLabelPosition toggles a label at the clicked cell and EndLabelPlacement
// leaves the mode. Every step reads editor_.CurrentContourLevel and project_->ContourMapKind, and
// draws straight onto Image1's canvas without a full redraw.
QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kLabelPlaced = 1;   // yellow (white on the cut/fill map)
constexpr int kLabelErased = 2;   // black

}  // namespace

// Draws the current level highlighted with 1 or plain with 0, only on a contour plan or ground
// map. An index interval that is not finite or not above zero draws nothing.
void TFrm_Menu::DrawCurrentContourLevel(int highlight) {
  const int32_t kind = project_->ContourMapKind;
  if (kind != kContourPlan && kind != kContourGround) return;
  const double step = project_->ContourSettings[kind].IndexInterval;
  if (!std::isfinite(step) || step <= 0) return;
  DrawContourLevel(Image1->canvas(), *project_, ContourViewportOf(*project_, view_),
                   HighlightedLevel(editor_.CurrentContourLevel, step), highlight);
  Image1->update();
}

void TFrm_Menu::Mnu_ContIClick() {
  project_->ContourMapKind = EffectiveContourMapKind(project_->ContourMapKind);
  if (project_->ContourMapShown != 1) DisplayLayerClick(kMnu_DspC);
  editor_.CurrentContourLevel = 0;
  const int32_t kind = project_->ContourMapKind;
  if (kind != kCutFillMap) {
    const LabelLevelList list = BuildLabelLevelList(*project_, kind);
    // With no levels to label the command stops here: the contour layer may already be switched,
    // but no pick mode is entered.
    if (!list.enterMode) return;
    {
      // Blocked so that filling the combo does not run Cbo_ContChange against a half-built list.
      const QSignalBlocker block(Cbo_Cont);
      Cbo_Cont->clear();
      for (const std::string& t : list.texts) Cbo_Cont->addItem(Q(t));
      Cbo_Cont->setCurrentIndex(0);
    }
    Cbo_Cont->show();
    // Entry 0 is selected, so the first level becomes current and is highlighted; a cut/fill map
    // keeps level 0 and gets no combo.
    editor_.CurrentContourLevel = list.levels.front();
    DrawCurrentContourLevel(1);
  }
  SetReadOutCaptions(true);
  Lbl_Msg->setText(QString::fromUtf8(kLabelPlacementPrompt));
  Lbl_Msg->show();
  editor_.PickMode = kLabelPickMode;
  DisableAllCommands();
  Cbo_KoukuNo->setEnabled(false);
}

void TFrm_Menu::Cbo_ContChange() {
  EraseCrosshair();
  double level = 0;
  if (!platform::ParseDouble(Cbo_Cont->currentText().toStdString(), level)) return;
  // Text that does not parse, or a level within 0.01 of the current one, changes nothing: 12.005
  // against 12.0 counts as the same level.
  if (std::fabs(level - editor_.CurrentContourLevel) <= 0.01) return;
  // The old level loses its highlight whatever its sign.
  if (editor_.PickMode == kLabelPickMode) DrawCurrentContourLevel(0);
  editor_.CurrentContourLevel = level;
  if (editor_.PickMode == kLabelPickMode) DrawCurrentContourLevel(1);
}

// Maps a pixel to a grid cell. It returns false when PixelToModel fails or gives a value that is
// not finite or is beyond ±1e9, a bound that keeps the int32_t conversion in range. trunc rounds
// toward zero, so 3.7 gives 3 and -0.4 gives 0.
bool TFrm_Menu::LabelCellAt(int32_t x, int32_t y, int32_t& I, int32_t& J) {
  double gi = 0, gj = 0;
  if (PixelToModel(*project_, view_, x, y, gi, gj, 1) != 0) return false;
  if (!std::isfinite(gi) || !std::isfinite(gj) || std::fabs(gi) > 1e9 || std::fabs(gj) > 1e9) return false;
  I = static_cast<int32_t>(std::trunc(gi));
  J = static_cast<int32_t>(std::trunc(gj));
  return true;
}

void TFrm_Menu::ShowLabelCell(int32_t x, int32_t y) {
  int32_t I = 0, J = 0;
  if (!LabelCellAt(x, y, I, J)) return;
  Edt_XI->setText(Q(platform::Format("%d", I)));
  Edt_YJ->setText(Q(platform::Format("%d", J)));
}

void TFrm_Menu::EndLabelPlacement() {
  Cbo_Cont->hide();
  editor_.PickMode = kNoPickMode;
}

void TFrm_Menu::PickLabelPosition(MouseButton button, int32_t x, int32_t y) {
  const int32_t kind = project_->ContourMapKind;
  // The right button ends placement, first removing the highlight the mode drew.
  if (button == MouseButton::Right) {
    DrawCurrentContourLevel(0);
    EndLabelPlacement();
    return;
  }
  if (button != MouseButton::Left) return;
  // The cell under the click itself, not what the read-out last showed.
  int32_t I = 0, J = 0;
  if (!LabelCellAt(x, y, I, J)) return;
  const double level = editor_.CurrentContourLevel;
  const LabelPickResult r = ToggleLabelPosition(*project_, kind, level, I, J);
  // kNothing draws nothing; kFull reports the label limit and ends the mode as a right click
  // would.
  if (r == LabelPickResult::kNothing) return;
  if (r == LabelPickResult::kFull) {
    const char* format = kind == kCutFillMap ? kCutFillLabelsFullFormat : kContourLabelsFullFormat;
    platform::ShowMessage(platform::Format(format, kContourLabelLimit), platform::kCaptionError,
                          platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    DrawCurrentContourLevel(0);
    EndLabelPlacement();
    return;
  }
  const int colour = r == LabelPickResult::kPlaced ? kLabelPlaced : kLabelErased;
  const ContourViewport vp = ContourViewportOf(*project_, view_);
  // The cut/fill map takes 0 for a placed label and 2 for an erased one, not the two colour
  // constants.
  if (kind == kCutFillMap) DrawCutFillLabel(Image1->canvas(), *project_, vp, I, J, colour == kLabelPlaced ? 0 : 2);
  else DrawContourLabel(Image1->canvas(), *project_, vp, kind, level, I, J, colour);
  Image1->update();
}

void TFrm_Menu::Mnu_ContEClick() {
  TFrm_Cnt dialog(*project_, this);
  // Called back by the dialog. A contour map not yet shown is switched on with the grid-point grid
  // flag set, which redraws; a shown one is redrawn only when the dialog stored something.
  dialog.SetShowContourMap([this](bool stored) {
    if (project_->ContourMapShown != 1) {
      project_->ViewState.ShowGridPointGrid = 1;
      DisplayLayerClick(kMnu_DspC);  // switches and redraws
    } else if (stored) {
      RedrawPlanView();
    }
  });
  dialog.exec();
}

void TFrm_Menu::Mnu_ZSetCoClick() {
  OpenSettingsDialog(kDrawingSettingsStartingText,
                     [this] { return std::make_unique<TCont_Draw>(*project_, files_.StartFolder, this); });
}

void TFrm_Menu::Mnu_ZSetPClick() { ExportPerspective(*project_, files_.StartFolder); }

}  // namespace brasko
