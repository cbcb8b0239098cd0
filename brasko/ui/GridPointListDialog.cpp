/*
 * Builds the grid-point height list on the shared report dialog and maps its item boxes to
 * KhPrintOptions by index. ShowOptions loads the presets into the boxes and the width box,
 * StoreOptions saves the boxes and the width text, and WriteReport reads the boxes again when the
 * report is run.
 */
#include "brasko/ui/GridPointListDialog.h"

#include "brasko/model/Project.h"

namespace brasko {

TKH_Print::TKH_Print(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : ReportDialog(project, locations, QStringLiteral("格子点標高一覧表"), kHelpContext, parent) {
  setObjectName(QStringLiteral("KH_Print"));
  // Two columns of eight, in box order down the columns.
  for (int k = 0; k < kKhPrintItems; ++k)
    AddItemBox(QString::fromUtf8(KhPrintItemAt(k).boxCaption), k % 8, k / 8);
  FinishLayout();
}

KhPrintOptions TKH_Print::Options() const {
  KhPrintOptions o;
  for (int k = 0; k < kKhPrintItems; ++k) o.itemOn[k] = ItemBoxes()[k]->isChecked();
  return o;
}

void TKH_Print::ShowOptions() {
  const KhPrintOptions o = KhPrintPresets(project_);
  for (int k = 0; k < kKhPrintItems; ++k) ItemBoxes()[k]->setChecked(o.itemOn[k]);
  SetWidthBox(ReportColumnWidth(project_.DialogSettings.KhPrintSettings));
}

void TKH_Print::StoreOptions() { StoreKhPrintOptions(project_, Options(), WidthText()); }

int TKH_Print::WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) {
  return WriteKhPrint(project_, Options(), glyphs, files, data);
}

}  // namespace brasko
