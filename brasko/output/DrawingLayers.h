// Layers several drawings share, each written into the open plot file of
// one frame with that frame's geometry:
//   PlotItemLegend         a one-mesh box beside the frame holding the
//                          headings of the ticked items at their layout places;
//   PlotHaulLegend         the same box with the cut and fill marks, the haul
//                          arrow and its labels;
//   PlotSectionBoundaries  the construction-section boundaries in the frame.
// The legends read the open dialog's label layout; they are measured in
// per cent of a mesh (ux, uy), in the block drawings too.
#pragma once

#include "brasko/output/DrawingLayout.h"
#include "brasko/output/FrameBase.h"
#include "common/PlotWriter.h"

namespace brasko {

struct Project;

// Legend kinds.
constexpr int kItemLegendPlain = 0;      // volumes
constexpr int kItemLegendGridPoint = 1;  // adds the grid-point circle
constexpr int kHaulLegendMesh = 0;       // mesh-internal haul: labels of slots 0 and 1
constexpr int kHaulLegendBlock = 1;      // block-internal haul: labels of slots 3 and 4
constexpr int kHaulLegendCentre = 11;    // centre plots: no arrow, no labels

// 1 when LegendPosition places no legend (nothing written), else 0.
int PlotItemLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g, const LayoutModel& m,
                   int kind);
int PlotHaulLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g, const LayoutModel& m,
                   int kind);

// Under DisplaySection 0 every boundary line, else the traced boundary of
// each slot of that section, clipped to the frame as one-dot chains. A
// section whose trace fails or gives fewer than two vertices is skipped.
// Returns 0.
int PlotSectionBoundaries(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g);

}  // namespace brasko
