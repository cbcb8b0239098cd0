/*
 * Installs the manual-haul commands on the main window: a pick mode with click, feedback redraw
 * and cancel, plus the group and multi-delete commands. Each pick callback builds a fresh context
 * bundling the project, the editor state, plan-view redraw hooks, the entry dialog and the prompt
 * line, and hands it to the pick functions.
 */
#include "brasko/ui/ManualHaulCommands.h"

#include <QLabel>

#include "brasko/app/CommandIds.h"
#include "brasko/app/ManualHaulPick.h"
#include "brasko/app/PlanView.h"
#include "brasko/app/RecordPicks.h"
#include "brasko/model/Project.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/ManualHaulDeleteDialog.h"
#include "brasko/ui/ManualHaulEntryDialog.h"
#include "brasko/ui/ManualHaulGroupDialog.h"
#include "platform/qt/QtText.h"

namespace brasko {

namespace {

// The lambdas capture the window by reference, so a context must not outlive it; a new one is made
// for each call.
ManualHaulPickContext Context(TFrm_Menu& w) {
  return ManualHaulPickContext{
      w.project(), w.editor(),
      PlanMarks{&w.renderer(), [&w] { w.Image1->update(); }, [&w] { w.RedrawPlanView(); }},
      [&w] {
        TFrm_UndSA dialog(w.project(), w.editor(), &w);
        return dialog.Run();
      },
      [&w](const std::string& text) {
        w.Lbl_Msg->setText(platform::QText(text));
        w.Lbl_Msg->show();
      }};
}

}  // namespace

void ManualHaulGroupClick(TFrm_Menu& w) {
  if (w.RequireSectionSelected() != 0) return;
  w.DisplayLayerClick(kMnu_DspSU);
  TFrm_CalSC dialog(w.project(), &w);
  dialog.SetRedrawPlanView([&w] { w.RedrawPlanView(); });
  dialog.exec();
}

void ManualHaulMultiDeleteClick(TFrm_Menu& w) {
  if (w.RequireSectionSelected() != 0) return;
  Project& p = w.project();
  // With manual haul off or no manual hauls there is nothing to delete, and the command returns
  // without a message.
  if (p.Calc.ManualHaulOn != 1 || p.ManualHaulCount < 1) return;
  w.DisplayLayerClick(kMnu_DspSU);
  TFrm_UndSD dialog(p, &w);
  if (dialog.exec() != QDialog::Accepted) return;
  // Only after an accepted deletion is the automatic haul count zeroed and the plan redrawn.
  p.AutoHaulCount = 0;
  w.RedrawPlanView();
}

void InstallManualHaulCommands(TFrm_Menu& w) {
  PickModeHandler h;
  h.Click = [&w](MouseButton button, int32_t x, int32_t y) {
    double sx = 0, sy = 0;
    PixelToModel(w.project(), w.view(), x, y, sx, sy, 0);
    ManualHaulPickContext c = Context(w);
    PickManualHaul(c, button, sx, sy);
  };
  h.RedrawFeedback = [&w] {
    ManualHaulPickContext c = Context(w);
    RedrawManualHaulFeedback(c);
  };
  h.Cancel = [&w] {
    ManualHaulPickContext c = Context(w);
    CancelManualHaulPick(c);
  };
  // The mode is registered before ConnectPickModeCommands, which needs its click handler; with no
  // Move set, mouse moves get the window's standard read-out.
  w.RegisterPickMode(kManualHaulPickMode, std::move(h));
  w.ConnectPickModeCommands(kManualHaulPickMode);
  w.ConnectCommand(kMnu_UndoG, [&w] { ManualHaulGroupClick(w); });
  w.ConnectCommand(kMnu_UndoSDP, [&w] { ManualHaulMultiDeleteClick(w); });
}

}  // namespace brasko
