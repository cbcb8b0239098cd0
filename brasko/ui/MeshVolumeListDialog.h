// TMV_Print (メッシュ土量一覧表): the mesh volume list's dialog. Nineteen item
// boxes (the cut and fill items and totals, 面積) and the radio groups of the
// volume lists on the report frame; the options live in the project's
// MvPrintSettings.
#pragma once

#include "brasko/output/MeshVolumeList.h"
#include "brasko/ui/VolumeListDialog.h"

namespace brasko {

class TMV_Print : public VolumeListDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10089;

  TMV_Print(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);

  // The options as the controls show them.
  MvPrintOptions Options() const;

 protected:
  void ShowOptions() override;
  void StoreOptions() override;
  int WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) override;
};

}  // namespace brasko
