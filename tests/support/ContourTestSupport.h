// Small projects for the contour tests, and the contour rules written out
// the plain way (every corner searched, every link scanned) as the reference
// the engine's fast paths must agree with.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "brasko/calc/ContourEngine.h"
#include "brasko/calc/ContourView.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"

namespace brasko::contour_test {

using HeightFn = std::function<double(int i, int j)>;

// A project whose grid points (0..ni-1, 0..nj-1) carry plan heights `plan`
// and ground heights `ground`; 10 m meshes, the 数学 orientation (I up the
// screen, J to the right), heights rounded to 3 decimals. Points in `holes`
// are left out.
inline void FillGrid(Project& p, int ni, int nj, const HeightFn& plan, const HeightFn& ground = nullptr,
                     const std::set<std::pair<int, int>>& holes = {}) {
  p.Calc.Decimals[kHeight] = 3;
  p.Design.MeshWidthI = 10.0;
  p.Design.MeshWidthJ = 10.0;
  p.Design.GridAxes = kAxesMath;
  p.Design.CoordAxes = kAxesMath;
  for (int i = 0; i < ni; ++i)
    for (int j = 0; j < nj; ++j) {
      if (holes.count({i, j})) continue;
      GridPointRecord g;
      g.I = i;
      g.J = j;
      g.Value[0] = plan(i, j);
      g.Value[1] = ground ? ground(i, j) : plan(i, j);
      PutGridPoint(p, g);
    }
}

// A view of 1 m per pixel on a canvas of w x h pixels centred on the middle
// of the grid (0..ni-1, 0..nj-1).
inline ContourViewport CentredView(const Project& p, int w, int h, int ni, int nj, double scale = 1.0) {
  double x = 0, y = 0;
  GridToModel(p.Design, (ni - 1) / 2.0, (nj - 1) / 2.0, x, y);
  ContourViewport v = ContourViewport::Of(p, w, h, x, y);
  v.ViewScale = scale;
  return v;
}

// ---- The rules written out plainly ----------------------------------------

// Step E over the visited cells of `range`: corner value `value` (minus value
// `base` when base >= 0) + 0.0001, every corner searched for.
inline std::vector<ContourCrossing> PlainCollect(const Project& p, const ContourCellRange& range, double level,
                                                 int value, int base = -1, int limit = kContourCrossingLimit) {
  std::vector<ContourCrossing> table;
  for (int64_t i = int64_t(range.MinI) - 1; i <= int64_t(range.MaxI) + 1; ++i)
    for (int64_t j = int64_t(range.MinJ) - 1; j <= int64_t(range.MaxJ) + 1; ++j) {
      const int64_t ci[4] = {i, i, i + 1, i + 1};
      const int64_t cj[4] = {j, j + 1, j, j + 1};
      bool live[5] = {};
      double h[5] = {}, x[5] = {}, y[5] = {};
      int count = 0;
      for (int k = 0; k < 4; ++k) {
        GridPointRecord g;
        if (GetGridPoint(p, int32_t(ci[k]), int32_t(cj[k]), g) < 0) continue;
        live[k] = true;
        ++count;
        h[k] = g.Value[value] - (base >= 0 ? g.Value[base] : 0.0) + 0.0001;
        GridToModel(p.Design, double(ci[k]), double(cj[k]), x[k], y[k]);
      }
      const bool side = (live[0] && live[1]) || (live[0] && live[2]) || (live[1] && live[3]) || (live[2] && live[3]);
      if (!side) continue;
      bool up = false, down = false;
      for (int k = 0; k < 4; ++k) {
        if (live[k] && h[k] >= level) up = true;
        if (live[k] && h[k] <= level) down = true;
      }
      if (!up || !down) continue;
      if (count >= 3) {
        live[4] = true;
        GridToModel(p.Design, double(i) + 0.5, double(j) + 0.5, x[4], y[4]);
        if (count == 4)
          h[4] = (h[0] + h[1] + h[2] + h[3]) / 4.0;
        else if (!live[0] || !live[3])
          h[4] = (h[1] + h[2]) / 2.0;
        else
          h[4] = (h[0] + h[3]) / 2.0;
      }
      static const int ends[6][2] = {{0, 1}, {0, 2}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};
      for (int e = 0; e < 6; ++e) {
        const int a = ends[e][0], b = ends[e][1];
        if (!live[a] || !live[b]) continue;
        if (!((h[a] < level && level < h[b]) || (h[a] > level && level > h[b]))) continue;
        const double t = (level - h[a]) / (h[b] - h[a]);
        table.push_back({int32_t(i), int32_t(j), e + 1, x[a] + t * (x[b] - x[a]), y[a] + t * (y[b] - y[a]), 0});
        if (int(table.size()) == limit) return table;
      }
    }
  return table;
}

using Segment = std::pair<ContourCrossing, ContourCrossing>;

// Step F with the scanning link search.
inline std::vector<Segment> PlainTrace(std::vector<ContourCrossing> table) {
  std::vector<Segment> segments;
  const int count = int(table.size());
  int out[2];
  for (;;) {
    int start = -1;
    bool open = false;
    for (int n = 0; n < count && start < 0; ++n)
      if (!table[n].Used && FindLinkedCrossings(table, n, out, count) == 1) start = n, open = true;
    for (int n = 0; n < count && start < 0; ++n)
      if (!table[n].Used && FindLinkedCrossings(table, n, out, count) >= 1) start = n;
    if (start < 0) break;
    table[start].Used = 1;
    int current = start;
    while (FindLinkedCrossings(table, current, out, count) > 0) {
      table[out[0]].Used = 1;
      segments.push_back({table[current], table[out[0]]});
      current = out[0];
    }
    if (!open) segments.push_back({table[current], table[start]});
  }
  return segments;
}

inline bool SameCrossing(const ContourCrossing& a, const ContourCrossing& b) {
  return a.I == b.I && a.J == b.J && a.Edge == b.Edge && a.X == b.X && a.Y == b.Y;
}

// The engine's segments of one level over `range`.
inline std::vector<Segment> EngineTrace(const Project& p, const ContourCellRange& range, double level, int value,
                                        int base = -1, int limit = kContourCrossingLimit,
                                        std::vector<ContourCrossing>* table = nullptr) {
  ContourField field;
  field.Build(p, range);
  field.SetValues(p, value, base);
  ContourLevelCrossings crossings;
  field.Collect(level, crossings, limit);
  if (table) *table = crossings.items;
  std::vector<Segment> segments;
  crossings.Trace([&](const ContourCrossing& a, const ContourCrossing& b) { segments.push_back({a, b}); });
  return segments;
}

// Chains of a segment list: a new chain starts wherever a segment does not
// begin at the previous segment's end.
struct Chain {
  std::vector<ContourCrossing> points;
  bool closed = false;
};
inline std::vector<Chain> Chains(const std::vector<Segment>& segments) {
  std::vector<Chain> chains;
  for (const Segment& s : segments) {
    if (chains.empty() || !SameCrossing(chains.back().points.back(), s.first) || chains.back().closed) {
      chains.push_back({{s.first}, false});
    }
    if (SameCrossing(s.second, chains.back().points.front()) && chains.back().points.size() > 1)
      chains.back().closed = true;
    else
      chains.back().points.push_back(s.second);
  }
  return chains;
}

}  // namespace brasko::contour_test
