/*
 * Wires the plan-view edit pick modes to the main window. Each mode's click, feedback redraw and
 * cancel build a fresh PlanEditContext, whose callbacks reach back to the window's image, message
 * label, 座標入力 button and section box. They then pass it to the point, line, section or frame
 * editing functions chosen by the mode. The 枠配置 items enter frame mode 10 with a sub-mode, and the
 * 座標入力 button acts only in a point mode.
 */
#include "brasko/ui/PlanEditCommands.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "brasko/app/CommandIds.h"
#include "brasko/app/PlanEditing.h"
#include "brasko/app/PlanView.h"
#include "brasko/app/RecordPicks.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/CoordinateEntryDialog.h"
#include "brasko/ui/SectionFrameNumberDialog.h"
#include "platform/core/CommandGuard.h"
#include "platform/qt/QtText.h"

namespace brasko {

namespace {

// The callbacks capture the window by reference, so the context is usable only while the window
// lives; showNumberDialog is left null here.
PlanEditContext Context(TFrm_Menu& w) {
  PlanEditContext c{w.project(), w.editor(),
                    PlanMarks{&w.renderer(), [&w] { w.Image1->update(); }, [&w] { w.RedrawPlanView(); }},
                    [&w](const std::string& text) {
                      w.Lbl_Msg->setText(platform::QText(text));
                      w.Lbl_Msg->show();
                    },
                    [&w](bool shown) { w.Btn_Zahyo->setVisible(shown); }, nullptr,
                    [&w](const SectionBoxEntries& box) { w.RebuildSectionBox(box); }};
  return c;
}

// Runs fn with the window's context; the number dialog opens on it.
template <class Fn>
void WithContext(TFrm_Menu& w, Fn fn) {
  PlanEditContext c = Context(w);
  // This is set after construction because the dialog takes the context itself. The lambda holds c
  // by reference, so it may only run inside fn.
  c.showNumberDialog = [&c, &w] {
    TFrm_Kouku dialog(c, &w);
    return dialog.exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
  };
  fn(c);
}

// The site point under pixel (x, y) as the read-out shows it (rounded as a
// coordinate), and unrounded.
void SitePoint(TFrm_Menu& w, int32_t x, int32_t y, double& a, double& b, double& rawA, double& rawB) {
  // Both forms are returned because line picks take the raw values as well, and frame picks use
  // only the raw ones.
  PixelToModel(w.project(), w.view(), x, y, rawA, rawB, 0);
  a = RoundValue(w.project(), rawA, kCoordinate);
  b = RoundValue(w.project(), rawB, kCoordinate);
}

void Register(TFrm_Menu& w, int32_t mode) {
  PickModeHandler h;
  h.Click = [&w, mode](MouseButton button, int32_t x, int32_t y) {
    double a = 0, b = 0, rawA = 0, rawB = 0;
    SitePoint(w, x, y, a, b, rawA, rawB);
    WithContext(w, [&](PlanEditContext& c) {
      // Any mode that is neither a point mode, a line mode nor 52 is handled as a frame pick.
      if (IsPointMode(mode)) PickPoint(c, button, a, b);
      else if (IsLineMode(mode)) PickLine(c, button, a, b, rawA, rawB);
      else if (mode == 52) PickSection(c, button, a, b);
      else PickDrawingFrame(c, button, rawA, rawB);
    });
  };
  h.RedrawFeedback = [&w, mode] {
    WithContext(w, [&](PlanEditContext& c) {
      const EditorState& e = c.editor;
      if (IsPointMode(mode) && e.PickStep >= 10 && e.EditSubMode != 2) {
        DrawListPoint(c, PointListOf(c.project, mode), e.SelectedIndex, e.NewPointNumber, 0x00FFFF);
      } else if (IsLineMode(mode) && e.EditSubMode == 0 && e.PickStep == 10) {
        // Line modes mark a point of another list: mode 56 reads list 55, mode 51 reads list 50,
        // and any other line mode reads list 80.
        const PointListInfo points = PointListOf(c.project, mode == 56 ? 55 : mode == 51 ? 50 : 80);
        // The point is marked only when the selected index is in use in that list.
        if (points.InUse(e.SelectedIndex))
          DrawListPoint(c, points, e.SelectedIndex, points.status[e.SelectedIndex], 0x00FFFF);
        DrawLineBand(c);
      } else if (mode == 52) {
        RedrawSectionFeedback(c);
      } else if (mode == 10 && e.PickStep >= 10 && e.SelectedIndex >= 0 && e.SelectedIndex < kFrameSlots) {
        const FrameRecord& f = c.project.FrameTable[e.SelectedIndex];
        w.renderer().DrawFrameRect(e.NewPointNumber, f.X, f.Y, kFramePlacing);
      }
    });
  };
  h.Cancel = [&w, mode] {
    WithContext(w, [&](PlanEditContext& c) {
      if (IsPointMode(mode)) CancelPointEdit(c);
      else if (IsLineMode(mode)) CancelLineEdit(c);
      else if (mode == 52) CancelSectionEdit(c);
      else CancelFrameEdit(c);
    });
  };
  w.RegisterPickMode(mode, std::move(h));
  w.ConnectPickModeCommands(mode);
}

}  // namespace

void InstallPlanEditCommands(TFrm_Menu& w) {
  for (int32_t mode : {55, 56, 60, 50, 51, 52, 80, 81, 10}) Register(w, mode);
  // The 枠配置 pop-up items of 図面設定.
  w.ConnectCommand(kK15, [&w] { w.EnterPickMode(10, 0); });
  w.ConnectCommand(kK16, [&w] { w.EnterPickMode(10, 1); });
  w.ConnectCommand(kK17, [&w] { w.EnterPickMode(10, 2); });
  QObject::connect(w.Btn_Zahyo, &QPushButton::clicked, &w, [&w] {
    platform::GuardCommand([&w] {
      if (!IsPointMode(w.editor().PickMode)) return;
      WithContext(w, [&](PlanEditContext& c) { Btn_ZahyoClick(c, &w); });
      // The image is redrawn after the coordinate entry, still inside the guard.
      w.Image1->update();
    });
  });
}

}  // namespace brasko
