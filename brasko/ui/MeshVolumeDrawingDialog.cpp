/*
 * Sets up the mesh volume drawing on the volume drawing frame, with the before/after mesh-internal
 * haul choices, twenty numbered volume boxes and their item labels. ShowOptions lays out the
 * preview before it fills the controls from the presets. StoreOptions saves the controls together
 * with the layout, and RunPlan passes the 工区境界 box's state on separately.
 */
#include "brasko/ui/MeshVolumeDrawingDialog.h"

#include "brasko/model/Project.h"
#include "brasko/model/VolumeDrawSettings.h"

namespace brasko {

TMV_Draw::TMV_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : VolumeDrawingDialog(project, locations, QStringLiteral("メッシュ土量図"),
                          {QStringLiteral("M内運土前"), QStringLiteral("M内運土後")}, parent) {
  setObjectName(QStringLiteral("MV_Draw"));
  AddVolumeBoxes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23},
                 {QStringLiteral("切 土 計"), QStringLiteral("踏込沈下"), QStringLiteral("圧密沈下"),
                  QStringLiteral("盛    土"), QStringLiteral("盛 土 計"), QStringLiteral("切 盛 差"),
                  QStringLiteral("面　　積")});
  NameFrameBoxes(20, 21, 22);
  // The section box gets the same object name, CheckBox24, as it has in the haul drawing.
  SectionBox->setObjectName(QStringLiteral("CheckBox24"));
  FinishLayout();
}

void TMV_Draw::ShowOptions() {
  MvDrawLayout(project_, Layout());
  ShowControls(MvDrawPresets(project_), kMeshVolumeSlots);
}

void TMV_Draw::StoreOptions() { StoreMvDrawControls(project_, Controls(), Layout()); }

DrawingRunPlan TMV_Draw::RunPlan() {
  return MeshVolumeRunPlan(project_, Layout(), VolumeDrawChoiceOf(Controls(), SectionBox->isChecked()));
}

}  // namespace brasko
