/*
 * One dialog class serves both centre drawings; blocks_ chooses the block or mesh title, preview,
 * object name, first label and project functions. ShowOptions and StoreOptions load and save
 * through the Bp or Mp settings functions. RunPlan gathers the volume kind, frame lines and
 * section box into a CentreDrawChoice and passes it to the matching run plan.
 */
#include "brasko/ui/CentreDrawingDialog.h"

#include "brasko/model/Project.h"
#include "brasko/output/CentreDrawing.h"

namespace brasko {

CentreDrawingDialog::CentreDrawingDialog(Project& project, kelvaro::FileLocations& locations, bool blocks,
                                         QWidget* parent)
    : LabelDrawingDialog(project, locations,
                         blocks ? QStringLiteral("ブロック中心プロット図") : QStringLiteral("メッシュ中心プロット図"),
                         blocks ? kPreviewBlockCentre : kPreviewMeshCentre, parent),
      blocks_(blocks) {
  setObjectName(blocks ? QStringLiteral("BP_Draw") : QStringLiteral("MP_Draw"));
  // The combo's fourth, empty item selects nothing.
  AddLabelBoxes({blocks ? QStringLiteral("Block No") : QStringLiteral("ﾒｯｼｭNo"), QStringLiteral("切    土"),
                 QStringLiteral("盛    土")},
                {1, 2, 3}, 3, 1);
  SectionBox = AddVolumeKindAndSectionBox();
  FinishLayout();
}

void CentreDrawingDialog::ShowOptions() {
  if (blocks_) {
    BpDrawLayout(project_, Layout());
    ShowControls(BpDrawPresets(project_));
  } else {
    MpDrawLayout(project_, Layout());
    ShowControls(MpDrawPresets(project_));
  }
}

void CentreDrawingDialog::StoreOptions() {
  if (blocks_)
    StoreBpDrawControls(project_, Controls(), Layout());
  else
    StoreMpDrawControls(project_, Controls(), Layout());
}

DrawingRunPlan CentreDrawingDialog::RunPlan() {
  const FrameLines lines = Lines();
  CentreDrawChoice c;
  c.volumeKind = Controls().option;
  c.gridLines = lines.grid;
  c.meshLines = lines.mesh;
  c.blockLines = lines.block;
  c.sectionBoundaries = SectionBox->isChecked();
  // Both plans get the same choice; only blocks_ picks which plan is built.
  return blocks_ ? BlockCentreRunPlan(project_, Layout(), c) : MeshCentreRunPlan(project_, Layout(), c);
}

}  // namespace brasko
