#include "brasko/calc/MeshVolumePasses.h"

#include <climits>
#include <cmath>

#include "brasko/model/BoundaryTrace.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/Project.h"

namespace brasko {

// An empty grid keeps the default range, whose maxima lie below its minima.
CellRange LivePointRange(const PreparedGrid& grid) {
  CellRange r;
  if (grid.Empty()) return r;
  r.Imin = grid.MinI();
  r.Imax = grid.MaxI();
  r.Jmin = grid.MinJ();
  r.Jmax = grid.MaxJ();
  return r;
}

void SetCellRowHint(const Project& p, CellClipper& clipper) {
  double x0, y0, x1, y1;
  // The model positions of grid points (0, 0) and (1, 0) give the site step of one grid step along
  // I.
  GridToModel(p.Design, 0, 0, x0, y0);
  GridToModel(p.Design, 1, 0, x1, y1);
  const double dx = std::fabs(x1 - x0), dy = std::fabs(y1 - y0);
  // A step along I moves along one site axis only; rows of constant I share
  // their extent along that axis.
  clipper.SetRowHint(dx >= dy, std::max(dx, dy));
}

namespace {

// trunc toward zero, kept within a range that no grid number leaves.
int64_t TruncGrid(double v) {
  // A NaN becomes 0; clamping before the cast keeps the conversion to int64 in range.
  if (!(v == v)) return 0;
  const double t = std::trunc(std::clamp(v, -4.0e18, 4.0e18));
  return std::clamp<int64_t>(int64_t(t), int64_t(INT32_MIN) * 4, int64_t(INT32_MAX) * 4);
}

}  // namespace

bool LoadSectionPolygon(const Project& p, const TracedPolygon& traced, CellClipper& clipper, CellRange& range) {
  const int n = int(std::min(traced.X.size(), traced.Y.size()));
  clipper.SetPolygon(traced.X.data(), traced.Y.data(), n);
  if (clipper.VertexCount() < 3) return false;

  double maxX = -9999999.0, maxY = -9999999.0, minX = 9999999.0, minY = 9999999.0;
  for (int k = 0; k < clipper.VertexCount(); ++k) {
    maxX = std::max(maxX, clipper.X()[std::size_t(k)]);
    maxY = std::max(maxY, clipper.Y()[std::size_t(k)]);
    minX = std::min(minX, clipper.X()[std::size_t(k)]);
    minY = std::min(minY, clipper.Y()[std::size_t(k)]);
  }
  double i1, j1, i2, j2;
  if (ModelToGrid(p.Design, maxX, maxY, i1, j1) < 0 || ModelToGrid(p.Design, minX, minY, i2, j2) < 0) {
    range = CellRange{};  // no usable mesh width: no cell (the drivers refuse earlier)
    return false;
  }
  range.Imax = std::min(range.Imax, TruncGrid(std::max(i1, i2)) + 1);
  range.Imin = std::max(range.Imin, TruncGrid(std::min(i1, i2)) - 1);
  range.Jmax = std::min(range.Jmax, TruncGrid(std::max(j1, j2)) + 1);
  range.Jmin = std::max(range.Jmin, TruncGrid(std::min(j1, j2)) - 1);
  return true;
}

bool SameRing(const CellClipper& a, const std::vector<double>& bx, const std::vector<double>& by) {
  const int n = a.VertexCount();
  // The traced ring repeats its first vertex at the end, so it has one entry more than the
  // clipper's ring.
  if (n < 3 || int(bx.size()) != n + 1 || int(by.size()) != n + 1) return false;
  const std::vector<double>& ax = a.X();
  const std::vector<double>& ay = a.Y();
  for (int start = 0; start < n; ++start) {
    if (bx[std::size_t(start)] != ax[0] || by[std::size_t(start)] != ay[0]) continue;
    for (const int dir : {1, -1}) {
      bool same = true;
      for (int k = 0; k < n && same; ++k) {
        // The double modulo keeps the backward walk in 0 to n - 1: start 0, k 1, n 4 gives ((-1) %
        // 4 + 4) % 4 = 3.
        const std::size_t b = std::size_t(((start + dir * k) % n + n) % n);
        same = bx[b] == ax[std::size_t(k)] && by[b] == ay[std::size_t(k)];
      }
      if (same) return true;
    }
  }
  return false;
}

void ApplyTopsoilMode(const Project& p, MeshRecord& r) {
  // With topsoil not in use, only the totals are summed again.
  if (p.SoilLayers.ItemUsed[kTopsoil] == 1) {
    if (p.Calc.TopsoilMode == 2) {
      r.Volume[kSand] += r.Volume[kTopsoil];
      r.Volume[kTopsoil] = 0.0;
    } else if (p.Calc.TopsoilMode == 3) {
      r.Volume[kTopsoil] = 0.0;
    }
  }
  SumCellTotals(r);
}

}  // namespace brasko
