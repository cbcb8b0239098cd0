/*
 * Converts between site coordinates, grid numbers and canvas pixels for the plan view, and chooses
 * the view's centre and scale. The scale lives in the project (ViewState.ViewScale). PlanView
 * holds the canvas size, the centre, the spans, the extents and the scroll-bar parameters.
 * FitViewToData and ZoomViewToRect pick a new centre and scale, then finish with
 * UpdateViewGeometry so the extents follow. ScrollViewToBars and the step zooms change only the
 * centre or the scale, so the extents are stale until UpdateViewGeometry runs again.
 * UpdateScrollBars and ScrollViewToBars translate between the view centre and whole grid steps on
 * the two bars.
 */
#include "brasko/app/PlanView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Pickers.h"
#include "brasko/model/Project.h"
#include "platform/core/Saturate.h"

namespace brasko {

double EffectiveViewScale(const Project& p) {
  const double s = p.ViewState.ViewScale;
  return std::isfinite(s) && s > 0.0 ? s : 1.0;
}

int32_t ToPixel(double v) {
  // NaN goes to the far negative limit, so a point with a NaN coordinate lands off the canvas
  // instead of at pixel 0.
  if (std::isnan(v)) return static_cast<int32_t>(-kPixelLimit);
  // ceil(v - 0.5) gives 3.5 -> 3, 3.6 -> 4 and -2.5 -> -3; clamping before the cast keeps the
  // conversion to int32 defined.
  const double r = std::ceil(v - 0.5);
  return static_cast<int32_t>(std::clamp(r, -kPixelLimit, kPixelLimit));
}

int32_t SaturatingTrunc(double value) { return platform::SaturatingTrunc(value); }

// The scale is site units per pixel, so offsets from the view centre are divided by it. At scale
// 0.5, a point 10 units right of the centre lands 20 pixels right of the canvas centre.
void ModelToPixelExact(const Project& p, const PlanView& v, double x, double y, double& px, double& py) {
  const double s = EffectiveViewScale(p);
  const double cx = v.CanvasCentreX;
  const double cy = v.CanvasCentreY;
  switch (p.Design.CoordAxes) {
    case kAxesConstruction:
      px = cx + (x - v.ViewCentreX) / s;
      py = cy + (y - v.ViewCentreY) / s;
      break;
    case kAxesMath:
      px = cx + (x - v.ViewCentreX) / s;
      // Math axes: site Y grows upward, while pixel y grows downward, so the offset is subtracted.
      py = cy - (y - v.ViewCentreY) / s;
      break;
    default:
      // In the remaining orientation the axes swap: site Y runs right and site X runs up.
      px = cx + (y - v.ViewCentreY) / s;
      py = cy - (x - v.ViewCentreX) / s;
      break;
  }
}

int ModelToPixel(const Project& p, const PlanView& v, double a, double b, int32_t& px, int32_t& py,
                 int32_t siteInput) {
  double x = a, y = b;
  // siteInput 0 means a and b are grid numbers, so they are turned into site coordinates first;
  // the result of GridToModel is not checked.
  if (siteInput == 0) GridToModel(p.Design, a, b, x, y);
  double fx, fy;
  ModelToPixelExact(p, v, x, y, fx, fy);
  px = ToPixel(fx);
  py = ToPixel(fy);
  return 0;
}

int PixelToModel(const Project& p, const PlanView& v, int32_t px, int32_t py, double& a, double& b,
                 int32_t gridOutput) {
  const double s = EffectiveViewScale(p);
  // u is the offset to the right and w the offset upward, both in site units; pixel y shrinks
  // going up, hence CanvasCentreY - py. At scale 2 with px 810 and centre 800, u = 20.
  const double u = (static_cast<double>(px) - v.CanvasCentreX) * s;
  const double w = (static_cast<double>(v.CanvasCentreY) - py) * s;
  double x, y;
  // The offsets are passed up first, then right, and mapped back through the axis orientation.
  PlanOffsetToModel(p.Design.CoordAxes, v.ViewCentreX, v.ViewCentreY, w, u, x, y);
  if (gridOutput == 0) {
    a = x;
    b = y;
    return 0;
  }
  if (ModelToGrid(p.Design, x, y, a, b) != 0) {
    a = 0;
    b = 0;
    return -1;
  }
  return 0;
}

void SetCanvasSize(PlanView& v, int32_t width, int32_t height) {
  v.CanvasWidth = std::max(width, 1);
  v.CanvasHeight = std::max(height, 1);
  // Integer halves: a width of 1601 gives centre pixel 800. The minimum of 1 keeps the divisions
  // by width and height in the fit and zoom finite.
  v.CanvasCentreX = v.CanvasWidth / 2;
  v.CanvasCentreY = v.CanvasHeight / 2;
}

void UpdateViewGeometry(const Project& p, PlanView& v) {
  // Reapplying the current size enforces the 1-pixel minimum and refreshes the centre pixel even
  // when the size fields were written directly.
  SetCanvasSize(v, v.CanvasWidth, v.CanvasHeight);
  const double s = EffectiveViewScale(p);
  switch (p.Design.CoordAxes) {
    case kAxesConstruction:
    case kAxesMath:
      // Span in site units is pixels times scale. For example, 1600 x 1200 at scale 0.5 gives 800
      // x 600, and the extents lie half a span either side of the centre.
      v.ViewSpanX = v.CanvasWidth * s;
      v.ViewSpanY = v.CanvasHeight * s;
      break;
    default:
      // Site X runs vertically in the swapped orientation, so its span comes from the height.
      v.ViewSpanX = v.CanvasHeight * s;
      v.ViewSpanY = v.CanvasWidth * s;
      break;
  }
  v.ViewMaxX = v.ViewCentreX + v.ViewSpanX / 2;
  v.ViewMinX = v.ViewCentreX - v.ViewSpanX / 2;
  v.ViewMaxY = v.ViewCentreY + v.ViewSpanY / 2;
  v.ViewMinY = v.ViewCentreY - v.ViewSpanY / 2;
}

GridRange DataGridRange(const Project& p) {
  GridRange r;
  int32_t maxI, minI, maxJ, minJ;
  const bool points = GridPointRange(p, maxI, minI, maxJ, minJ) == 0;
  r.MaxI = maxI;
  r.MinI = minI;
  r.MaxJ = maxJ;
  r.MinJ = minJ;
  r.Empty = !points;

  double x0, y0, x1, y1;
  // When there are no other objects, or their box cannot be placed on the grid, the grid-point
  // range alone is returned, with Empty as set from the points.
  if (DataExtents(p, x0, y0, x1, y1) != 0) return r;
  double i0, j0, i1, j1;
  if (ModelToGrid(p.Design, x0, y0, i0, j0) != 0 || ModelToGrid(p.Design, x1, y1, i1, j1) != 0) return r;
  // Truncation is toward zero, so 3.7 becomes 3 and -3.7 becomes -3.
  const double ti0 = std::trunc(i0), ti1 = std::trunc(i1);
  const double tj0 = std::trunc(j0), tj1 = std::trunc(j1);
  // Without live grid points the box corners alone define the range; with them, the corners only
  // widen it.
  if (!points) {
    r.MaxI = std::max(ti0, ti1);
    r.MinI = std::min(ti0, ti1);
    r.MaxJ = std::max(tj0, tj1);
    r.MinJ = std::min(tj0, tj1);
  } else {
    for (double t : {ti0, ti1}) {
      r.MaxI = std::max(r.MaxI, t);
      r.MinI = std::min(r.MinI, t);
    }
    for (double t : {tj0, tj1}) {
      r.MaxJ = std::max(r.MaxJ, t);
      r.MinJ = std::min(r.MinJ, t);
    }
  }
  r.Empty = false;
  return r;
}

void FitViewToData(Project& p, PlanView& v) {
  SetCanvasSize(v, v.CanvasWidth, v.CanvasHeight);
  const GridRange range = DataGridRange(p);
  if (range.Empty) {
    v.ViewCentreX = 0;
    v.ViewCentreY = 0;
    p.ViewState.ViewScale = 1.0;
  } else {
    double ax, ay, bx, by;
    // The two opposite grid corners go to site coordinates and then to screen axes (up, right).
    // Across is the horizontal screen extent and down the vertical one.
    GridToModel(p.Design, range.MaxI, range.MaxJ, ax, ay);
    GridToModel(p.Design, range.MinI, range.MinJ, bx, by);
    double ua, ra, ub, rb;
    ModelToViewAxes(p.Design, ax, ay, ua, ra);
    ModelToViewAxes(p.Design, bx, by, ub, rb);
    const double across = std::fabs(ra - rb);
    const double down = std::fabs(ua - ub);
    v.ViewCentreX = (ax + bx) / 2;
    v.ViewCentreY = (ay + by) / 2;
    // 1.1 leaves a margin. Across 1000 on width 1600 gives 0.625, down 900 on height 1200 gives
    // 0.75, so s = 1.1 x 0.75 = 0.825.
    double s = 1.1 * std::max(across / v.CanvasWidth, down / v.CanvasHeight);
    if (!(s >= 0.01)) s = 0.01;  // also a NaN from unusable widths
    // An infinite s passes the lower bound above, so it is replaced here.
    if (!std::isfinite(s)) s = 1.0;
    p.ViewState.ViewScale = s;
  }
  // FitScale records the fitted scale; the zoom limits in ZoomViewToRect and the step zooms are
  // multiples of it.
  v.FitScale = p.ViewState.ViewScale;
  UpdateViewGeometry(p, v);
}

int ZoomViewToRect(Project& p, PlanView& v, int32_t kind, int32_t left, int32_t top, int32_t right,
                   int32_t bottom) {
  SetCanvasSize(v, v.CanvasWidth, v.CanvasHeight);
  const double w = v.CanvasWidth;
  const double h = v.CanvasHeight;
  double px, py, qx, qy;
  // Both rectangle corners become site coordinates under the present view, before anything
  // changes.
  PixelToModel(p, v, left, top, px, py, 0);
  PixelToModel(p, v, right, bottom, qx, qy, 0);
  double candidate, cx, cy;
  if (kind == 1) {
    double up, rp, uq, rq;
    ModelToViewAxes(p.Design, px, py, up, rp);
    ModelToViewAxes(p.Design, qx, qy, uq, rq);
    // The larger ratio makes the rectangle fit both ways. A 400 x 300 pixel rectangle at scale 1
    // on a 1600 x 1200 canvas gives 0.25, a fourfold magnification.
    candidate = std::max(std::fabs(rq - rp) / w, std::fabs(uq - up) / h);
    if (!(candidate > v.FitScale * 0.01) || !std::isfinite(candidate)) return -1;
    cx = (px + qx) / 2;
    cy = (py + qy) / 2;
  } else {
    double c1x, c1y, c2x, c2y;
    PixelToModel(p, v, 0, 0, c1x, c1y, 0);
    PixelToModel(p, v, v.CanvasWidth, v.CanvasHeight, c2x, c2y, 0);
    // k is the smaller fraction of the canvas that the rectangle covers. The present view's
    // distances from the rectangle centre are stretched by 1/k around the canvas centre, so the
    // whole present view maps into the rectangle. A centred rectangle of half the width and height
    // gives k = 0.5 and doubles the scale.
    const double k = std::min((static_cast<double>(right) - left) / w, (static_cast<double>(bottom) - top) / h);
    const double ccx = (c1x + c2x) / 2, ccy = (c1y + c2y) / 2;
    const double mx = (px + qx) / 2, my = (py + qy) / 2;
    const double xHigh = ccx + (std::max(c1x, c2x) - mx) / k;
    const double xLow = ccx - (mx - std::min(c1x, c2x)) / k;
    const double yHigh = ccy + (std::max(c1y, c2y) - my) / k;
    const double yLow = ccy - (my - std::min(c1y, c2y)) / k;
    double uh, rh, ul, rl;
    ModelToViewAxes(p.Design, xHigh, yHigh, uh, rh);
    ModelToViewAxes(p.Design, xLow, yLow, ul, rl);
    candidate = std::max(std::fabs(rh - rl) / w, std::fabs(uh - ul) / h);
    // A rectangle of no width or height gives an unbounded (or NaN) scale.
    if (!(candidate < v.FitScale * 3) || !(candidate > 0.0)) return -1;
    cx = (xHigh + xLow) / 2;
    cy = (yHigh + yLow) / 2;
  }
  // This check runs before any field is written, so every rejection leaves the view as it was.
  if (!std::isfinite(cx) || !std::isfinite(cy)) return -1;
  p.ViewState.ViewScale = candidate;
  v.ViewCentreX = cx;
  v.ViewCentreY = cy;
  UpdateViewGeometry(p, v);
  return 0;
}

int ScrollViewToBars(const Project& p, PlanView& v) {
  double i, j;
  // ScrollBar1 counts steps downward, so its position is negated to give the up axis. The grid
  // point it names becomes the new centre; the extents are not recomputed here.
  ViewAxesToGrid(p.Design, -static_cast<double>(v.ScrollBar1.Position), v.ScrollBar2.Position, i, j);
  GridToModel(p.Design, i, j, v.ViewCentreX, v.ViewCentreY);
  return 0;
}

namespace {

// Truncation of a value that should be a whole number of grid steps: a
// value within rounding error of a whole number counts as that number, so
// that 2.9999999999 from a round trip through the mesh widths is 3, not 2.
int32_t TruncSteps(double v) {
  const double r = std::round(v);
  // The tolerance is 1e-9 absolute below magnitude 1 and relative above it.
  if (std::fabs(v - r) <= 1e-9 * std::max(1.0, std::fabs(v))) return SaturatingTrunc(r);
  return SaturatingTrunc(v);
}

void SetBar(ScrollBarParams& bar, double position, double lo, double hi) {
  bar.Min = TruncSteps(lo);
  bar.Max = TruncSteps(hi);
  // An inverted range collapses to its minimum, and the position is clamped into the result.
  if (bar.Max < bar.Min) bar.Max = bar.Min;
  bar.Position = std::clamp(TruncSteps(position), bar.Min, bar.Max);
}

}  // namespace

void UpdateScrollBars(const Project& p, PlanView& v) {
  const GridRange range = DataGridRange(p);
  double up1, right1, up2, right2;
  GridToViewAxes(p.Design, range.MaxI, range.MaxJ, up1, right1);
  GridToViewAxes(p.Design, range.MinI, range.MinJ, up2, right2);

  double ci = 0, cj = 0, upC = 0, rightC = 0;
  // If the view centre cannot be placed on the grid, both positions come from 0.
  if (ModelToGrid(p.Design, v.ViewCentreX, v.ViewCentreY, ci, cj) == 0) GridToViewAxes(p.Design, ci, cj, upC, rightC);

  const double halfUp = std::fabs(up1 - up2) / 2;
  const double halfRight = std::fabs(right1 - right2) / 2;
  // Bar 1 counts downward, so up values are negated and min and max swap. With up values 10 and 30
  // (half extent 10) the range is -40 .. 0, and a centre at up 20 gives position -20.
  SetBar(v.ScrollBar1, -upC, -std::max(up1, up2) - halfUp, -std::min(up1, up2) + halfUp);
  SetBar(v.ScrollBar2, rightC, std::min(right1, right2) - halfRight, std::max(right1, right2) + halfRight);

  double i1, j1, i2, j2;
  double vertical = 0, horizontal = 0;
  // If either view corner cannot be placed on the grid, both large changes fall back to 1.
  if (ModelToGrid(p.Design, v.ViewMinX, v.ViewMinY, i1, j1) == 0 &&
      ModelToGrid(p.Design, v.ViewMaxX, v.ViewMaxY, i2, j2) == 0) {
    double u1, r1, u2, r2;
    GridToViewAxes(p.Design, i1, j1, u1, r1);
    GridToViewAxes(p.Design, i2, j2, u2, r2);
    vertical = std::fabs(u1 - u2);
    horizontal = std::fabs(r1 - r2);
  }
  // A fifth of the shown extent, truncated: 37 steps shown gives 7.
  v.ScrollBar1.LargeChange = std::max(SaturatingTrunc(std::max(1.0, 0.2 * vertical)), 1);
  v.ScrollBar2.LargeChange = std::max(SaturatingTrunc(std::max(1.0, 0.2 * horizontal)), 1);
}

bool StepZoomIn(Project& p, const PlanView& v) {
  // 0.625 and 1.6 are reciprocals, so one step in followed by one step out returns to the same
  // scale.
  if (v.FitScale * 0.01 >= p.ViewState.ViewScale) return false;
  p.ViewState.ViewScale *= 0.625;
  return true;
}

bool StepZoomOut(Project& p, const PlanView& v) {
  // Written as a negated comparison so that a NaN scale fails the test and is left unchanged.
  if (!(v.FitScale * 3 > p.ViewState.ViewScale)) return false;
  p.ViewState.ViewScale *= 1.6;
  return true;
}

}  // namespace brasko
