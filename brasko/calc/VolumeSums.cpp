#include "brasko/calc/VolumeSums.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "brasko/calc/CellClip.h"
#include "brasko/calc/MeshFormulas.h"
#include "brasko/calc/MeshVolumePasses.h"
#include "brasko/model/BoundaryTrace.h"
#include "brasko/model/ConditionChecks.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"

namespace brasko {
namespace {

// The items a four-point cell forms without reading a plan height.
constexpr int kFixedItems[4] = {kTopsoil, kStructure, kTreadSettlement, kConsolidation};

// The converted and in-transit volumes of a cell's fixed items, as the
// topsoil mode leaves them, and the cell's area as it is added.
struct FixedConversions {
  double c[4] = {}, t[4] = {};
  double area = 0;
};

// Adds computed cells to the sums: a cell counts when its formula gave it
// cut or fill; the topsoil mode is applied, the area rounded as an area and
// every item converted and rounded on its own.
class CellAdder {
 public:
  explicit CellAdder(const Project& p) : p_(p), round_(p) {
    for (int item = 0; item < kSoilItemSlots; ++item) {
      afterHaul_[item] = p.SoilLayers.ChangeRateAfterHaul[item];
      inHaul_[item] = p.SoilLayers.ChangeRateInHaul[item];
      // A zero volume converts to +0 (which adds nothing) under finite rates.
      zeroAddsNothing_[item] = std::isfinite(afterHaul_[item]) && std::isfinite(inHaul_[item]);
    }
    if (p.SoilLayers.ItemUsed[kTopsoil] == 1 && (p.Calc.TopsoilMode == 2 || p.Calc.TopsoilMode == 3)) {
      topsoilMode_ = p.Calc.TopsoilMode;
    }
  }

  // cell: as the formula left it, with its totals.
  void Add(MeshRecord& cell, VolumeSums& out) const {
    if (!(cell.Volume[kCutTotal] > 0) && !(cell.Volume[kFillTotal] > 0)) return;
    ApplyTopsoilMode(p_, cell);
    out.Area += round_.Round(cell.Area, kArea);
    out.GroundCut += cell.Volume[kCutTotal];
    out.GroundFill += cell.Volume[kFillTotal];
    for (int item = 1; item <= 18; ++item) {
      if (item == kCutTotal) continue;
      double& c = item <= 14 ? out.ConvertedCut : out.ConvertedFill;
      double& t = item <= 14 ? out.TransitCut : out.TransitFill;
      ConvertItem(cell.Volume, item, c, t);
    }
  }

  // The same for a cell given by its items (0 to 18, changed by the topsoil
  // mode) and the conversions of its fixed items; every loop of the general
  // case laid out item by item, the sums formed in the same order.
  void Add(double* v, const FixedConversions& fixed, VolumeSums& out) const {
    double cut = Sum(v, Cuts{}), fill = Sum(v, Fills{});
    if (!(cut > 0) && !(fill > 0)) return;
    if (topsoilMode_ != 0) {
      // As ApplyTopsoilMode: with the topsoil going with the sand or taken away.
      if (topsoilMode_ == 2) v[kSand] += v[kTopsoil];
      v[kTopsoil] = 0.0;
      cut = Sum(v, Cuts{});
    }
    out.Area += fixed.area;
    out.GroundCut += cut;
    out.GroundFill += fill;
    double cc = out.ConvertedCut, tc = out.TransitCut;
    ConvertItems(v, cc, tc, std::integer_sequence<int, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11>{});
    cc += fixed.c[0], tc += fixed.t[0];  // 12
    cc += fixed.c[1], tc += fixed.t[1];  // 13
    ConvertItems(v, cc, tc, std::integer_sequence<int, 14>{});
    out.ConvertedCut = cc, out.TransitCut = tc;
    double cf = out.ConvertedFill, tf = out.TransitFill;
    cf += fixed.c[2], tf += fixed.t[2];  // 16
    cf += fixed.c[3], tf += fixed.t[3];  // 17
    ConvertItems(v, cf, tf, std::integer_sequence<int, kFill>{});
    out.ConvertedFill = cf, out.TransitFill = tf;
  }

  // The conversions of the fixed items of a cell (the rest of it left out)
  // and its area as Add adds it.
  FixedConversions Convert(const MeshRecord& cell) const {
    MeshRecord fixedOnly;
    for (int item : kFixedItems) fixedOnly.Volume[item] = cell.Volume[item];
    ApplyTopsoilMode(p_, fixedOnly);
    FixedConversions f;
    for (int k = 0; k < 4; ++k) {
      const double v = fixedOnly.Volume[kFixedItems[k]];
      f.c[k] = round_.Round(v * afterHaul_[kFixedItems[k]], kVolume);
      f.t[k] = round_.Round(v * inHaul_[kFixedItems[k]], kVolume);
    }
    f.area = round_.Round(cell.Area, kArea);
    return f;
  }

 private:
  using Cuts = std::integer_sequence<int, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14>;
  using Fills = std::integer_sequence<int, 16, 17, 18>;
  // The items added up from 0 in their order, as SumCellTotals adds them.
  template <int... Items>
  static double Sum(const double* v, std::integer_sequence<int, Items...>) {
    double total = 0;
    ((total += v[Items]), ...);
    return total;
  }
  // One item converted and rounded, added to c (after haul) and t (in
  // transit). Inlined into the item-by-item sums, where most items are 0.
  [[gnu::always_inline]] void ConvertItem(const double* v, int item, double& c, double& t) const {
    if (v[item] == 0 && zeroAddsNothing_[item]) return;
    c += round_.Round(v[item] * afterHaul_[item], kVolume);
    t += round_.Round(v[item] * inHaul_[item], kVolume);
  }
  // The items converted and added in their order.
  template <int... Items>
  void ConvertItems(const double* v, double& c, double& t, std::integer_sequence<int, Items...>) const {
    (ConvertItem(v, Items, c, t), ...);
  }

  const Project& p_;
  KindRounding round_;
  double afterHaul_[kSoilItemSlots];
  double inHaul_[kSoilItemSlots];
  bool zeroAddsNothing_[kSoilItemSlots];
  int32_t topsoilMode_ = 0;  // 2 or 3 when the mode moves the topsoil
};

// Adds the cells of one pass.
void SumPass(const Project& p, const PreparedGrid& grid, MeshCellCalculator& calc, int32_t clipSection,
             const CellRange& range, VolumeSums& out) {
  const int32_t formula = p.Calc.VolumeFormula;
  const CellAdder adder(p);
  MeshRecord cell;
  ForEachWalkCell(grid, formula, range, [&](int32_t I, int32_t J) {
    if (calc.CalcCell(formula, I, J, clipSection, cell) < 0) return;
    adder.Add(cell, out);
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

namespace {

// The region pass over a grid prepared for the region's range, clipped to
// the loaded polygon (any section number of 0 or more clips to it).
constexpr int32_t kRegionPass = 1;

// Traces the region around (x, y) and loads it into the clipper with the
// range of its cells: 1, or 0 when there is no region (its sums are 0), or
// -1 when nothing can be summed.
int32_t LoadRegion(const Project& p, double x, double y, CellClipper& clipper, CellRange& range) {
  if (!CanSum(p)) return -1;
  int32_t maxI, minI, maxJ, minJ;
  if (GridPointRange(p, maxI, minI, maxJ, minJ) < 0) return -1;
  TracedPolygon traced;
  if (TracePlanPolygon(p, x, y, traced) < 0) return 0;
  SetCellRowHint(p, clipper);
  range = CellRange{minI, maxI, minJ, maxJ};
  return LoadSectionPolygon(p, traced, clipper, range) ? 1 : 0;
}

// A region is usually a small part of the site: only the points its cells
// read are prepared.
std::unique_ptr<PreparedGrid> RegionGrid(const Project& p, const CellRange& r) {
  return std::make_unique<PreparedGrid>(p, r.Imin - 1, r.Imax + 1, r.Jmin - 1, r.Jmax + 1);
}

// The four-point average split of one cell with the volumes only, as the
// formula forms them: cut := A/4 x Sp²/S when a corner whose quarter weighs
// (bit k of `weighs`) lies above, fill := A/4 x Sn²/S when one lies below.
// False when S is not above 0 (all h 0, or not a number).
template <bool WithFill>
bool SplitVolumes(const KindRounding& round, const double h[4], unsigned weighs, double A, double& cut,
                  double& fill) {
  double S = 0, Sp = 0, Sn = 0;
  bool cutWeighs = false, fillWeighs = false;
  for (int k = 0; k < 4; ++k) {
    const double a = std::fabs(h[k]);
    S += a;
    Sp += h[k] > 0 ? h[k] : 0.0;
    Sn += h[k] > 0 ? 0.0 : a;
    const bool weighsHere = (weighs >> k) & 1u;
    cutWeighs |= weighsHere & (h[k] > 0);
    fillWeighs |= weighsHere & !(h[k] > 0) & (a > 0);
  }
  if (!(S > 0)) return false;
  cut = cutWeighs ? round.Round(Sp * A * Sp / S * 0.25, kVolume) : 0.0;
  fill = WithFill && fillWeighs ? round.Round(Sn * A * Sn / S * 0.25, kVolume) : 0.0;
  return true;
}

}  // namespace

// What a region sum needs that does not change with the plan heights.
struct PlanRegionVolumes::Geometry {
  // A cell of the four-point average (formula 3) that gives a mesh: its
  // corners' prepared values (in the formula's corner order), its area
  // inside the region unrounded and rounded, which quarters weigh in a
  // centroid, and the volumes of the items that read no plan height.
  struct AverageCell {
    const double* v[4];
    double A = 0;
    double area = 0;
    unsigned weighs = 0;
    double topsoil = 0, structure = 0, tread = 0, consolidation = 0;
    FixedConversions converted;
  };

  CellClipper clipper;
  CellRange range;
  std::unique_ptr<PreparedGrid> grid;  // its plan heights refreshed by every sum
  bool average = false;                // formula 3: the cells below are used
  std::vector<AverageCell> cells;

  // Finds the cells of the four-point average that give a mesh, clipping
  // them in the order and the way the formula does.
  void PrepareAverageCells(const Project& p);
  // One sum of the four-point average over the prepared cells.
  void SumAverageCells(const Project& p, VolumeSums& out) const;
};

void PlanRegionVolumes::Geometry::PrepareAverageCells(const Project& p) {
  average = true;
  CellClipper formulaClip = clipper;
  MeshCellCalculator calc(p, *grid, formulaClip);
  const CellAdder adder(p);
  MeshRecord full;
  ForEachWalkCell(*grid, 3, range, [&](int32_t I, int32_t J) {
    if (calc.CalcCell(3, I, J, kRegionPass, full) < 0) return;
    AverageCell c;
    const int32_t ci[4] = {I, I, I + 1, I + 1}, cj[4] = {J, J + 1, J, J + 1};
    for (int k = 0; k < 4; ++k) c.v[k] = grid->Find(ci[k], cj[k]);
    double x1, y1, x2, y2, mx, my, cx = 0, cy = 0;
    GridToModel(p.Design, I, J, x1, y1);
    GridToModel(p.Design, I + 1, J + 1, x2, y2);
    GridToModel(p.Design, I + 0.5, J + 0.5, mx, my);
    c.A = clipper.ClipCellArea(kRegionPass, x1, y1, x2, y2, cx, cy);
    for (int k = 0; k < 4; ++k) {
      double kx, ky, qx = 0, qy = 0;
      GridToModel(p.Design, ci[k], cj[k], kx, ky);
      if (clipper.ClipInsideLastCell(kRegionPass, kx, ky, mx, my, qx, qy) > 0.01) c.weighs |= 1u << k;
    }
    c.area = full.Area;
    c.topsoil = full.Volume[kTopsoil];
    c.structure = full.Volume[kStructure];
    c.tread = full.Volume[kTreadSettlement];
    c.consolidation = full.Volume[kConsolidation];
    c.converted = adder.Convert(full);
    cells.push_back(c);
  });
}

void PlanRegionVolumes::Geometry::SumAverageCells(const Project& p, VolumeSums& out) const {
  const KindRounding round(p);
  const CellAdder adder(p);
  const bool noNaN = grid->NoNaN();
  double h[4], cut, fill;
  for (const AverageCell& c : cells) {
    double v[kFill + 1] = {};
    v[kTopsoil] = c.topsoil;
    v[kStructure] = c.structure;
    v[kTreadSettlement] = c.tread;
    v[kConsolidation] = c.consolidation;
    const double P[4] = {c.v[0][kPlanHeight], c.v[1][kPlanHeight], c.v[2][kPlanHeight], c.v[3][kPlanHeight]};
    for (int k = 0; k < 4; ++k) h[k] = (c.v[k][1] - c.v[k][kTopsoil]) - P[k];
    if (SplitVolumes<true>(round, h, c.weighs, c.A, cut, fill)) {
      v[kSand] = cut;
      v[kFill] = fill;
    }
    for (int layer = 2; layer <= 11; ++layer) {
      unsigned above = 0;
      for (int k = 0; k < 4; ++k) {
        h[k] = c.v[k][layer] - P[k];
        above |= unsigned(h[k] > 0) << k;
      }
      // As in the formula: no surface above the plan, no band here or below.
      if (above == 0) {
        if (noNaN) break;
        continue;
      }
      if (above == 15u) {
        // Above the plan at every corner, the usual case deep in a cut: S
        // and Sp are the same sum, and the cut weighs when any quarter does.
        const double S = 0.0 + h[0] + h[1] + h[2] + h[3];
        cut = c.weighs != 0 ? round.Round(S * c.A * S / S * 0.25, kVolume) : 0.0;
      } else if (!SplitVolumes<false>(round, h, c.weighs, c.A, cut, fill)) {
        continue;
      }
      v[layer] = cut;
      v[layer - 1] -= cut;
    }
    adder.Add(v, c.converted, out);
  }
}

PlanRegionVolumes::PlanRegionVolumes(const Project& p, double x, double y) : p_(p) {
  auto g = std::make_unique<Geometry>();
  state_ = LoadRegion(p, x, y, g->clipper, g->range);
  if (state_ < 1) return;
  g->grid = RegionGrid(p, g->range);
  if (p.Calc.VolumeFormula == 3) g->PrepareAverageCells(p);
  g_ = std::move(g);
  state_ = 1;
}

PlanRegionVolumes::~PlanRegionVolumes() = default;

int32_t PlanRegionVolumes::Sum(VolumeSums& out) const {
  out = VolumeSums{};
  if (state_ < 0) return -1;
  if (state_ == 0) return 0;
  g_->grid->RefreshPlanHeights(p_);
  if (g_->average) {
    g_->SumAverageCells(p_, out);
    return 0;
  }
  MeshCellCalculator calc(p_, *g_->grid, g_->clipper);
  SumPass(p_, *g_->grid, calc, kRegionPass, g_->range, out);
  return 0;
}

int32_t SumPlanRegionVolumes(const Project& p, double x, double y, VolumeSums& out) {
  out = VolumeSums{};
  CellClipper clipper;
  CellRange range;
  const int32_t loaded = LoadRegion(p, x, y, clipper, range);
  if (loaded < 1) return loaded;
  const std::unique_ptr<PreparedGrid> grid = RegionGrid(p, range);
  MeshCellCalculator calc(p, *grid, clipper);
  SumPass(p, *grid, calc, kRegionPass, range, out);
  return 0;
}

}  // namespace brasko
