#include "brasko/model/Polygon.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"

namespace brasko {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
// A grid point's Value[0] is its plan height, Value[1] its ground height.
constexpr int kPlanValue = 0;
constexpr int kGroundValue = 1;

bool SamePoint(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) < 1e-6 && std::fabs(y1 - y2) < 1e-6;
}

}  // namespace

double PlanAngle(double dx, double dy) {
  if (std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6) {
    return 0.0;
  }
  return std::atan2(dy, dx);
}

int PolygonOrientation(const double* X, const double* Y, int n) {
  if (X == nullptr || Y == nullptr || n < 3) {
    return kClockwise;
  }
  // The distinct vertices are 0 .. m - 1; point m repeats point 0.
  const int m = n - 1;
  // Start from vertex 0 itself, so that a lowest vertex is always found
  // whatever the magnitude of the coordinates.
  int k = 0;
  for (int i = 1; i < m; ++i) {
    if (Y[i] < Y[k]) {
      k = i;
    }
  }
  // Neighbours along the ring, passing over points that coincide with k.
  int next = -1;
  for (int step = 1; step < m; ++step) {
    const int i = (k + step) % m;
    if (!SamePoint(X[i], Y[i], X[k], Y[k])) {
      next = i;
      break;
    }
  }
  int prev = -1;
  for (int step = 1; step < m; ++step) {
    const int i = ((k - step) % m + m) % m;
    if (!SamePoint(X[i], Y[i], X[k], Y[k])) {
      prev = i;
      break;
    }
  }
  if (next < 0 || prev < 0) {
    return kClockwise;
  }
  const double a1 = PlanAngle(X[next] - X[k], Y[next] - Y[k]);
  const double a2 = PlanAngle(X[prev] - X[k], Y[prev] - Y[k]);
  return a1 < a2 ? kCounterClockwise : kClockwise;
}

int PointInPolygon(double x, double y, const double* X, const double* Y, int n, int reverse) {
  if (X == nullptr || Y == nullptr || n < 2) {
    return kOutside;
  }
  double sum = 0.0;
  bool onEdge = false;
  for (int i = 0; i < n - 1; ++i) {
    const int a = reverse == 0 ? i : (n - 1) - i;
    const int b = reverse == 0 ? i + 1 : (n - 2) - i;
    if ((std::fabs(X[a] - x) < 1e-7 && std::fabs(Y[a] - y) < 1e-7) ||
        (std::fabs(X[b] - x) < 1e-7 && std::fabs(Y[b] - y) < 1e-7)) {
      return kOnVertex;
    }
    double alpha = PlanAngle(X[a] - x, Y[a] - y);
    double beta = PlanAngle(X[b] - x, Y[b] - y);
    if (alpha < 0) alpha += kTwoPi;
    if (beta < 0) beta += kTwoPi;
    double d = alpha - beta;
    if (d < -kPi) d += kTwoPi;
    if (d > kPi) d -= kTwoPi;
    // Seen from a point on the edge its two ends lie in opposite directions.
    // The sum would then be 0 or 2 pi by the edge's direction alone, so the
    // point is neither inside nor outside. A later vertex still gives 3.
    if (std::fabs(d) > kPi - 1e-9) onEdge = true;
    sum += d;
  }
  if (onEdge) return kUndecided;
  if (std::fabs(sum - kTwoPi) < 0.001) return kInside;
  if (std::fabs(sum) < 0.001) return kOutside;
  return kUndecided;
}

PolygonRing::PolygonRing(std::vector<double> x, std::vector<double> y) : x_(std::move(x)), y_(std::move(y)) {
  n_ = static_cast<int>(std::min(x_.size(), y_.size()));
  if (n_ == 0) return;
  reverse_ = PolygonOrientation(x_.data(), y_.data(), n_);
  minX_ = *std::min_element(x_.begin(), x_.begin() + n_);
  maxX_ = *std::max_element(x_.begin(), x_.begin() + n_);
  minY_ = *std::min_element(y_.begin(), y_.begin() + n_);
  maxY_ = *std::max_element(y_.begin(), y_.begin() + n_);
  const double extent = std::max({std::fabs(minX_), std::fabs(maxX_), std::fabs(minY_), std::fabs(maxY_), 1.0});
  tol_ = extent * 1e-9 + 1e-6;
}

int PolygonRing::Classify(double px, double py) const {
  if (n_ < 2) return kOutside;
  if (px < minX_ - tol_ || px > maxX_ + tol_ || py < minY_ - tol_ || py > maxY_ + tol_) return kOutside;
  int winding = 0;
  for (int k = 0; k + 1 < n_; ++k) {
    const double x0 = x_[k], y0 = y_[k], x1 = x_[k + 1], y1 = y_[k + 1];
    if (px >= std::min(x0, x1) - tol_ && px <= std::max(x0, x1) + tol_ && py >= std::min(y0, y1) - tol_ &&
        py <= std::max(y0, y1) + tol_ && NearSegment(px, py, x0, y0, x1, y1))
      return PointInPolygon(px, py, x_.data(), y_.data(), n_, reverse_);
    const double side = (x1 - x0) * (py - y0) - (px - x0) * (y1 - y0);
    if (y0 <= py) {
      if (y1 > py && side > 0) ++winding;
    } else if (y1 <= py && side < 0) {
      --winding;
    }
  }
  // Counter-clockwise winding in stored order; the walk is clockwise.
  const int walked = reverse_ != 0 ? winding : -winding;
  if (walked == 1) return kInside;
  if (walked == 0) return kOutside;
  return kUndecided;
}

bool PolygonRing::NearSegment(double px, double py, double x0, double y0, double x1, double y1) const {
  const double dx = x1 - x0, dy = y1 - y0;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = x0 + t * dx - px, ey = y0 + t * dy - py;
  return ex * ex + ey * ey <= tol_ * tol_;
}

double InterpolateHeight(const Project& project, double x, double y) {
  double gi = 0, gj = 0;
  if (ModelToGrid(project.Design, x, y, gi, gj) != 0) return 0.0;
  // Grid numbers are int32: a point that far off the grid has no corners.
  if (!(std::fabs(gi) < 2.0e9 && std::fabs(gj) < 2.0e9)) return 0.0;
  const int32_t i0 = static_cast<int32_t>(std::floor(gi));
  const int32_t j0 = static_cast<int32_t>(std::floor(gj));
  const int32_t corners[4][2] = {{i0, j0}, {i0 + 1, j0}, {i0, j0 + 1}, {i0 + 1, j0 + 1}};
  double weights = 0.0;
  double sum = 0.0;
  bool any = false;
  for (int c = 0; c < 4; ++c) {
    GridPointRecord rec;
    if (GetGridPoint(project, corners[c][0], corners[c][1], rec) < 0) continue;
    any = true;
    // The corner diagonally opposite this one.
    const int32_t* opposite = corners[3 - c];
    double ox = 0, oy = 0;
    GridToModel(project.Design, opposite[0], opposite[1], ox, oy);
    const double w = std::fabs((ox - x) * (oy - y));
    double h;
    switch (project.Calc.GradientHeightBasis) {
      case 1:
        h = rec.Value[kGroundValue];
        break;
      case 2:
        h = rec.Value[kPlanValue];
        break;
      default:
        h = (rec.Value[kPlanValue] + rec.Value[kGroundValue]) * 0.5;
        break;
    }
    weights += w;
    sum += w * h;
  }
  if (!any || weights <= 0.0001) return 0.0;
  return sum / weights;
}

}  // namespace brasko
