/*
 * Turns the ground heights (value 1) of live grid points into per-unit slopes and heights, and
 * from slopes into a flow direction on the sheet and a gradient size. SlopesFrom and HeightFrom
 * hold the formulas and take any height source. UnitSlopes and UnitHeight feed them a search per
 * point. TerrainGround feeds them a window of heights read once, and falls back to the same
 * search, so both paths give the same answers.
 */
#include "brasko/calc/TerrainSlopes.h"

#include <cmath>
#include <numbers>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"

namespace brasko {

namespace {

using Height = TerrainGround::Point;

Height SearchHeight(const Project& p, int32_t I, int32_t J) {
  const int32_t slot = LiveGridPointSlot(p, I, J);
  // A negative slot means no live point at (I, J), so the height comes back absent.
  if (slot < 0) return {};
  return {true, p.GridPointTable[std::size_t(slot)].Value[1]};
}

// The slope along one axis of a point unit from its two neighbours `lo` and
// `hi` on that axis; false unless two of the three are present.
bool PointSlope(const Height& lo, const Height& self, const Height& hi, double w, double& s) {
  // The bools add up to the count present. With lo absent and self and hi present, the forward
  // difference (hi - self) / w is used.
  if (lo.present + self.present + hi.present < 2) return false;
  // Central difference whether or not self is present: lo 10, hi 14, w 2 gives 1.0.
  if (lo.present && hi.present)
    s = (hi.h - lo.h) / (2 * w);
  else if (hi.present)
    s = (hi.h - self.h) / w;
  else
    s = (self.h - lo.h) / w;
  return true;
}

// The mean of the differences b - a over the pairs where both are present.
double MeanDifference(const Height& a1, const Height& b1, const Height& a2, const Height& b2, double w) {
  double sum = 0;
  int n = 0;
  if (a1.present && b1.present) sum += (b1.h - a1.h) / w, ++n;
  if (a2.present && b2.present) sum += (b2.h - a2.h) / w, ++n;
  // With only three corners one axis averages a single pair; with no pair the result is 0.
  return n ? sum / n : 0.0;
}

// The slopes and height of a unit from the heights `at` gives.
template <class At>
bool SlopesFrom(const Project& p, int32_t I, int32_t J, TerrainSlopes& s, const At& at) {
  const double wI = p.Design.MeshWidthI, wJ = p.Design.MeshWidthJ;
  if (p.Calc.VolumeFormula == 1) {
    const Height self = at(I, J);
    return PointSlope(at(I, J - 1), self, at(I, J + 1), wJ, s.sJ) &&
           PointSlope(at(I - 1, J), self, at(I + 1, J), wI, s.sI);
  }
  const Height a = at(I, J), b = at(I, J + 1), c = at(I + 1, J), d = at(I + 1, J + 1);
  if (a.present + b.present + c.present + d.present < 3) return false;
  s.sJ = MeanDifference(a, b, c, d, wJ);
  s.sI = MeanDifference(a, c, b, d, wI);
  return true;
}

template <class At>
bool HeightFrom(const Project& p, int32_t I, int32_t J, double& height, const At& at) {
  if (p.Calc.VolumeFormula == 1) {
    const Height self = at(I, J);
    if (self.present) height = self.h;
    return self.present;
  }
  double sum = 0;
  int n = 0;
  for (const Height& h : {at(I, J), at(I, J + 1), at(I + 1, J), at(I + 1, J + 1)})
    if (h.present) sum += h.h, ++n;
  if (n) height = sum / n;
  return n > 0;
}

}  // namespace

bool UnitSlopes(const Project& p, int32_t I, int32_t J, TerrainSlopes& s) {
  return SlopesFrom(p, I, J, s, [&p](int32_t i, int32_t j) { return SearchHeight(p, i, j); });
}

bool UnitHeight(const Project& p, int32_t I, int32_t J, double& height) {
  return HeightFrom(p, I, J, height, [&p](int32_t i, int32_t j) { return SearchHeight(p, i, j); });
}

TerrainGround::TerrainGround(const Project& p, int64_t iFrom, int64_t iTo, int64_t jFrom, int64_t jTo) : p_(p) {
  // An empty or inverted window leaves ready_ false, so every At goes to the search.
  if (iTo < iFrom || jTo < jFrom) return;
  i0_ = iFrom;
  j0_ = jFrom;
  ni_ = iTo - iFrom + 1;
  nj_ = jTo - jFrom + 1;
  // Windows above 2^26 points are not cached and fall back to the search.
  if (ni_ * nj_ > (int64_t(1) << 26)) return;
  points_.assign(std::size_t(ni_ * nj_), Point{});
  // ready_ takes the walker's result. Records with negative Status are left out, and the cells are
  // laid out row-major as i * nj_ + j.
  ready_ = ForEachGridPointInKeyOrder(p, [&](const GridPointRecord& r) {
    if (r.Status < 0) return;
    const int64_t i = int64_t(r.I) - i0_, j = int64_t(r.J) - j0_;
    if (i >= 0 && j >= 0 && i < ni_ && j < nj_) points_[std::size_t(i * nj_ + j)] = {true, r.Value[1]};
  });
}

TerrainGround::Point TerrainGround::At(int32_t I, int32_t J) const {
  if (ready_) {
    const int64_t i = int64_t(I) - i0_, j = int64_t(J) - j0_;
    // Points outside the window go to the search, so answers match UnitSlopes near the edges.
    if (i >= 0 && j >= 0 && i < ni_ && j < nj_) return points_[std::size_t(i * nj_ + j)];
  }
  return SearchHeight(p_, I, J);
}

bool TerrainGround::Slopes(int32_t I, int32_t J, TerrainSlopes& s) const {
  return SlopesFrom(p_, I, J, s, [this](int32_t i, int32_t j) { return At(i, j); });
}

bool TerrainGround::Height(int32_t I, int32_t J, double& height) const {
  return HeightFrom(p_, I, J, height, [this](int32_t i, int32_t j) { return At(i, j); });
}

bool IsFlat(const TerrainSlopes& s) { return std::fabs(s.sJ) < 1e-6 && std::fabs(s.sI) < 1e-6; }

double FlowAngle(const TerrainSlopes& s, int32_t gridAxes) {
  // t is the angle of the rise (sJ, sI); adding 180 turns it to descent.
  const double t = std::atan2(s.sI, s.sJ) * 180.0 / std::numbers::pi;
  const auto wrap = [](double a) { return a < 0 ? a + 360 : a > 360 ? a - 360 : a; };
  const bool survey = gridAxes != kAxesConstruction && gridAxes != kAxesMath;
  double phi = wrap(survey ? 180 - t : t + 180);
  if (gridAxes == kAxesConstruction) phi = 360 - phi;
  else if (survey) phi += 90;
  return wrap(phi);
}

double GradientValue(const TerrainSlopes& s, int32_t gradientUnit) {
  const double g = std::hypot(s.sJ, s.sI);
  // A g of 1 gives 45 degrees, or 100 percent.
  return gradientUnit == 1 ? std::atan(g) * 180.0 / std::numbers::pi : 100 * g;
}

}  // namespace brasko
