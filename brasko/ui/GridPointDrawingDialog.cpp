/*
 * Sets up the grid-point height drawing on the shared label drawing dialog. The constructor adds
 * the sixteen height boxes and the name and frame boxes. The three overrides route showing,
 * storing and running to the project's KhDraw functions and to GridPointRunPlan.
 */
#include "brasko/ui/GridPointDrawingDialog.h"

#include "brasko/model/Project.h"
#include "brasko/output/GridPointDrawing.h"

namespace brasko {

std::vector<QString> HeightItemCaptions() {
  return {QStringLiteral("計 画 高"), QStringLiteral("現 況 高"), QStringLiteral("軟 岩 Ⅰ"), QStringLiteral("軟 岩 Ⅱ"),
          QStringLiteral("中 硬 岩"), QStringLiteral("硬　　岩"), QStringLiteral("予 備 １"), QStringLiteral("予 備 ２"),
          QStringLiteral("予 備 ３"), QStringLiteral("予 備 ４"), QStringLiteral("予 備 ５"), QStringLiteral("予 備 ６"),
          QStringLiteral("表 土 厚"), QStringLiteral("構 造 物"), QStringLiteral("踏込沈下"), QStringLiteral("圧密沈下")};
}

TKH_Draw::TKH_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : LabelDrawingDialog(project, locations, QStringLiteral("格子点標高図"), kPreviewGridPoint, parent) {
  setObjectName(QStringLiteral("KH_Draw"));
  // Box numbers 1 to 16 follow the captions' order.
  AddLabelBoxes(HeightItemCaptions(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 8);
  // Numbers 17, 18 and 19 go to the name and frame boxes, right after the height boxes.
  NameFrameBoxes(17, 18, 19);
  FinishLayout();
}

void TKH_Draw::ShowOptions() {
  // The layout is filled from the project before the presets are put into the controls.
  KhDrawLayout(project_, Layout());
  ShowControls(KhDrawPresets(project_));
}

void TKH_Draw::StoreOptions() { StoreKhDrawControls(project_, Controls(), Layout()); }

DrawingRunPlan TKH_Draw::RunPlan() {
  return GridPointRunPlan(project_, Layout(), Lines());
}

}  // namespace brasko
