// TMT_Print (メッシュ内運土一覧表): the mesh-internal haul list's dialog on
// the haul lists' frame; the options live in the project's MtPrintSettings.
#pragma once

#include "brasko/output/MeshInnerHaulList.h"
#include "brasko/ui/HaulListDialog.h"

namespace brasko {

class TMT_Print : public HaulListDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10090;

  TMT_Print(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);

  // The options as the controls show them.
  MtPrintOptions Options() const { return ListOptions(); }

 protected:
  void ShowOptions() override;
  void StoreOptions() override;
  int WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) override;
};

}  // namespace brasko
