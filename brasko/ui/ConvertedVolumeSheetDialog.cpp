/*
 * Builds the ground-converted volume sheet's dialog on the ReportDialog frame: item check boxes in
 * columns of seven, plus the 分類区分 radio group in the options column. Options reads the controls
 * into VtblPrintOptions. ShowOptions loads the presets and column width from the project,
 * StoreOptions saves them with the width text, and WriteReport writes the sheet from the current
 * options.
 */
#include "brasko/ui/ConvertedVolumeSheetDialog.h"

#include "brasko/app/ConvertedVolumeSheetSettings.h"
#include "brasko/model/Project.h"

namespace brasko {

TVTBL_Print::TVTBL_Print(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : ReportDialog(project, locations, QStringLiteral("地山変換土量計算書"), kHelpContext, parent) {
  setObjectName(QStringLiteral("VTBL_Print"));
  // The items and 切土計 in two columns of seven, 運搬距離 beside them.
  for (int k = 0; k < kVtblPrintItems; ++k)
    AddItemBox(QString::fromUtf8(VtblPrintBoxCaption(k)), k % 7, k / 7);
  RadioGroup4 = new platform::RadioGroup(
      QStringLiteral("分類区分"), {QStringLiteral("分類しない"), QStringLiteral("距離で分類"), QStringLiteral("勾配で分類")},
      this);
  RadioGroup4->setObjectName(QStringLiteral("RadioGroup4"));
  // 分類しない is selected until ShowOptions sets the stored mode.
  RadioGroup4->SetItemIndex(0);
  OptionsColumn()->addWidget(RadioGroup4);
  FinishLayout();
}

VtblPrintOptions TVTBL_Print::Options() const {
  VtblPrintOptions o;
  // CheckBox is numbered from 1, so item k is CheckBox(k + 1).
  for (int k = 0; k < kVtblPrintItems; ++k) o.itemOn[static_cast<std::size_t>(k)] = CheckBox(k + 1)->isChecked();
  // The mode is the radio index: 0 none, 1 distance, 2 gradient.
  o.classMode = RadioGroup4->ItemIndex();
  return o;
}

void TVTBL_Print::ShowOptions() {
  const VtblPrintOptions o = VtblPrintPresets(project_);
  for (int k = 0; k < kVtblPrintItems; ++k) CheckBox(k + 1)->setChecked(o.itemOn[static_cast<std::size_t>(k)]);
  RadioGroup4->SetItemIndex(o.classMode);
  SetWidthBox(ReportColumnWidth(project_.DialogSettings.VtblPrintSettings));
}

void TVTBL_Print::StoreOptions() { StoreVtblPrintOptions(project_, Options(), WidthText()); }

// Returns WriteVtblPrint's result, with the options read from the controls at the moment of
// writing.
int TVTBL_Print::WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) {
  return WriteVtblPrint(project_, Options(), glyphs, files, data);
}

}  // namespace brasko
