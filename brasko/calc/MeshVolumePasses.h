// The passes of a mesh calculation, shared by the mesh-volume driver and the
// section and region sums: one pass over the whole grid without clipping
// when no construction section is registered, otherwise one pass per
// section, clipped to the section's traced boundary and limited to the
// cells near it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "brasko/calc/CellClip.h"
#include "brasko/calc/MeshFormulas.h"

namespace brasko {

struct Project;
struct TracedPolygon;

// The section number a whole-grid pass hands the formulas: nothing is
// clipped. Its meshes are stored with section 0.
constexpr int32_t kWholeGridPass = -1;

// The cells a pass walks: I from Imin - 1 to Imax and J from Jmin - 1 to
// Jmax, where the ranges start as those of the live grid points.
struct CellRange {
  int64_t Imin = 0, Imax = -1, Jmin = 0, Jmax = -1;
};

CellRange LivePointRange(const PreparedGrid& grid);

// Tells the clipper that cells come in rows of constant I.
void SetCellRowHint(const Project& p, CellClipper& clipper);

// Loads a traced boundary into the clipper (a closing repeat of the first
// vertex is dropped; an open chain is closed by its first vertex) and cuts
// the range down to the polygon's bounding box plus one cell on each side.
// False, with the clipper left without a polygon, when fewer than 3
// vertices remain: every cell of such a pass would be rejected.
bool LoadSectionPolygon(const Project& p, const TracedPolygon& traced, CellClipper& clipper, CellRange& range);

// Whether two closed rings list the same vertices in the same cyclic order
// (either direction): the same face traced from two label points.
bool SameRing(const CellClipper& a, const std::vector<double>& bx, const std::vector<double>& by);

// Calls fn(I, J) for every cell of the walk that can give a mesh, I
// ascending, then J ascending: a cell needs its grid point (formula 1) or at
// least one of its four corners (formulas 2 to 4). On a grid whose range is
// not much larger than its number of points this is the plain walk of the
// whole range; on a sparse grid only the cells next to points are visited.
template <class Fn>
void ForEachWalkCell(const PreparedGrid& grid, int32_t formula, const CellRange& r, Fn fn) {
  const int64_t i0 = std::max<int64_t>(r.Imin - 1, INT32_MIN), i1 = std::min<int64_t>(r.Imax, INT32_MAX - 1);
  const int64_t j0 = std::max<int64_t>(r.Jmin - 1, INT32_MIN), j1 = std::min<int64_t>(r.Jmax, INT32_MAX - 1);
  if (i0 > i1 || j0 > j1 || grid.Empty()) return;
  const double cells = double(i1 - i0 + 1) * double(j1 - j0 + 1);
  if (cells <= 4.0 * grid.Count() + 65536.0) {
    for (int64_t i = i0; i <= i1; ++i)
      for (int64_t j = j0; j <= j1; ++j) fn(int32_t(i), int32_t(j));
    return;
  }
  std::vector<std::pair<int32_t, int32_t>> cellsNear;
  const int32_t reach = formula == 1 ? 0 : 1;
  for (int32_t k = 0; k < grid.Count(); ++k) {
    for (int32_t di = 0; di <= reach; ++di) {
      for (int32_t dj = 0; dj <= reach; ++dj) {
        const int64_t i = int64_t(grid.KeyI(k)) - di, j = int64_t(grid.KeyJ(k)) - dj;
        if (i >= i0 && i <= i1 && j >= j0 && j <= j1) cellsNear.emplace_back(int32_t(i), int32_t(j));
      }
    }
  }
  std::sort(cellsNear.begin(), cellsNear.end());
  cellsNear.erase(std::unique(cellsNear.begin(), cellsNear.end()), cellsNear.end());
  for (const auto& c : cellsNear) fn(c.first, c.second);
}

// The topsoil as TopsoilMode says, for a computed cell: 2 with topsoil in
// use adds it to 土砂, 3 with topsoil in use removes it (it is taken away,
// not hauled), 1 keeps it as a cut item. The totals are summed again.
void ApplyTopsoilMode(const Project& p, MeshRecord& r);

}  // namespace brasko
