#include "brasko/ui/BlockInnerHaulDrawingDialog.h"

#include "brasko/model/Project.h"
#include "brasko/output/InnerHaulDrawing.h"

namespace brasko {
namespace {

// Slots 0..2 are placed by position; 3 and 4 follow the arrow.
constexpr int kPlacedSlots = 3;

}  // namespace

TBT_Draw::TBT_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : LabelDrawingDialog(project, locations, QStringLiteral("ブロック内運土矢線図"), kPreviewBlockHaul, parent) {
  setObjectName(QStringLiteral("BT_Draw"));
  AddLabelBoxes({QStringLiteral("Block No"), QStringLiteral("切    土"), QStringLiteral("盛    土"),
                 QStringLiteral("運搬距離"), QStringLiteral("運搬土量")},
                {1, 2, 3, 4, 5}, 3);
  SetPickableSlots(kPlacedSlots);
  SectionBox = AddVolumeKindAndSectionBox();
  FinishLayout();
}

void TBT_Draw::ShowOptions() {
  BtDrawLayout(project_, Layout());
  ShowControls(BtDrawPresets(project_));
  // The combo names the three placed items and an empty fourth item, which
  // selects the 運搬距離 slot.
  while (ComboBox1->count() > kPlacedSlots) ComboBox1->removeItem(ComboBox1->count() - 1);
  ComboBox1->addItem(QString());
}

void TBT_Draw::StoreOptions() { StoreBtDrawControls(project_, Controls(), Layout()); }

DrawingRunPlan TBT_Draw::RunPlan() {
  const FrameLines lines = Lines();
  MeshHaulDrawChoice c;
  c.basis = Controls().option;
  c.gridLines = lines.grid;
  c.meshLines = lines.mesh;
  c.blockLines = lines.block;
  c.sectionBoundaries = SectionBox->isChecked();
  return BlockInnerHaulRunPlan(project_, Layout(), c);
}

}  // namespace brasko
