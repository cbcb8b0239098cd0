/*
 * Sets up the block volume list dialog on the volume-list frame, with 集計範囲 and 面積 as extra boxes
 * and the volume before and after block-internal haul as its choices. Its controls map to
 * BvPrintOptions. ShowOptions loads the presets and the column width from BvPrintSettings, while
 * StoreOptions and WriteReport read the controls again through Options.
 */
#include "brasko/ui/BlockVolumeListDialog.h"

#include "brasko/app/VolumeListSettings.h"
#include "brasko/model/Project.h"

namespace brasko {

TBV_Print::TBV_Print(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : VolumeListDialog(project, locations, QStringLiteral("ブロック土量一覧表"), kHelpContext,
                       {QStringLiteral("集計範囲"), QStringLiteral("面　　積")},
                       {QStringLiteral("ブロック内運土前の土量"), QStringLiteral("ブロック内運土後の土量")}, parent) {
  setObjectName(QStringLiteral("BV_Print"));
}

BvPrintOptions TBV_Print::Options() const {
  BvPrintOptions o;
  // Copies only the VolumeListOptions part; the rangeOn and areaOn flags are then set from
  // CheckBox 19 and 20.
  static_cast<VolumeListOptions&>(o) = ListOptions();
  o.rangeOn = CheckBox(19)->isChecked();
  o.areaOn = CheckBox(20)->isChecked();
  return o;
}

void TBV_Print::ShowOptions() {
  const BvPrintOptions o = BvPrintPresets(project_);
  ShowListOptions(o);
  CheckBox(19)->setChecked(o.rangeOn);
  CheckBox(20)->setChecked(o.areaOn);
  SetWidthBox(ReportColumnWidth(project_.DialogSettings.BvPrintSettings));
}

void TBV_Print::StoreOptions() { StoreBvPrintOptions(project_, Options(), WidthText()); }

int TBV_Print::WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) {
  return WriteBvPrint(project_, Options(), glyphs, files, data);
}

}  // namespace brasko
