// The existing ground as the terrain-analysis drawings see it: per analysis
// unit (the grid point under the one-point formula, the grid cell with the
// corners (I, J) and (I+1, J+1) otherwise) its slopes, flow direction,
// gradient and height, from the ground heights (value 1) of the live points.
#pragma once

#include <cstdint>
#include <vector>

namespace brasko {

struct Project;

// Rise of the ground per metre towards increasing I and increasing J.
struct TerrainSlopes {
  double sI = 0;
  double sJ = 0;
};

// The slopes of the unit at (I, J). False when the unit is skipped: a point
// needs two of P, (I, J-1), (I, J+1) and two of P, (I-1, J), (I+1, J); a cell
// needs three of its four corners. The mesh widths must be above 0.
bool UnitSlopes(const Project& p, int32_t I, int32_t J, TerrainSlopes& s);

// The ground height of the unit: the point's own, or the mean over the
// cell's present corners. False when there is none.
bool UnitHeight(const Project& p, int32_t I, int32_t J, double& height);

// The ground heights of the live points over a window of the grid, read once
// from the grid index, so that a drawing asks for the units of a frame
// without a search per corner. It answers what the search would: the index
// is walked in order only when its keys are strictly ascending and every
// position names a record; otherwise, and for points outside the window,
// each question goes to the search itself.
class TerrainGround {
 public:
  // The points with iFrom <= I <= iTo and jFrom <= J <= jTo.
  TerrainGround(const Project& p, int64_t iFrom, int64_t iTo, int64_t jFrom, int64_t jTo);

  // The same as UnitSlopes and UnitHeight of the project.
  bool Slopes(int32_t I, int32_t J, TerrainSlopes& s) const;
  bool Height(int32_t I, int32_t J, double& height) const;

  struct Point {
    bool present = false;
    double h = 0;
  };
  Point At(int32_t I, int32_t J) const;

 private:
  const Project& p_;
  int64_t i0_ = 0, j0_ = 0, ni_ = 0, nj_ = 0;
  bool ready_ = false;
  std::vector<Point> points_;
};

// Both slopes below 1e-6 in size: no flow direction.
bool IsFlat(const TerrainSlopes& s);

// Direction of steepest descent, (-sJ, -sI), as it lies on the sheet under
// GridAxes (1 造成: J right, I down; 2 数学: J right, I up; other 測量: I
// right, J up): degrees 0..360 counter-clockwise from the sheet's +x axis.
double FlowAngle(const TerrainSlopes& s, int32_t gridAxes);

// The size of the gradient: degrees when gradientUnit is 1, else percent.
double GradientValue(const TerrainSlopes& s, int32_t gradientUnit);

}  // namespace brasko
