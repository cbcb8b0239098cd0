// The block and mesh centre drawings (ブロック中心プロット図, メッシュ中心
// プロット図): for every block (mesh) wholly inside a frame its number (grid
// numbers), cut total and fill total at the places the label layout gives
// them, and marks at its cut centroid (22, a double circle) and fill
// centroid (12), with the haul legend without the arrow beside the frame.
//
// Slots (3): 0 the number, "(%4d)" for a block, "(%2d，%2d)" for a mesh;
// 1 切    土, the cut total; 2 盛    土, the fill total. PlotBlockCentreLabels
// serves the block-internal haul drawing too.
#pragma once

#include <cstdint>
#include <string>

#include "brasko/model/Records.h"
#include "brasko/output/DrawingLayout.h"
#include "brasko/output/DrawingRun.h"

namespace brasko {

struct Project;

constexpr int kCentreSlots = 3;

// The options of a run, from the dialog.
struct CentreDrawChoice {
  int32_t volumeKind = 1;  // 0 地山, 1 換算, 2 運搬中
  int gridLines = 0, meshLines = 0, blockLines = 0;
  bool sectionBoundaries = false;
};

// Headings and samples of slots 0..2.
void SetBlockCentreSlotTexts(const Project& p, LayoutModel& m);
void SetMeshCentreSlotTexts(const Project& p, LayoutModel& m);

// The text of a slot (CP932), empty for others.
std::string BlockCentreSlotText(const Project& p, const BlockRecord& b, int slot);
std::string MeshCentreSlotText(const Project& p, const MeshRecord& r, int slot);

// One block's (mesh's) ticked slots 0..2, right-aligned in boxes of `digits`
// half-width characters, and its centroid marks for a total above 0.0001.
// A block is measured in per cent of a block, a mesh in per cent of a mesh.
// Returns 0.
int PlotBlockCentreLabels(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                          double originY, double factor, const BlockRecord& block);
int PlotMeshCentreLabels(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                         double originY, double factor, const MeshRecord& mesh);

// The runs; p and m must outlive the run plan.
DrawingRunPlan BlockCentreRunPlan(const Project& p, const LayoutModel& m, const CentreDrawChoice& c);
DrawingRunPlan MeshCentreRunPlan(const Project& p, const LayoutModel& m, const CentreDrawChoice& c);

}  // namespace brasko
