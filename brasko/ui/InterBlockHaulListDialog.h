// TAT_Print (ブロック間運土一覧表): the inter-block haul list's dialog on the
// haul lists' frame, with 備考 (CheckBox19) last in "印刷項目", the remarks
// width box Edit2, 運土種別 (RadioGroup5) and, for 手動運土, the haul group
// box ComboBox1; the options live in the project's AtPrintSettings.
#pragma once

#include <QComboBox>

#include "brasko/output/InterBlockHaulList.h"
#include "brasko/ui/HaulListDialog.h"

namespace brasko {

class TAT_Print : public HaulListDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10093;

  TAT_Print(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);

  QLabel* Label7 = nullptr;     // "備考欄文字数"
  QLineEdit* Edit2 = nullptr;   // remarks width in half-width characters
  QLabel* Label8 = nullptr;     // "桁"
  QFrame* Panel2 = nullptr;     // the notes on the remarks width
  platform::RadioGroup* RadioGroup5 = nullptr;  // 運土種別
  QLabel* Label16 = nullptr;    // "運土グループ"
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label17 = nullptr;

  // The options as the controls show them.
  AtPrintOptions Options() const;

 public slots:
  // Shows the group controls for 手動運土, hides them otherwise.
  void RadioGroup5Click();

 protected:
  void ShowOptions() override;
  void StoreOptions() override;
  int WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) override;
};

}  // namespace brasko
