// What the block and mesh volume drawings' dialogs (TBV_Draw, TMV_Draw)
// add to the drawing dialog frame: 土量の種別 (RadioGroup2), 運土前/後
// (RadioGroup3) and 工区境界, which is not stored and keeps its state while
// the dialog lives.
#pragma once

#include "brasko/app/VolumeDrawingSettings.h"
#include "brasko/ui/DrawingDialog.h"

namespace brasko {

class VolumeDrawingDialog : public DrawingDialog {
  Q_OBJECT

 public:
  platform::RadioGroup* RadioGroup2 = nullptr;  // 土量の種別
  platform::RadioGroup* RadioGroup3 = nullptr;  // 運土前/後
  QCheckBox* SectionBox = nullptr;              // 工区境界

  // The controls as the options model reads them.
  VolumeDrawControls Controls() const;

 protected:
  // slots: the member's slot count; stageCaptions: the two stages' captions.
  VolumeDrawingDialog(Project& project, kelvaro::FileLocations& locations, const QString& caption,
                      const QStringList& stageCaptions, QWidget* parent);

  // Adds the 21 or 20 item boxes: box numbers per slot and the caption of
  // each slot beyond the soil items 1..13.
  void AddVolumeBoxes(const std::vector<int>& numbers, const std::vector<QString>& captions);
  // Shows the presets and fills the combo with the headings of the first
  // comboSlots slots.
  void ShowControls(const VolumeDrawControls& c, int comboSlots);
};

}  // namespace brasko
