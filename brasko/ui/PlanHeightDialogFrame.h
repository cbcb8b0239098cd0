// What the two plan-height dialogs (計画高設定, 計画高変更) share: the region's
// heights saved at show and put back on every close but OK, the two volume
// panels filled for the section and for the region around the site point
// the region was selected with, and OK marking the project modified.
#pragma once

#include <QDialog>
#include <memory>

#include "brasko/app/EditorState.h"
#include "brasko/app/PlanHeightEdit.h"
#include "brasko/ui/PlanHeightPanels.h"

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct Project;

class PlanHeightDialogFrame : public QDialog {
  Q_OBJECT

 public:
  PlanHeightDialogFrame(Project& project, EditorState& editor, double x, double y, const char* objectName,
                        const char* caption, QWidget* parent);
  ~PlanHeightDialogFrame() override;

  PlanHeightVolumePanels Panels;

  // FormClose: unless OK was pressed, the heights at show come back.
  void done(int result) override;

 protected:
  virtual void FormShow() = 0;
  void showEvent(QShowEvent* event) override;
  // DialogAccepted := 0 and the region's heights saved.
  void BeginShow();
  // Both panels under the progress text "土量の計算中です".
  void ShowVolumes();
  void FillPanels();
  // ModifiedFlag := 1, DialogAccepted := 1, close with OK.
  void AcceptHeights();

  Project& project_;
  EditorState& editor_;
  double x_, y_;
  std::unique_ptr<PlanHeightBackup> backup_;
  platform::FormBehaviour* form_;
};

}  // namespace brasko
