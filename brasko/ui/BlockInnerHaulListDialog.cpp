/*
 * Sets up the block-internal haul list dialog on the haul-list frame with one extra box, CheckBox
 * 19 for 集計範囲, and maps its controls to BtPrintOptions. ShowOptions fills the controls from the
 * project's presets and the width box from BtPrintSettings. StoreOptions and WriteReport both read
 * the controls back through Options.
 */
#include "brasko/ui/BlockInnerHaulListDialog.h"

#include "brasko/app/HaulListSettings.h"
#include "brasko/model/Project.h"

namespace brasko {

TBT_Print::TBT_Print(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : HaulListDialog(project, locations, QStringLiteral("ブロック内運土一覧表"), kHelpContext, parent) {
  setObjectName(QStringLiteral("BT_Print"));
  AddNumberedBox(19, QStringLiteral("集計範囲"), 0, 0);
  AddHaulBoxes(1);
  FinishLayout();
}

BtPrintOptions TBT_Print::Options() const {
  BtPrintOptions o;
  // Only the shared HaulListOptions part is assigned from the frame's controls; the range flag
  // that only this dialog owns is added next.
  static_cast<HaulListOptions&>(o) = ListOptions();
  o.rangeOn = CheckBox(19)->isChecked();
  return o;
}

void TBT_Print::ShowOptions() {
  const BtPrintOptions o = BtPrintPresets(project_);
  ShowListOptions(o);
  CheckBox(19)->setChecked(o.rangeOn);
  SetWidthBox(ReportColumnWidth(project_.DialogSettings.BtPrintSettings));
}

void TBT_Print::StoreOptions() { StoreBtPrintOptions(project_, Options(), WidthText()); }

int TBT_Print::WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) {
  return WriteBtPrint(project_, Options(), glyphs, files, data);
}

}  // namespace brasko
