// TBT_Print (ブロック内運土一覧表): the block-internal haul list's dialog on
// the haul lists' frame, with 集計範囲 (CheckBox19) first in "印刷項目"; the
// options live in the project's BtPrintSettings.
#pragma once

#include "brasko/output/BlockInnerHaulList.h"
#include "brasko/ui/HaulListDialog.h"

namespace brasko {

class TBT_Print : public HaulListDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10092;

  TBT_Print(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);

  // The options as the controls show them.
  BtPrintOptions Options() const;

 protected:
  void ShowOptions() override;
  void StoreOptions() override;
  int WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) override;
};

}  // namespace brasko
