// The inter-block haul drawing (ブロック間運土矢線図): for every frame and
// construction section the detour points, the section boundaries and the
// obstacle lines when asked for, the cut and fill centres of the blocks, the
// carry-in, carry-out and accumulation blocks, one route per haul (automatic
// or manual) from its source through its detour points to its sink, and the
// legend.
//
// Sizes are counted in per cent of a block (the block pitch times a mesh):
// with cs the character size, the mark and character height h = cs × uy and
// the character width w = cs × ux. Only the legend counts in per cent of a
// mesh.
//
// Layout slots (all at x = y = 5, width 0): 0 切土点 (C numbers, carry-in
// and accumulation labels), 1 盛土点 (B numbers, carry-out labels), 2 迂回点
// (U numbers), 3 境界線 (section boundaries), 4 障害線 (obstacle lines).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brasko/model/Records.h"
#include "brasko/output/DrawingLayout.h"
#include "brasko/output/DrawingRun.h"
#include "brasko/output/FrameBase.h"
#include "common/PlotWriter.h"

namespace brasko {

struct Project;

constexpr int kInterBlockSlots = 5;
constexpr int kAutoHaulKind = 0;
constexpr int kManualHaulKind = 1;

// The headings and samples of the five slots (CP932), each at x = y = 5.
void SetInterBlockSlotTexts(LayoutModel& m);

// The paper rectangle of the frame Imin..Imax × Jmin..Jmax.
struct PaperRect {
  double left = 0, right = 0, bottom = 0, top = 0;
};
PaperRect FramePaperRect(const Project& p, double originX, double originY, double factor, double Imin, double Imax,
                         double Jmin, double Jmax);

// The layer writers; each returns 0.
int PlotHaulBlocks(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX, double originY,
                   double factor, const BlockRecord& block, double Imin, double Imax, double Jmin, double Jmax);
int PlotAutoHaulRoutes(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                       double originY, double factor, const AutoHaulRecord& haul, double Imin, double Imax,
                       double Jmin, double Jmax);
int PlotManualHaulRoutes(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                         double originY, double factor, const ManualHaulRecord& haul, double Imin, double Imax,
                         double Jmin, double Jmax);
int PlotDetourPoints(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, const PlotFrameGeometry& g);
int PlotObstacleLines(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g);
// The carry-in, carry-out and accumulation blocks of `section` (all at -1).
int PlotCarryBlocks(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, const PlotFrameGeometry& g,
                    int32_t section);
// 1 when LegendPosition places no legend (nothing written), else 0.
int PlotInterBlockLegend(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m,
                         const PlotFrameGeometry& g);

// The manual-haul groups the group combo offers: "0" (all groups), then each
// group above 0 once, sorted as text ("10" before "2"). Empty without manual
// hauls.
std::vector<std::string> ManualHaulGroupItems(const Project& p);

struct InterBlockDrawChoice {
  int32_t haulKind = kAutoHaulKind;  // 0 automatic, 1 manual
  int32_t group = 0;                 // manual group drawn, 0 all
  int gridLines = 0, meshLines = 0, blockLines = 0;
};

// The run: p and m must outlive the run plan.
DrawingRunPlan InterBlockHaulRunPlan(const Project& p, const LayoutModel& m, const InterBlockDrawChoice& c);

}  // namespace brasko
