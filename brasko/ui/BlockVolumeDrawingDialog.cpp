/*
 * Sets up the block volume drawing dialog on the volume-drawing frame, with the volume before and
 * after block-internal haul as its two choices. ShowOptions loads the layout and presets from the
 * project, and StoreOptions writes the controls back. RunPlan passes the controls and the
 * section-boundary box to BlockVolumeRunPlan.
 */
#include "brasko/ui/BlockVolumeDrawingDialog.h"

#include "brasko/model/Project.h"
#include "brasko/model/VolumeDrawSettings.h"

namespace brasko {

TBV_Draw::TBV_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : VolumeDrawingDialog(project, locations, QStringLiteral("ブロック土量図"),
                          {QStringLiteral("B内運土前"), QStringLiteral("B内運土後")}, parent) {
  setObjectName(QStringLiteral("BV_Draw"));
  // Box numbers 21 to 23 are left out of this list and are handed to NameFrameBoxes below.
  AddVolumeBoxes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 24},
                 {QStringLiteral("切 土 計"), QStringLiteral("踏込沈下"), QStringLiteral("圧密沈下"),
                  QStringLiteral("盛    土"), QStringLiteral("盛 土 計"), QStringLiteral("Block No"),
                  QStringLiteral("切 盛 差"), QStringLiteral("面　　積")});
  NameFrameBoxes(21, 22, 23);
  SectionBox->setObjectName(QStringLiteral("CheckBox25"));
  FinishLayout();
}

void TBV_Draw::ShowOptions() {
  BvDrawLayout(project_, Layout());
  // The combo lists slots 0 to 19: 面積 can be ticked but not picked there.
  ShowControls(BvDrawPresets(project_), kBlockVolumeSlots - 1);
}

void TBV_Draw::StoreOptions() { StoreBvDrawControls(project_, Controls(), Layout()); }

DrawingRunPlan TBV_Draw::RunPlan() {
  return BlockVolumeRunPlan(project_, Layout(), VolumeDrawChoiceOf(Controls(), SectionBox->isChecked()));
}

}  // namespace brasko
