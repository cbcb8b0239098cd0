/*
 * Adds to the drawing dialog frame what several label drawings share: item boxes with fixed
 * captions laid out column by column, the captions that refill ComboBox1, and an optional
 * RadioGroup2. ShowControls writes a LabelDrawControls into the controls and Controls reads one
 * back; both skip RadioGroup2 while it is null. AddLabelBoxes must run before ShowControls,
 * because the combo is refilled from the captions it keeps.
 */
#include "brasko/ui/LabelDrawingDialog.h"

namespace brasko {

LabelDrawingDialog::LabelDrawingDialog(Project& project, kelvaro::FileLocations& locations, const QString& caption,
                                       int previewType, QWidget* parent)
    : DrawingDialog(project, locations, caption, previewType, parent) {}

void LabelDrawingDialog::AddLabelBoxes(const std::vector<QString>& captions, const std::vector<int>& numbers,
                                       int rows, int extraComboItems) {
  // Stops at the shorter of the two lists. Slot i goes to row i % rows, column i / rows, so with
  // rows = 3, slot 4 lands in row 1, column 1.
  for (std::size_t i = 0; i < captions.size() && i < numbers.size(); ++i) {
    const int slot = static_cast<int>(i);
    AddItemBox(captions[i], numbers[i], slot % rows, slot / rows);
  }
  comboItems_ = captions;
  // The empty items follow the captions in the combo.
  for (int k = 0; k < extraComboItems; ++k) comboItems_.emplace_back();
}

void LabelDrawingDialog::AddOptionGroup(const QString& title, const QStringList& items, bool checks) {
  RadioGroup2 = new platform::RadioGroup(title, items, this);
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  // Without checks, a click changes the index but runs nothing.
  if (checks)
    for (int k = 0; k < RadioGroup2->Count(); ++k)
      connect(RadioGroup2->Button(k), &QRadioButton::clicked, this, &DrawingDialog::OnCheck);
  OptionsColumn()->addWidget(RadioGroup2);
}

QCheckBox* LabelDrawingDialog::AddVolumeKindAndSectionBox() {
  NameFrameBoxes(17, 18, 19);
  AddOptionGroup(QStringLiteral("土量の種別"),
                 {QStringLiteral("地山土量"), QStringLiteral("換算土量"), QStringLiteral("運搬中土量")}, false);
  auto* box = new QCheckBox(QStringLiteral("工区境界"), this);
  box->setObjectName(QStringLiteral("CheckBox24"));
  OptionsColumn()->addWidget(box);
  return box;
}

void LabelDrawingDialog::ShowControls(const LabelDrawControls& c) {
  SetItemStates(c.itemOn);
  Edit1->setText(QString::fromStdString(c.digitsText));
  Edit2->setText(QString::fromStdString(c.charSizeText));
  if (RadioGroup2) {
    RadioGroup2->SetItemIndex(c.option);
    RadioGroup2->setEnabled(c.optionEnabled);
  }
  SetFrameBoxes(c.frame);
  ComboBox1->clear();
  // The combo is rebuilt each time from the captions that AddLabelBoxes kept.
  for (const QString& item : comboItems_) ComboBox1->addItem(item);
}

LabelDrawControls LabelDrawingDialog::Controls() const {
  LabelDrawControls c;
  c.itemOn = ItemStates();
  c.digitsText = Edit1->text().toStdString();
  c.charSizeText = Edit2->text().toStdString();
  // With no group, or no choice (-1), the option is 0.
  c.option = RadioGroup2 && RadioGroup2->ItemIndex() > 0 ? RadioGroup2->ItemIndex() : 0;
  c.optionEnabled = RadioGroup2 && RadioGroup2->isEnabled();
  FrameBoxes(c.frame);
  return c;
}

}  // namespace brasko
