// The grid-point drawings: 格子点標高図 (heights at each live grid point, 16
// slots) and 格子点標高土量計算図 (heights, thicknesses and the cut or fill
// height, 17 slots), one file per frame numbered by frame, and the range of
// grid points a frame draws, which the cut-height drawing shares.
//
// Grid-point slots: 0 plan, 1 ground, 2..13 soil items 2..13, 14 and 15 the
// settlements (items 16, 17). The volume-calculation drawing adds slot 16,
// the cut or fill height, and prints slots 12..16 behind a prefix.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "brasko/model/HeightDrawSettings.h"
#include "brasko/model/Records.h"
#include "brasko/output/DrawingLayout.h"
#include "brasko/output/DrawingRun.h"

namespace brasko {

struct Project;

// The grid points (I, J) a frame draws.
struct PointRange {
  int32_t Imin = 0, Imax = -1, Jmin = 0, Jmax = -1;
  // Also left out: points with I == skipI or J == skipJ (none when INT32_MIN).
  int32_t skipI = INT32_MIN, skipJ = INT32_MIN;
  bool Contains(int32_t I, int32_t J) const {
    return I >= Imin && I <= Imax && J >= Jmin && J <= Jmax && I != skipI && J != skipJ;
  }
};

enum class PointEdges {
  // The frame's upper I and J edges are left out; under formulas 2 to 4 with
  // GridAxes 2 (3) the lower I (J) edge instead, the edge drawn at the
  // bottom or at the right of the sheet.
  kUpperByAxes,
  // As kUpperByAxes, and under formulas 2 to 5 the frame's Imin and Jmin
  // edges too (the volume-calculation values written around the point).
  kUpperByAxesAndLower,
  // Under formulas 2 to 5 all four edges left out, under formula 1 the
  // upper ones (the cut-height sheets).
  kAll,
};

// The range of a frame: its bounds moved by the axes first, then limited to
// the range of the live grid points, so that a frame reaching past the
// live points keeps those of the smallest I or J. False without live points.
bool FramePointRange(const Project& p, const PlotFrameGeometry& g, PointEdges edges, PointRange& out);

// Calls fn(point) for each live grid point of the range, I then J ascending;
// point is the record in the table, which stays put while the project is
// not changed.
template <class Fn>
void ForEachLivePoint(const Project& p, const PointRange& r, const Fn& fn);

// The text of a grid-point slot for a point (CP932): its height or thickness,
// printed whether or not its item is in use.
std::string GridPointSlotText(const Project& p, const GridPointRecord& point, int slot);
// Headings and samples of the 16 (17) slots.
void SetGridPointSlotTexts(const Project& p, LayoutModel& m);
void SetVolumeCalcSlotTexts(const Project& p, LayoutModel& m);

// One point's circle (not under formula 1 or GridSquareMode 3) and its
// ticked values, right-aligned in a box of `digits` half-width characters
// centred on each slot position. Returns 0.
int PlotGridPointValues(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                        double originY, double factor, const GridPointRecord& point);

// The cut (>= 0) or fill (< 0) height of the volume-calculation drawing:
// ground - plan + topsoil + structure - the two settlements, each thickness
// only when its item is in use and its slot is ticked.
double VolumeCalcHeight(const Project& p, const LayoutModel& m, const GridPointRecord& point);
// The text of a volume-calculation slot: an item not in use prints 0, slot
// 16 the absolute cut or fill height.
std::string VolumeCalcSlotText(const Project& p, const LayoutModel& m, const GridPointRecord& point, int slot);
// The prefix of slots 12..16 ("H=", "K=", "F=", "A=", "C=" or "B="), else empty.
std::string VolumeCalcPrefix(const Project& p, const LayoutModel& m, const GridPointRecord& point, int slot);

int PlotVolumeCalcValues(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                         double originY, double factor, const GridPointRecord& point);
// 1 when LegendPosition places no legend (nothing written), else 0.
int PlotVolumeCalcLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g, const LayoutModel& m);

struct FrameLines {
  int grid = 0, mesh = 0, block = 0;  // 作図枠
};

// The runs; p and m must outlive the run plan. Without a live grid point the
// run writes nothing (and starts no plotter).
DrawingRunPlan GridPointRunPlan(const Project& p, const LayoutModel& m, const FrameLines& lines);
DrawingRunPlan VolumeCalcRunPlan(const Project& p, const LayoutModel& m, const FrameLines& lines);

// True when the project holds a live grid point.
bool HasLiveGridPoint(const Project& p);

}  // namespace brasko

#include "brasko/model/GridMeshTables.h"

namespace brasko {

template <class Fn>
void ForEachLivePoint(const Project& p, const PointRange& r, const Fn& fn) {
  for (int32_t I = r.Imin; I <= r.Imax; ++I)
    for (int32_t J = r.Jmin; J <= r.Jmax; ++J) {
      if (!r.Contains(I, J)) continue;
      const int32_t slot = LiveGridPointSlot(p, I, J);
      if (slot >= 0) fn(p.GridPointTable[static_cast<std::size_t>(slot)]);
    }
}

}  // namespace brasko
