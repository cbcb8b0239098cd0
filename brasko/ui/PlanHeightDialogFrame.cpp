/*
 * showEvent calls the subclass's FormShow, which calls BeginShow first so that a backup exists.
 * AcceptHeights sets DialogAccepted before accept. done restores the backup whenever
 * DialogAccepted is not 1 and then drops it.
 */
#include "brasko/ui/PlanHeightDialogFrame.h"

#include <QShowEvent>

#include "brasko/model/Project.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/Progress.h"
#include "platform/qt/FormBehaviour.h"

namespace brasko {

PlanHeightDialogFrame::PlanHeightDialogFrame(Project& project, EditorState& editor, double x, double y,
                                             const char* objectName, const char* caption, QWidget* parent)
    : QDialog(parent), project_(project), editor_(editor), x_(x), y_(y), form_(new platform::FormBehaviour(this)) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(QString::fromUtf8(caption));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  Panels = BuildPlanHeightVolumePanels(this);
}

PlanHeightDialogFrame::~PlanHeightDialogFrame() = default;

void PlanHeightDialogFrame::showEvent(QShowEvent* event) {
  // Spontaneous show events, such as a window coming back from the window system, do not run
  // FormShow again, so the backup is not taken again.
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void PlanHeightDialogFrame::BeginShow() {
  editor_.DialogAccepted = 0;
  backup_ = std::make_unique<PlanHeightBackup>(project_);
}

void PlanHeightDialogFrame::FillPanels() { Panels.Fill(ComputePlanHeightPanels(project_, x_, y_)); }

void PlanHeightDialogFrame::ShowVolumes() {
  platform::ProgressScope progress("土量の計算中です");
  FillPanels();
}

void PlanHeightDialogFrame::AcceptHeights() {
  project_.ModifiedFlag = 1;
  editor_.DialogAccepted = 1;
  accept();
}

void PlanHeightDialogFrame::done(int result) {
  if (editor_.DialogAccepted != 1 && backup_) platform::GuardCommand([&] { backup_->Restore(); });
  // The backup is dropped on every close, so a later show starts from a new one.
  backup_.reset();
  QDialog::done(result);
}

}  // namespace brasko
