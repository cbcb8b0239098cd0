// TKH_Print (格子点標高一覧表): the grid-point height list's dialog. Sixteen
// item boxes (計画高, 現況高, the layers, the two settlements) on the report
// frame; the options live in the project's KhPrintSettings.
#pragma once

#include "brasko/output/GridPointList.h"
#include "brasko/ui/ReportDialog.h"

namespace brasko {

class TKH_Print : public ReportDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10088;

  TKH_Print(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);

  // CheckBox1 .. CheckBox16.
  QCheckBox* CheckBox(int n) const { return ItemBoxes().at(static_cast<std::size_t>(n - 1)); }
  // The options as the boxes show them.
  KhPrintOptions Options() const;

 protected:
  void ShowOptions() override;
  void StoreOptions() override;
  int WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) override;
};

}  // namespace brasko
