/*
 * Builds the 格子点標高土量計算図 dialog on the label-drawing frame: the height item boxes plus 切 盛 高, the
 * frame boxes, a two-way layout choice and a note on how the cut height is computed. ShowOptions
 * lays out and shows the project's presets, StoreOptions writes the controls back, and RunPlan
 * hands the layout and lines to the volume-calculation run.
 */
#include "brasko/ui/VolumeCalcDrawingDialog.h"

#include "brasko/model/Project.h"
#include "brasko/output/GridPointDrawing.h"
#include "brasko/ui/GridPointDrawingDialog.h"

namespace brasko {

TKHV_Draw::TKHV_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : LabelDrawingDialog(project, locations, QStringLiteral("格子点標高土量計算図"), kPreviewVolumeCalc, parent) {
  setObjectName(QStringLiteral("KHV_Draw"));
  std::vector<QString> captions = HeightItemCaptions();
  captions.push_back(QStringLiteral("切 盛 高"));
  // Numbers 17 to 19 are left out of this list and given to the frame boxes by NameFrameBoxes
  // below.
  AddLabelBoxes(captions, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20}, 9);
  NameFrameBoxes(17, 18, 19);
  AddOptionGroup(QStringLiteral("作図形式"), {QStringLiteral("格子点の右下に記入"), QStringLiteral("格子点の周りに記入")},
                 true);
  auto* note = new QLabel(QStringLiteral("切高 = 現況 - 計画\n　　 + 表土 + 構造\n　　 - 踏込 - 圧密\nで計算します。\n"
                                         " (切高<0.0→盛高)\n作図しない土層厚さ\nは0.0と見なします"),
                          this);
  OptionsColumn()->addWidget(note);
  FinishLayout();
}

// RadioGroup2 at any index above 0 gives form 1; index 0, or no choice at -1, gives 0.
void TKHV_Draw::UpdateLayout() { Layout().KhvDrawForm = RadioGroup2->ItemIndex() > 0 ? 1 : 0; }

void TKHV_Draw::ShowOptions() {
  KhvDrawLayout(project_, Layout());
  ShowControls(KhvDrawPresets(project_));
}

void TKHV_Draw::StoreOptions() { StoreKhvDrawControls(project_, Controls(), Layout()); }

DrawingRunPlan TKHV_Draw::RunPlan() {
  return VolumeCalcRunPlan(project_, Layout(), Lines());
}

}  // namespace brasko
