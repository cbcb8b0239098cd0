// What the grid-point, volume-calculation and centre drawings' dialogs add
// to the drawing dialog frame: item boxes with fixed captions, the combo of
// their slots, and an optional RadioGroup2 (作図形式 or 土量の種別).
#pragma once

#include "brasko/app/LabelDrawingSettings.h"
#include "brasko/ui/DrawingDialog.h"

namespace brasko {

class LabelDrawingDialog : public DrawingDialog {
  Q_OBJECT

 public:
  platform::RadioGroup* RadioGroup2 = nullptr;

  // The controls as the options model reads them.
  LabelDrawControls Controls() const;

 protected:
  LabelDrawingDialog(Project& project, kelvaro::FileLocations& locations, const QString& caption, int previewType,
                     QWidget* parent);

  // The item boxes, numbered from their box numbers, in `rows` rows per
  // column, and the combo listing their captions (plus `extraComboItems`
  // empty items that select nothing).
  void AddLabelBoxes(const std::vector<QString>& captions, const std::vector<int>& numbers, int rows,
                     int extraComboItems = 0);
  // RadioGroup2 in the options column; `checks` makes a click run OnCheck.
  void AddOptionGroup(const QString& title, const QStringList& items, bool checks);
  void ShowControls(const LabelDrawControls& c);
  // The block and centre drawings' 作図枠 boxes (CheckBox17..19), 土量の種別
  // (RadioGroup2) and 工区境界 (CheckBox24), which is returned.
  QCheckBox* AddVolumeKindAndSectionBox();

 private:
  std::vector<QString> comboItems_;
};

}  // namespace brasko
