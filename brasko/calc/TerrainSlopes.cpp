#include "brasko/calc/TerrainSlopes.h"

#include <cmath>
#include <numbers>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"

namespace brasko {

namespace {

struct Height {
  bool present = false;
  double h = 0;
};

Height At(const Project& p, int32_t I, int32_t J) {
  const int32_t slot = LiveGridPointSlot(p, I, J);
  if (slot < 0) return {};
  return {true, p.GridPointTable[std::size_t(slot)].Value[1]};
}

// The slope along one axis of a point unit from its two neighbours `lo` and
// `hi` on that axis; false unless two of the three are present.
bool PointSlope(const Height& lo, const Height& self, const Height& hi, double w, double& s) {
  if (lo.present + self.present + hi.present < 2) return false;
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
  return n ? sum / n : 0.0;
}

}  // namespace

bool UnitSlopes(const Project& p, int32_t I, int32_t J, TerrainSlopes& s) {
  const double wI = p.Design.MeshWidthI, wJ = p.Design.MeshWidthJ;
  if (p.Calc.VolumeFormula == 1) {
    const Height self = At(p, I, J);
    return PointSlope(At(p, I, J - 1), self, At(p, I, J + 1), wJ, s.sJ) &&
           PointSlope(At(p, I - 1, J), self, At(p, I + 1, J), wI, s.sI);
  }
  const Height a = At(p, I, J), b = At(p, I, J + 1), c = At(p, I + 1, J), d = At(p, I + 1, J + 1);
  if (a.present + b.present + c.present + d.present < 3) return false;
  s.sJ = MeanDifference(a, b, c, d, wJ);
  s.sI = MeanDifference(a, c, b, d, wI);
  return true;
}

bool UnitHeight(const Project& p, int32_t I, int32_t J, double& height) {
  if (p.Calc.VolumeFormula == 1) {
    const Height self = At(p, I, J);
    if (self.present) height = self.h;
    return self.present;
  }
  double sum = 0;
  int n = 0;
  for (const Height& h : {At(p, I, J), At(p, I, J + 1), At(p, I + 1, J), At(p, I + 1, J + 1)})
    if (h.present) sum += h.h, ++n;
  if (n) height = sum / n;
  return n > 0;
}

bool IsFlat(const TerrainSlopes& s) { return std::fabs(s.sJ) < 1e-6 && std::fabs(s.sI) < 1e-6; }

double FlowAngle(const TerrainSlopes& s, int32_t gridAxes) {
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
  return gradientUnit == 1 ? std::atan(g) * 180.0 / std::numbers::pi : 100 * g;
}

}  // namespace brasko
