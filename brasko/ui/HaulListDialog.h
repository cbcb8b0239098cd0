// What the haul lists' dialogs (TMT_Print, TBT_Print) share on the report
// frame: the eighteen volume boxes CheckBox1..18, 運搬距離 (CheckBox20),
// 運搬勾配 (CheckBox21) and 仕事量 (CheckBox22) in "印刷項目", and the radio
// groups 土量の種別 (RadioGroup2), 重心印刷 (RadioGroup1), 平均運搬距離
// (RadioGroup3) and 分類区分 (RadioGroup4).
#pragma once

#include <map>

#include "brasko/output/HaulList.h"
#include "brasko/ui/ReportDialog.h"
#include "platform/qt/RadioGroup.h"

namespace brasko {

class HaulListDialog : public ReportDialog {
  Q_OBJECT

 public:
  platform::RadioGroup* RadioGroup1 = nullptr;  // 重心印刷
  platform::RadioGroup* RadioGroup2 = nullptr;  // 土量の種別
  platform::RadioGroup* RadioGroup3 = nullptr;  // 平均運搬距離
  platform::RadioGroup* RadioGroup4 = nullptr;  // 分類区分

  // CheckBox<n> by its number (there is no CheckBox19 unless a list adds it).
  QCheckBox* CheckBox(int n) const { return boxes_.at(n); }

 protected:
  HaulListDialog(Project& project, kelvaro::FileLocations& locations, const QString& caption, int helpContext,
                 QWidget* parent);

  // Adds CheckBox<n>; the volume and haul boxes are added by this frame.
  void AddNumberedBox(int n, const QString& caption, int row, int column);
  // CheckBox1..18 and 20..22 from grid row firstRow on, and the radio
  // groups; the list then adds its own controls and calls FinishLayout.
  void AddHaulBoxes(int firstRow = 0);

  HaulListOptions ListOptions() const;
  void ShowListOptions(const HaulListOptions& o);

 private:
  std::map<int, QCheckBox*> boxes_;
};

}  // namespace brasko
