// TVTBL_Print (地山変換土量計算書): the ground-converted volume sheet's dialog.
// Fifteen item boxes (the cut items, 切土計, 運搬距離) and 分類区分
// (RadioGroup4) on the report frame; the options live in the project's
// VtblPrintSettings.
#pragma once

#include "brasko/output/ConvertedVolumeSheet.h"
#include "brasko/ui/ReportDialog.h"
#include "platform/qt/RadioGroup.h"

namespace brasko {

class TVTBL_Print : public ReportDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10094;

  TVTBL_Print(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);

  platform::RadioGroup* RadioGroup4 = nullptr;  // 分類区分

  // CheckBox1 .. CheckBox15.
  QCheckBox* CheckBox(int n) const { return ItemBoxes().at(static_cast<std::size_t>(n - 1)); }
  // The options as the controls show them.
  VtblPrintOptions Options() const;

 protected:
  void ShowOptions() override;
  void StoreOptions() override;
  int WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) override;
};

}  // namespace brasko
