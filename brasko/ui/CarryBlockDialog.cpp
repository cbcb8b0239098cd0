/*
 * Adds the carry block dialog's single volume edit, Edt_Doryo, and its label to the shared
 * carry-dialog frame. The edit is bound to editor_.fields.Doryo, is enabled by valuesEnabled, and
 * is checked on exit by the editor's Edt_DoryoExit. The label has no fixed text: PushOwn copies
 * DoryoLabel from the editor each time the frame pushes.
 */
#include "brasko/ui/CarryBlockDialog.h"

#include <QHBoxLayout>

#include "platform/qt/FormBehaviour.h"

namespace brasko {

TFrm_HanIO::TFrm_HanIO(Project& project, EditorState& editor, PlanMarks marks, QWidget* parent)
    : CarryDialogFrame(project, editor, std::move(marks), "Frm_HanIO", parent) {
  Edt_Doryo = NumberEdit(QStringLiteral("Edt_Doryo"));
  Lbl_Doryo = new QLabel(this);
  Lbl_Doryo->setObjectName(QStringLiteral("Lbl_Doryo"));
  CarryDialogFields& f = editor_.fields;
  binding_.Bind(Edt_Doryo, &f.Doryo, &f.valuesEnabled);
  // Run pulls the fields before the check and pushes them after it; the editor's verdict is what
  // OnExitChecked receives.
  OnExitChecked(*form_, Edt_Doryo, [this] { return Run([this] { return editor_.Edt_DoryoExit(); }); });
  auto* values = new QHBoxLayout;
  values->addWidget(Lbl_Doryo);
  values->addWidget(Edt_Doryo);
  values->addStretch(1);
  Finish(values);
}

void TFrm_HanIO::PushOwn() { Lbl_Doryo->setText(QText(editor_.fields.DoryoLabel)); }

}  // namespace brasko
