/*
 * Builds the mesh-internal haul arrow dialog on the shared drawing frame and moves its options
 * between the controls and the project. The constructor adds two item boxes, the 工区境界 box and the
 * 土量の種別 radio group. ShowOptions fills the controls from the stored presets and StoreOptions
 * writes Controls() back. RunPlan combines Controls() with the 工区境界 state, which is read only when
 * the drawing runs.
 */
#include "brasko/ui/MeshInnerHaulDrawingDialog.h"

#include "brasko/model/Project.h"
#include "brasko/ui/LayoutPreviewWidget.h"

namespace brasko {

TMT_Draw::TMT_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : DrawingDialog(project, locations, QStringLiteral("メッシュ内運土矢線図"), kPreviewMeshHaul, parent) {
  setObjectName(QStringLiteral("MT_Draw"));
  // The two texts stand at fixed places along the arrow.
  Label1->hide();
  ComboBox1->hide();
  // With no mouse handler, a click on Image1 places nothing.
  Image1->onMouseDown = nullptr;
  AddItemBox(QStringLiteral("運搬距離"), 1, 0, 0);
  AddItemBox(QStringLiteral("運搬土量"), 2, 1, 0);
  SectionBox = new QCheckBox(QStringLiteral("工区境界"), GroupBox1);
  SectionBox->setObjectName(QStringLiteral("CheckBox24"));
  GroupBox1->layout()->addWidget(SectionBox);
  NameFrameBoxes(17, 18, 19);
  RadioGroup2 = new platform::RadioGroup(
      QStringLiteral("土量の種別"), {QStringLiteral("地山土量"), QStringLiteral("換算土量"), QStringLiteral("運搬中土量")},
      this);
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  OptionsColumn()->addWidget(RadioGroup2);
  FinishLayout();
}

void TMT_Draw::ShowOptions() {
  const MtDrawControls c = MtDrawPresets(project_);
  MtDrawLayout(project_, Layout());
  // Both item boxes are switched on whenever the options are shown.
  SetItemStates({1, 1});
  Edit1->setText(QString::fromStdString(c.digitsText));
  Edit2->setText(QString::fromStdString(c.charSizeText));
  RadioGroup2->SetItemIndex(c.basis);
  SetFrameBoxes(c.frame);
  ComboBox1->clear();
}

MtDrawControls TMT_Draw::Controls() const {
  MtDrawControls c;
  const std::vector<int32_t> on = ItemStates();
  // A missing state reads as off: with a single state, volumeOn is 0.
  c.distanceOn = on.size() > 0 ? on[0] : 0;
  c.volumeOn = on.size() > 1 ? on[1] : 0;
  c.digitsText = Edit1->text().toStdString();
  c.charSizeText = Edit2->text().toStdString();
  // When no radio item is selected, the basis reads as index 1 (換算土量).
  c.basis = RadioGroup2->ItemIndex() < 0 ? 1 : RadioGroup2->ItemIndex();
  FrameBoxes(c.frame);
  return c;
}

void TMT_Draw::StoreOptions() { StoreMtDrawControls(project_, Controls()); }

DrawingRunPlan TMT_Draw::RunPlan() {
  return MeshInnerHaulRunPlan(project_, Layout(), MtDrawChoiceOf(Controls(), SectionBox->isChecked()));
}

}  // namespace brasko
