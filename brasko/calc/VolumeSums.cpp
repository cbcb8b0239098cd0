#include "brasko/calc/VolumeSums.h"

#include <vector>

#include "brasko/calc/CellClip.h"
#include "brasko/calc/MeshFormulas.h"
#include "brasko/calc/MeshVolumePasses.h"
#include "brasko/model/BoundaryTrace.h"
#include "brasko/model/ConditionChecks.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"

namespace brasko {
namespace {

// Adds the cells of one pass.
void SumPass(const Project& p, const PreparedGrid& grid, MeshCellCalculator& calc, int32_t clipSection,
             const CellRange& range, VolumeSums& out) {
  const int32_t formula = p.Calc.VolumeFormula;
  const double* afterHaul = p.SoilLayers.ChangeRateAfterHaul;
  const double* inHaul = p.SoilLayers.ChangeRateInHaul;
  MeshRecord cell;
  ForEachWalkCell(grid, formula, range, [&](int32_t I, int32_t J) {
    if (calc.CalcCell(formula, I, J, clipSection, cell) < 0) return;
    if (!(cell.Volume[kCutTotal] > 0) && !(cell.Volume[kFillTotal] > 0)) return;
    ApplyTopsoilMode(p, cell);
    out.Area += RoundValue(p, cell.Area, kArea);
    out.GroundCut += cell.Volume[kCutTotal];
    out.GroundFill += cell.Volume[kFillTotal];
    for (int item = 1; item <= 18; ++item) {
      if (item == kCutTotal) continue;
      const double v = cell.Volume[item];
      const double c = RoundValue(p, v * afterHaul[item], kVolume);
      const double t = RoundValue(p, v * inHaul[item], kVolume);
      if (item <= 14) {
        out.ConvertedCut += c;
        out.TransitCut += t;
      } else {
        out.ConvertedFill += c;
        out.TransitFill += t;
      }
    }
  });
}

bool CanSum(const Project& p) {
  return p.Calc.VolumeFormula >= 1 && p.Calc.VolumeFormula <= 4 && CheckMeshWidths(p.Design).empty();
}

}  // namespace

int32_t SumSectionVolumes(const Project& p, VolumeSums& out) {
  out = VolumeSums{};
  if (!CanSum(p)) return -1;
  const PreparedGrid grid(p);
  if (grid.Empty()) return -1;
  CellClipper clipper;
  SetCellRowHint(p, clipper);
  MeshCellCalculator calc(p, grid, clipper);

  if (p.SectionCount <= 0) {
    SumPass(p, grid, calc, kWholeGridPass, LivePointRange(grid), out);
    return 0;
  }
  const int32_t shown = p.ViewState.DisplaySection;
  std::vector<std::vector<double>> doneX, doneY;
  const int32_t passes = std::min<int32_t>(p.SectionCount, kSectionSlots);
  for (int32_t k = 0; k < passes; ++k) {
    const SectionRecord& s = p.SectionTable[k];
    if (s.SectionNumber < 1 || s.SectionNumber != shown) continue;
    TracedPolygon traced;
    if (TraceSectionPolygon(p, s.X, s.Y, traced) < 0) traced = TracedPolygon{};
    CellRange range = LivePointRange(grid);
    if (!LoadSectionPolygon(p, traced, clipper, range)) continue;
    bool sameArea = false;
    for (std::size_t d = 0; d < doneX.size(); ++d) sameArea = sameArea || SameRing(clipper, doneX[d], doneY[d]);
    if (sameArea) continue;
    doneX.push_back(clipper.X());
    doneY.push_back(clipper.Y());
    SumPass(p, grid, calc, s.SectionNumber, range, out);
  }
  return 0;
}

struct PlanRegionVolumes::Geometry {
  CellClipper clipper;
  CellRange range;
};

PlanRegionVolumes::PlanRegionVolumes(const Project& p, double x, double y) : p_(p) {
  if (!CanSum(p)) return;
  int32_t maxI, minI, maxJ, minJ;
  if (GridPointRange(p, maxI, minI, maxJ, minJ) < 0) return;
  state_ = 0;
  TracedPolygon traced;
  if (TracePlanPolygon(p, x, y, traced) < 0) return;
  auto g = std::make_unique<Geometry>();
  SetCellRowHint(p, g->clipper);
  g->range.Imin = minI;
  g->range.Imax = maxI;
  g->range.Jmin = minJ;
  g->range.Jmax = maxJ;
  if (!LoadSectionPolygon(p, traced, g->clipper, g->range)) return;
  g_ = std::move(g);
  state_ = 1;
}

PlanRegionVolumes::~PlanRegionVolumes() = default;

int32_t PlanRegionVolumes::Sum(VolumeSums& out) const {
  out = VolumeSums{};
  if (state_ < 0) return -1;
  if (state_ == 0) return 0;
  const CellRange& range = g_->range;
  // A region is usually a small part of the site: only the points its cells
  // read are prepared.
  const PreparedGrid grid(p_, range.Imin - 1, range.Imax + 1, range.Jmin - 1, range.Jmax + 1);
  MeshCellCalculator calc(p_, grid, g_->clipper);
  // Any section number of 0 or more clips to the polygon.
  SumPass(p_, grid, calc, 1, range, out);
  return 0;
}

int32_t SumPlanRegionVolumes(const Project& p, double x, double y, VolumeSums& out) {
  return PlanRegionVolumes(p, x, y).Sum(out);
}

}  // namespace brasko
