/*
 * Builds the ブロック間運土矢線図 dialog on the DrawingDialog frame and moves its options between the
 * controls and the project. The constructor hides the item combo and the digits box, turns off
 * picks on the preview, and adds four item boxes, the frame boxes 17 to 19 and the 運土種別 group with
 * its manual-haul controls. ShowOptions fills the controls from AtDrawPresets and lays out the
 * preview. Controls reads them back into an AtDrawControls, which StoreOptions saves and RunPlan
 * turns into a drawing run.
 */
#include "brasko/ui/InterBlockHaulDrawingDialog.h"

#include "brasko/model/Project.h"
#include "brasko/ui/FormStyle.h"
#include "brasko/ui/LayoutPreviewWidget.h"

namespace brasko {

TAT_Draw::TAT_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : DrawingDialog(project, locations, QStringLiteral("ブロック間運土矢線図"), kPreviewInterBlock, parent) {
  setObjectName(QStringLiteral("AT_Draw"));
  // Every item has its fixed place: nothing to pick, no digits.
  for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Label2),
                     static_cast<QWidget*>(Edit1)})
    w->hide();
  // The digits box stays hidden but still holds 0, the same text ShowOptions puts back each time.
  Edit1->setText(QStringLiteral("0"));
  // ...nor the hint that goes with the digits box.
  for (QLabel* l : findChildren<QLabel*>())
    if (l->text() == QStringLiteral("・８文字以上")) l->parentWidget()->hide();
  // With no handler set, LayoutPreviewWidget ignores presses, so clicks on the preview move
  // nothing.
  Image1->onMouseDown = nullptr;
  // Each box gets its caption, its number, a row and a column, so boxes 1 to 4 stack in rows 0 to
  // 3 of the first column.
  AddItemBox(QStringLiteral("Block No"), 1, 0, 0);
  AddItemBox(QStringLiteral("迂回点No"), 2, 1, 0);
  AddItemBox(QStringLiteral("工区境界"), 3, 2, 0);
  AddItemBox(QStringLiteral("障 害 線"), 4, 3, 0);
  NameFrameBoxes(17, 18, 19);

  RadioGroup2 = new platform::RadioGroup(QStringLiteral("運土種別"),
                                         {QStringLiteral("自動運土"), QStringLiteral("手動運土")}, this);
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  // clicked comes only from the user, so loading an index in ShowOptions does not reach
  // RadioGroup2Click by itself.
  for (int k = 0; k < RadioGroup2->Count(); ++k)
    connect(RadioGroup2->Button(k), &QRadioButton::clicked, this, &TAT_Draw::RadioGroup2Click);
  Label7 = new QLabel(QStringLiteral("運土グループ"), this);
  GroupCombo = new QComboBox(this);
  GroupCombo->setObjectName(QStringLiteral("GroupCombo"));
  GroupCombo->setEditable(false);
  // Two lines, broken between words: the column is narrower than the note.
  Label17 = new QLabel(QStringLiteral("運土ｸﾞﾙｰﾌﾟ=0は\n「全ｸﾞﾙｰﾌﾟ」を指します。"), this);
  MakeRed(Label17);
  OptionsColumn()->addWidget(RadioGroup2);
  OptionsColumn()->addWidget(Label7);
  OptionsColumn()->addWidget(GroupCombo);
  OptionsColumn()->addWidget(Label17);
  FinishLayout();
}

// Copies the first four item states and leaves 0 for any box not present, so three states s0, s1,
// s2 give {s0, s1, s2, 0}. AtDrawSlotStates then maps them to the preview's slots.
std::vector<int32_t> TAT_Draw::SlotStates() const {
  const std::vector<int32_t> boxes = ItemStates();
  int32_t on[4] = {};
  for (std::size_t i = 0; i < 4 && i < boxes.size(); ++i) on[i] = boxes[i];
  return AtDrawSlotStates(on);
}

void TAT_Draw::RadioGroup2Click() {
  const bool manual = RadioGroup2->ItemIndex() == 1;
  Label7->setVisible(manual);
  GroupCombo->setVisible(manual);
  Label17->setVisible(manual);
}

void TAT_Draw::ShowOptions() {
  const AtDrawControls c = AtDrawPresets(project_);
  AtDrawLayout(project_, Layout());
  // All four items are switched on each time the options are shown, whatever was stored.
  SetItemStates({1, 1, 1, 1});
  Edit1->setText(QStringLiteral("0"));
  Edit2->setText(QString::fromStdString(c.charSizeText));
  RadioGroup2->SetItemIndex(c.haulKind);
  GroupCombo->clear();
  for (const std::string& g : c.groups) GroupCombo->addItem(QString::fromStdString(g));
  GroupCombo->setCurrentIndex(c.groupIndex);
  SetFrameBoxes(c.frame);
  // Runs after the index is loaded, so 運土グループ, the combo and the note show only for 手動運土.
  RadioGroup2Click();
}

AtDrawControls TAT_Draw::Controls() const {
  AtDrawControls c;
  const std::vector<int32_t> boxes = ItemStates();
  for (std::size_t i = 0; i < 4 && i < boxes.size(); ++i) c.itemOn[i] = boxes[i];
  c.charSizeText = Edit2->text().toStdString();
  // Only index 1 counts as manual; index 0, or no choice at all (-1), stores 0.
  c.haulKind = RadioGroup2->ItemIndex() == 1 ? 1 : 0;
  // The whole group list goes back with the chosen index, not just the chosen text.
  for (int i = 0; i < GroupCombo->count(); ++i) c.groups.push_back(GroupCombo->itemText(i).toStdString());
  c.groupIndex = GroupCombo->currentIndex();
  FrameBoxes(c.frame);
  return c;
}

void TAT_Draw::StoreOptions() { StoreAtDrawControls(project_, Controls()); }

DrawingRunPlan TAT_Draw::RunPlan() { return InterBlockHaulRunPlan(project_, Layout(), AtDrawChoiceOf(Controls())); }

}  // namespace brasko
