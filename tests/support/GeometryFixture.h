// Small projects for the geometry tests: a plain grid (10 m meshes, grid
// (0, 0) at site (0, 0), I along Y and J along X) and helpers that place
// points and lines in the fixed lists.
#pragma once

#include <memory>

#include "brasko/model/Project.h"

namespace geometry_test {

inline void MakePlainGrid(brasko::Project& p) {
  p.Design.MeshWidthI = 10.0;
  p.Design.MeshWidthJ = 10.0;
  p.Design.GridAxes = 2;   // 数学: I upward, J to the right
  p.Design.CoordAxes = 2;  // 数学: X to the right, Y upward
  p.Calc.VolumeFormula = 2;
  p.Calc.Decimals[brasko::kCoordinate] = 3;
  p.Calc.Decimals[brasko::kDistance] = 3;
}

inline std::unique_ptr<brasko::Project> NewProject() {
  auto p = std::make_unique<brasko::Project>();
  MakePlainGrid(*p);
  return p;
}

template <class List>
void PutPoint(List& list, int slot, double x, double y) {
  list.Status[slot] = slot + 1;
  list.X[slot] = x;
  list.Y[slot] = y;
}

inline void PutLine(brasko::LineList& lines, int slot, int start, int end) {
  lines.Status[slot] = slot + 1;
  lines.Start[slot] = start;
  lines.End[slot] = end;
}

}  // namespace geometry_test
