/*
 * Adds the 面積 switch to the volume-list frame for the mesh volume list. The frame handles the
 * shared options. Options and ShowOptions carry only areaOn through check box 19 on top of them,
 * and WriteReport prints with the same options.
 */
#include "brasko/ui/MeshVolumeListDialog.h"

#include "brasko/app/VolumeListSettings.h"
#include "brasko/model/Project.h"

namespace brasko {

TMV_Print::TMV_Print(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : VolumeListDialog(project, locations, QStringLiteral("メッシュ土量一覧表"), kHelpContext,
                       {QStringLiteral("面　　積")},
                       {QStringLiteral("メッシュ内運土前の土量"), QStringLiteral("メッシュ内運土後の土量")}, parent) {
  setObjectName(QStringLiteral("MV_Print"));
}

MvPrintOptions TMV_Print::Options() const {
  MvPrintOptions o = ListOptions();
  // areaOn comes from check box 19, whatever ListOptions put there.
  o.areaOn = CheckBox(19)->isChecked();
  return o;
}

void TMV_Print::ShowOptions() {
  const MvPrintOptions o = MvPrintPresets(project_);
  ShowListOptions(o);
  CheckBox(19)->setChecked(o.areaOn);
  SetWidthBox(ReportColumnWidth(project_.DialogSettings.MvPrintSettings));
}

void TMV_Print::StoreOptions() { StoreMvPrintOptions(project_, Options(), WidthText()); }

int TMV_Print::WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) {
  return WriteMvPrint(project_, Options(), glyphs, files, data);
}

}  // namespace brasko
