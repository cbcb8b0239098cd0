/*
 * Connects the mesh-internal haul list to the haul-list frame. On show, the presets go to the
 * controls. On store, the controls' options and width text go back to the project, and WriteReport
 * hands the same options to WriteMtPrint.
 */
#include "brasko/ui/MeshInnerHaulListDialog.h"

#include "brasko/app/HaulListSettings.h"
#include "brasko/model/Project.h"

namespace brasko {

TMT_Print::TMT_Print(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : HaulListDialog(project, locations, QStringLiteral("メッシュ内運土一覧表"), kHelpContext, parent) {
  setObjectName(QStringLiteral("MT_Print"));
  AddHaulBoxes();
  FinishLayout();
}

void TMT_Print::ShowOptions() {
  ShowListOptions(MtPrintPresets(project_));
  SetWidthBox(ReportColumnWidth(project_.DialogSettings.MtPrintSettings));
}

void TMT_Print::StoreOptions() { StoreMtPrintOptions(project_, Options(), WidthText()); }

int TMT_Print::WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) {
  return WriteMtPrint(project_, Options(), glyphs, files, data);
}

}  // namespace brasko
