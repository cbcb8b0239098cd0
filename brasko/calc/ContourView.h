// The plan-view transform the contour and cut/fill maps draw through: the
// pixel origin of the view (CanvasCentreX/Y), the site coordinates shown
// there (ViewCentreX/Y), the scale in metres per pixel and the project's
// axis conventions.
//
// The main window makes one from its PlanView before it asks for a map
// (ContourViewportOf in brasko/app/Contours.h), so the maps land on exactly
// the pixels its other layers use.
//
// Pixel positions follow the plan view's rounding, px = ceil(centre + d / s - 0.5).
// A position that is not finite, or lies farther out than kContourPixelLimit,
// is clamped to that limit (a NaN to -kContourPixelLimit) before it becomes an
// integer, so a wild height or scale never turns into an undefined conversion.
#pragma once

#include <cstdint>

#include "brasko/model/Conditions.h"

namespace brasko {

struct Project;

constexpr double kContourPixelLimit = 268435456.0;  // 2^28 pixels either way

// A double to an int pixel coordinate, clamped first (NaN gives the lower limit).
int SaturatePixel(double v);

struct ContourViewport {
  int CanvasWidth = 0;
  int CanvasHeight = 0;
  int CanvasCentreX = 0;  // half the canvas width and height, truncated
  int CanvasCentreY = 0;
  double ViewCentreX = 0;  // site coordinates shown at the centre pixel
  double ViewCentreY = 0;
  double ViewScale = 1.0;  // metres of the site per pixel
  DesignConditions Design;  // grid <-> site conversion and CoordAxes

  // The view of a canvas of the given size centred on (viewCentreX,
  // viewCentreY) at the project's ViewScale, with the project's conditions.
  static ContourViewport Of(const Project& p, int canvasWidth, int canvasHeight, double viewCentreX,
                            double viewCentreY);

  // Usable for drawing: a scale that is finite and above 0.
  bool HasUsableScale() const;

  // Site coordinates to pixels (the plan view's ModelToPixel with modelFlag 1).
  void ModelToPixel(double x, double y, int& px, int& py) const;
  // The same without the final rounding and clamping (may be non-finite).
  void ModelToPixelExact(double x, double y, double& px, double& py) const;
  // A fractional grid position to pixels (ModelToPixel with modelFlag 0).
  void GridToPixel(double i, double j, int& px, int& py) const;
  // Pixels to site coordinates (the plan view's PixelToModel).
  void PixelToModel(int px, int py, double& x, double& y) const;
  // Pixels to a fractional grid position; false when the mesh widths cannot
  // convert (0 or less, or not finite): i and j are then untouched.
  bool PixelToGrid(int px, int py, double& i, double& j) const;
};

// The screen-aligned position of a site point: x to the right of the plan
// view and y downward, whatever the project's axis convention.
// CoordAxes 1 gives (X, Y), 2 gives (X, -Y), any other value (Y, -X).
void ScreenAligned(int32_t coordAxes, double x, double y, double& sx, double& sy);

}  // namespace brasko
