// The geometry of the plan view: which site point is drawn at the centre of
// the image, how many metres one pixel covers (ViewState.ViewScale of the
// project), and the conversions between site coordinates, grid numbers and
// pixels under the three axis orientations of the design conditions. Also
// the fit to the data, the zoom to a dragged rectangle, and the parameters of
// the two scroll bars beside the image.
//
// Screen directions: "right" is increasing pixel x, "up" decreasing pixel y.
//
//   CoordAxes  X runs  Y runs   ViewSpanX           ViewSpanY
//   1 造成     right   down     width  x scale      height x scale
//   2 数学     right   up       width  x scale      height x scale
//   other      up      right    height x scale      width  x scale
//
// Pixels are whole numbers: a site point becomes the nearest pixel, an exact
// half going to the lower-numbered one (ceil(v - 0.5)). Far-away points
// (deep zoom, coordinates from a damaged file) are clamped to
// +-kPixelLimit before they become integers, so every pixel value is safe to
// add to, subtract from and draw with.
#pragma once

#include <cstdint>

namespace brasko {

struct Project;

// Pixel values are kept within +-kPixelLimit.
constexpr double kPixelLimit = 1.0e8;

// Position, range and large change of one scroll bar, in whole grid steps.
// The page size is always 0.
struct ScrollBarParams {
  int32_t Position = 0;
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t LargeChange = 1;
  bool operator==(const ScrollBarParams&) const = default;
};

// The transient view geometry (not saved; the scale is in the project).
struct PlanView {
  int32_t CanvasWidth = 1600;   // size of the plan-view image
  int32_t CanvasHeight = 1200;
  int32_t CanvasCentreX = 800;  // CanvasWidth / 2, CanvasHeight / 2
  int32_t CanvasCentreY = 600;
  double ViewCentreX = 0;       // site X, Y drawn at the canvas centre
  double ViewCentreY = 0;
  double ViewSpanX = 0;         // site extent shown along X and along Y
  double ViewSpanY = 0;
  double ViewMaxX = 0, ViewMinX = 0, ViewMaxY = 0, ViewMinY = 0;
  double FitScale = 1.0;        // ViewScale set by the last fit; reference of the zoom limits
  ScrollBarParams ScrollBar1;   // vertical, counting grid steps downward
  ScrollBarParams ScrollBar2;   // horizontal, counting grid steps to the right
};

// The range of grid numbers the data covers (whole numbers, held as
// doubles so that no value can overflow). Empty: neither live grid points
// nor any other placed object; the bounds then read 1, -1, 1, -1.
struct GridRange {
  double MaxI = 1, MinI = -1, MaxJ = 1, MinJ = -1;
  bool Empty = true;
};

// The scale the conversions use: ViewState.ViewScale when it is a positive
// finite number, else 1.0 (a damaged file must not make every pixel NaN).
double EffectiveViewScale(const Project& p);

// A pixel coordinate from its unrounded value: ceil(v - 0.5) clamped to
// +-kPixelLimit (NaN counts as far away).
int32_t ToPixel(double v);

// Site point (siteInput != 0) or grid numbers I, J (siteInput 0; fractions
// allowed) to a pixel of the image. Never clips. 0.
int ModelToPixel(const Project& p, const PlanView& v, double a, double b, int32_t& px, int32_t& py,
                 int32_t siteInput);
// The same without rounding (for clipping lines before they are rounded).
void ModelToPixelExact(const Project& p, const PlanView& v, double x, double y, double& px, double& py);
// Pixel to site X, Y (gridOutput 0) or to fractional grid numbers I, J
// (gridOutput != 0). 0; -1 when grid numbers were asked for and the mesh
// widths cannot place a point on the grid (a and b are then 0).
int PixelToModel(const Project& p, const PlanView& v, int32_t px, int32_t py, double& a, double& b,
                 int32_t gridOutput);

// Takes a new image size (at least 1 x 1) and recomputes the centre pixel.
void SetCanvasSize(PlanView& v, int32_t width, int32_t height);
// Canvas centre, spans and extents from the canvas size, the scale and the
// view centre.
void UpdateViewGeometry(const Project& p, PlanView& v);

// The grid numbers the data covers: the live grid points' range, widened by
// the grid numbers (truncated toward zero) of the corners of the bounding box
// of every other placed object.
GridRange DataGridRange(const Project& p);

// Centre and scale that show the whole project (the fit without its
// redraw): centre on the outermost grid numbers of the data, scale 1.1 x the
// larger of extent/size along the two screen axes, at least 0.01; centre
// (0, 0) and scale 1.0 when there is nothing. Sets ViewScale and FitScale
// and updates the geometry.
void FitViewToData(Project& p, PlanView& v);

// The change of view of a zoom to the pixel rectangle (corners sorted:
// left <= right, top <= bottom): kind 1 zooms in so that the rectangle fills
// the image, any other kind zooms out so that the present view shrinks into
// the rectangle. -1 and nothing changed when the new scale would not be
// above FitScale x 0.01 (in) or not below FitScale x 3 (out); 0 with
// ViewScale, centre and geometry updated.
int ZoomViewToRect(Project& p, PlanView& v, int32_t kind, int32_t left, int32_t top, int32_t right,
                   int32_t bottom);

// Moves the view centre to the grid point that the two scroll-bar positions
// name (whole steps from the reference cell). 0.
int ScrollViewToBars(const Project& p, PlanView& v);

// Range, position and large change of both scroll bars from the data and the
// view: the range reaches half the data's extent beyond the data on each
// side, the position (clamped into the range) is the view centre, the large
// change a fifth of the shown extent, at least 1.
void UpdateScrollBars(const Project& p, PlanView& v);

// The step zoom commands: in multiplies ViewScale by 0.625 unless it is
// already at or below FitScale x 0.01; out multiplies it by 1.6 while it is
// below FitScale x 3. True when the scale changed (the caller redraws).
bool StepZoomIn(Project& p, const PlanView& v);
bool StepZoomOut(Project& p, const PlanView& v);

// A double truncated toward zero into the int32 range (NaN gives 0).
int32_t SaturatingTrunc(double value);

}  // namespace brasko
