// The haul arrows inside a mesh (メッシュ内運土矢線図) and inside a block
// (ブロック内運土矢線図): one arrow per haul record from its cut centroid to
// its fill centroid, the haul distance "L=" above it and the hauled volume
// "V=" below it, both reading from left to right whichever way the soil
// moves.
//
// The mesh drawing counts sizes in per cent of a mesh and reads its two
// labels from slots 0 and 1; the block drawing counts in per cent of a
// block and reads slots 3 and 4.
#pragma once

#include <cstdint>

#include "brasko/model/Records.h"
#include "brasko/output/DrawingLayout.h"
#include "brasko/output/DrawingRun.h"
#include "common/PlotWriter.h"

namespace brasko {

struct Project;

constexpr int kMeshHaulSlots = 5;  // slots 0 (L=) and 1 (V=) used
constexpr int kBlockHaulSlots = 5;  // 0..2 the block labels, 3 (L=) and 4 (V=)

// The headings and samples of the mesh drawing's two slots (CP932), both at
// x = y = 0; the unused slots 2..4 cleared.
void SetMeshHaulSlotTexts(const Project& p, LayoutModel& m);

// The headings and samples of the block drawing's five slots (CP932): the
// block centre labels in 0..2, "L=" and "V=" in 3 and 4.
void SetBlockHaulSlotTexts(const Project& p, LayoutModel& m);

// The cut and fill centroid marks of one mesh (after the internal haul).
int PlotMeshCentroids(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                      double originY, double factor, const MeshRecord& mesh);
int PlotMeshHaulArrow(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                      double originY, double factor, const MeshInnerHaulRecord& haul);
int PlotBlockHaulArrow(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                       double originY, double factor, const BlockInnerHaulRecord& haul);

struct MeshHaulDrawChoice {
  int32_t basis = 1;
  int gridLines = 0, meshLines = 0, blockLines = 0;
  bool sectionBoundaries = false;
};

// The mesh drawing's run: p and m must outlive the run plan.
DrawingRunPlan MeshInnerHaulRunPlan(const Project& p, const LayoutModel& m, const MeshHaulDrawChoice& c);
// The block drawing's run: the labels of every live block of the pass wholly
// inside the frame (volumes before the internal haul on c.basis), then the
// arrow of every haul record of the pass's section wholly inside the frame
// (on c.basis), then the legend. p and m must outlive the run plan.
DrawingRunPlan BlockInnerHaulRunPlan(const Project& p, const LayoutModel& m, const MeshHaulDrawChoice& c);

}  // namespace brasko
