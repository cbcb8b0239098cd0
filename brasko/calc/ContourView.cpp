/*
 * Converts between site coordinates, fractional grid positions and canvas pixels for the contour
 * maps. Of takes a snapshot of the canvas size, view centre, scale and design conditions.
 * ModelToPixelExact and PixelToModel are inverse transforms chosen by CoordAxes. ModelToPixel adds
 * the plan view's rounding and saturation, and the grid variants pass through the design's
 * GridToModel and ModelToGrid. ScreenAligned applies the same axis mapping with no scale or
 * offset.
 */
#include "brasko/calc/ContourView.h"

#include <cmath>

#include "brasko/model/Coordinates.h"
#include "brasko/model/Project.h"

namespace brasko {

int SaturatePixel(double v) {
  // NaN fails every comparison, so it is caught first; casting it to int would be undefined.
  if (std::isnan(v)) return static_cast<int>(-kContourPixelLimit);
  if (v < -kContourPixelLimit) return static_cast<int>(-kContourPixelLimit);
  if (v > kContourPixelLimit) return static_cast<int>(kContourPixelLimit);
  return static_cast<int>(v);
}

ContourViewport ContourViewport::Of(const Project& p, int canvasWidth, int canvasHeight, double viewCentreX,
                                    double viewCentreY) {
  ContourViewport v;
  v.CanvasWidth = canvasWidth;
  v.CanvasHeight = canvasHeight;
  // Integer division truncates: a width of 801 gives a centre of 400.
  v.CanvasCentreX = canvasWidth / 2;
  v.CanvasCentreY = canvasHeight / 2;
  v.ViewCentreX = viewCentreX;
  v.ViewCentreY = viewCentreY;
  v.ViewScale = p.ViewState.ViewScale;
  v.Design = p.Design;
  return v;
}

bool ContourViewport::HasUsableScale() const { return std::isfinite(ViewScale) && ViewScale > 0.0; }

void ContourViewport::ModelToPixelExact(double x, double y, double& px, double& py) const {
  const double s = ViewScale;
  // Example with math axes, scale 0.5, centre pixel (400, 300) and view centre (0, 0): site (10,
  // 5) maps to (420, 290).
  switch (Design.CoordAxes) {
    case kAxesConstruction:
      px = CanvasCentreX + (x - ViewCentreX) / s;
      py = CanvasCentreY + (y - ViewCentreY) / s;
      break;
    case kAxesMath:
      px = CanvasCentreX + (x - ViewCentreX) / s;
      py = CanvasCentreY - (y - ViewCentreY) / s;
      break;
    default:
      px = CanvasCentreX + (y - ViewCentreY) / s;
      py = CanvasCentreY - (x - ViewCentreX) / s;
      break;
  }
}

void ContourViewport::ModelToPixel(double x, double y, int& px, int& py) const {
  double fx = 0, fy = 0;
  ModelToPixelExact(x, y, fx, fy);
  // ceil(f - 0.5) rounds halves downward: 2.5 gives 2, and 2.6 gives 3.
  px = SaturatePixel(std::ceil(fx - 0.5));
  py = SaturatePixel(std::ceil(fy - 0.5));
}

void ContourViewport::GridToPixel(double i, double j, int& px, int& py) const {
  double x = 0, y = 0;
  GridToModel(Design, i, j, x, y);
  ModelToPixel(x, y, px, py);
}

void ContourViewport::PixelToModel(int px, int py, double& x, double& y) const {
  const double s = ViewScale;
  // dy is measured upward from the centre pixel. Each case undoes the matching case of
  // ModelToPixelExact, apart from its rounding.
  const double dx = (px - CanvasCentreX) * s;
  const double dy = (CanvasCentreY - py) * s;
  switch (Design.CoordAxes) {
    case kAxesConstruction:
      x = ViewCentreX + dx;
      y = ViewCentreY - dy;
      break;
    case kAxesMath:
      x = ViewCentreX + dx;
      y = ViewCentreY + dy;
      break;
    default:
      x = ViewCentreX + dy;
      y = ViewCentreY + dx;
      break;
  }
}

bool ContourViewport::PixelToGrid(int px, int py, double& i, double& j) const {
  double x = 0, y = 0;
  PixelToModel(px, py, x, y);
  // The grid position counts only when ModelToGrid returns 0.
  return ModelToGrid(Design, x, y, i, j) == 0;
}

void ScreenAligned(int32_t coordAxes, double x, double y, double& sx, double& sy) {
  switch (coordAxes) {
    case kAxesConstruction:
      sx = x;
      sy = y;
      break;
    case kAxesMath:
      sx = x;
      sy = -y;
      break;
    default:
      sx = y;
      sy = -x;
      break;
  }
}

}  // namespace brasko
