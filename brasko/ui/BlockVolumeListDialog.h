// TBV_Print (ブロック土量一覧表): the block volume list's dialog. Twenty item
// boxes (the cut and fill items and totals, 集計範囲, 面積) and the radio
// groups of the volume lists on the report frame; the options live in the
// project's BvPrintSettings.
#pragma once

#include "brasko/output/BlockVolumeList.h"
#include "brasko/ui/VolumeListDialog.h"

namespace brasko {

class TBV_Print : public VolumeListDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10091;

  TBV_Print(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);

  // The options as the controls show them.
  BvPrintOptions Options() const;

 protected:
  void ShowOptions() override;
  void StoreOptions() override;
  int WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) override;
};

}  // namespace brasko
