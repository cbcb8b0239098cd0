/*
 * The cut-height drawing dialog, built on DrawingDialog. The constructor hides the base's item
 * label, item combo and group box and removes the preview's mouse handler. It then adds a
 * three-item レイアウト radio group and a plan-height checkbox to the options column, both wired to
 * OnCheck. The overrides connect these controls to the stored settings: ShowOptions loads the
 * presets into the controls and Controls reads them back. UpdateLayout sets the preview's layout,
 * StoreOptions saves the controls, and RunPlan builds the drawing run.
 */
#include "brasko/ui/CutHeightDrawingDialog.h"

#include "brasko/model/Project.h"
#include "brasko/output/CutHeightDrawing.h"
#include "brasko/ui/LayoutPreviewWidget.h"

namespace brasko {

TKHCB_Draw::TKHCB_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : DrawingDialog(project, locations, QStringLiteral("格子点標高切高図"), kPreviewCutHeight, parent) {
  setObjectName(QStringLiteral("KHCB_Draw"));
  Label1->hide();
  ComboBox1->hide();
  // With no handler the preview ignores mouse presses, since this drawing's label places are
  // fixed.
  Image1->onMouseDown = nullptr;
  GroupBox1->hide();
  NameFrameBoxes(17, 18, 19);
  RadioGroup2 = new platform::RadioGroup(
      QStringLiteral("レイアウト"), {QStringLiteral("全体"), QStringLiteral("層別(標高)"), QStringLiteral("層別(層厚)")},
      this);
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  for (int k = 0; k < RadioGroup2->Count(); ++k)
    connect(RadioGroup2->Button(k), &QRadioButton::clicked, this, &DrawingDialog::OnCheck);
  auto* panel4 = new QFrame(this);
  panel4->setObjectName(QStringLiteral("Panel4"));
  panel4->setFrameShape(QFrame::StyledPanel);
  auto* box = new QVBoxLayout(panel4);
  box->addWidget(new QLabel(QStringLiteral("層別(標高)の時"), panel4));
  CheckBox1 = new QCheckBox(QStringLiteral("(計画高)の作図をする"), panel4);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  connect(CheckBox1, &QCheckBox::clicked, this, &DrawingDialog::OnCheck);
  box->addWidget(CheckBox1);
  box->addWidget(new QLabel(QStringLiteral("(計画高)の作図をしない場合\n土層Ⅱには対象土層下面と\n計画高の内で大きい数値＝\n"
                                           "切高計算に使用された数値を\n記入する。"),
                            panel4));
  OptionsColumn()->addWidget(RadioGroup2);
  OptionsColumn()->addWidget(panel4);
  FinishLayout();
}

CutHeightDrawControls TKHCB_Draw::Controls() const {
  CutHeightDrawControls c;
  c.digitsText = Edit1->text().toStdString();
  c.charSizeText = Edit2->text().toStdString();
  // An index outside 0..2, such as -1 with nothing selected, falls back to 1, the 層別(標高) layout.
  c.layout = RadioGroup2->ItemIndex() >= 0 && RadioGroup2->ItemIndex() <= 2 ? RadioGroup2->ItemIndex() : 1;
  c.planShown = CheckBox1->isChecked();
  FrameBoxes(c.frame);
  return c;
}

void TKHCB_Draw::UpdateLayout() {
  const CutHeightDrawControls c = Controls();
  SetCutHeightLayout(project_, Layout(), c.layout, c.planShown);
  // The plan-height choice applies only to the 層別(標高) layout (index 1), so the checkbox is enabled
  // only while that layout is chosen.
  CheckBox1->setEnabled(c.layout == 1);
}

void TKHCB_Draw::ShowOptions() {
  KhcbDrawLayout(project_, Layout());
  const CutHeightDrawControls c = KhcbDrawPresets(project_);
  Edit1->setText(QString::fromStdString(c.digitsText));
  Edit2->setText(QString::fromStdString(c.charSizeText));
  RadioGroup2->SetItemIndex(c.layout);
  CheckBox1->setChecked(c.planShown);
  SetFrameBoxes(c.frame);
}

void TKHCB_Draw::StoreOptions() { StoreKhcbDrawControls(project_, Controls()); }

DrawingRunPlan TKHCB_Draw::RunPlan() {
  // The checkbox's state is passed as it stands, including when it is disabled because another
  // layout is chosen.
  return CutHeightRunPlan(project_, Layout(), CheckBox1->isChecked(), Lines());
}

}  // namespace brasko
