/*
 * Builds the controls shared by the block and mesh volume drawings' dialogs and moves values
 * between the widgets and VolumeDrawControls. The constructor adds 土量の種別, 運土前/後 and 工区境界 to the
 * options column; AddVolumeBoxes places the item boxes, ShowControls fills everything from presets
 * and the project's soil item names, and Controls reads it back.
 */
#include "brasko/ui/VolumeDrawingDialog.h"

#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"

namespace brasko {
namespace {

// The boxes of soil items 1 to 13, captioned with the items' names.
constexpr std::size_t kSoilItemBoxes = 13;

}  // namespace

VolumeDrawingDialog::VolumeDrawingDialog(Project& project, kelvaro::FileLocations& locations, const QString& caption,
                                         const QStringList& stageCaptions, QWidget* parent)
    : DrawingDialog(project, locations, caption, kPreviewVolume, parent) {
  RadioGroup2 = new platform::RadioGroup(
      QStringLiteral("土量の種別"), {QStringLiteral("地山土量"), QStringLiteral("換算土量"), QStringLiteral("運搬中土量")},
      this);
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  RadioGroup3 = new platform::RadioGroup(QStringLiteral("運土前/後"), stageCaptions, this);
  RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
  SectionBox = new QCheckBox(QStringLiteral("工区境界"), this);
  OptionsColumn()->addWidget(RadioGroup2);
  OptionsColumn()->addWidget(RadioGroup3);
  OptionsColumn()->addWidget(SectionBox);
}

void VolumeDrawingDialog::AddVolumeBoxes(const std::vector<int>& numbers, const std::vector<QString>& captions) {
  constexpr int kRows = 11;
  // Boxes run down columns of eleven: box i sits at row i % 11, column i / 11, so box 13 lands at
  // row 2 of column 1.
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    QString caption;  // soil items: their names, set on show
    // The first 13 boxes get an empty caption here, as does a box beyond the end of captions.
    if (i >= kSoilItemBoxes && i - kSoilItemBoxes < captions.size()) caption = captions[i - kSoilItemBoxes];
    const int slot = static_cast<int>(i);
    AddItemBox(caption, numbers[i], slot % kRows, slot / kRows);
  }
}

void VolumeDrawingDialog::ShowControls(const VolumeDrawControls& c, int comboSlots) {
  // Box i shows ItemName[i + 1], so box 0 shows item 1; the fixed-size field is cut to its text
  // and converted to UTF-8.
  for (std::size_t i = 0; i < kSoilItemBoxes && i < ItemBoxes().size(); ++i)
    ItemBoxes()[i]->setText(QString::fromStdString(platform::ToUtf8(
        platform::FieldText(project_.SoilLayers.ItemName[i + 1], sizeof project_.SoilLayers.ItemName[i + 1]))));
  SetItemStates(c.itemOn);
  Edit1->setText(QString::fromStdString(c.digitsText));
  Edit2->setText(QString::fromStdString(c.charSizeText));
  RadioGroup2->SetItemIndex(c.basis);
  RadioGroup3->SetItemIndex(c.stage);
  SetFrameBoxes(c.frame);
  ComboBox1->clear();
  // Only as many headings as both comboSlots and the layout's slotCount allow.
  for (int i = 0; i < comboSlots && i < Layout().params.slotCount; ++i)
    ComboBox1->addItem(QString::fromStdString(platform::ToUtf8(Layout().slotTable[static_cast<std::size_t>(i)].heading)));
}

VolumeDrawControls VolumeDrawingDialog::Controls() const {
  VolumeDrawControls c;
  c.itemOn = ItemStates();
  c.digitsText = Edit1->text().toStdString();
  c.charSizeText = Edit2->text().toStdString();
  // Out-of-range indexes fall back to 0: displayForm and stage keep only 1 as 1, basis turns -1
  // into 0.
  c.displayForm = RadioGroup1->ItemIndex() == 1 ? 1 : 0;
  c.basis = RadioGroup2->ItemIndex() < 0 ? 0 : RadioGroup2->ItemIndex();
  c.stage = RadioGroup3->ItemIndex() == 1 ? 1 : 0;
  FrameBoxes(c.frame);
  return c;
}

}  // namespace brasko
