/*
 * Converts site and grid positions into millimetres on one drawing frame's paper, and clips
 * segments to that frame before they are written. GridToPlot, GridToPlotByAxes and LegendAnchor
 * all go from grid to model with GridToModel and from model to paper with ModelToPlot. The first
 * two then shift by half a mesh under the one-point formula. PlotClippedLine works in steps: it
 * shortens the segment, rejects it if it is wholly beyond a side, clips it against the four frame
 * edges, and then hands it to PlotLine or PlotArrow by style. SegmentTextPlacer works out a
 * segment's length and direction once, and PlaceTextOnSegment is a one-shot wrapper around it.
 */
#include "brasko/output/PlotGeometry.h"

#include <cmath>

#include "brasko/model/Coordinates.h"
#include "brasko/model/Project.h"
#include "common/PlotWriter.h"
#include "platform/core/Geometry2D.h"

namespace brasko {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Two crossings closer than this (mm) are the same point.
constexpr double kSamePoint = 1e-9;

// Any GridAxes value other than the construction and math ones takes the survey branch, unknown
// values included.
bool IsSurveyAxes(int32_t axes) { return axes != kAxesConstruction && axes != kAxesMath; }

// The comparisons are strict, so a point lying exactly on an edge line counts as inside.
bool Outside(double x, double y, double right, double left, double top, double bottom) {
  return x > right || x < left || y > top || y < bottom;
}

}  // namespace

int PlotClippedLine(kelvaro::PlotWriter& plot, double x1, double y1, double x2, double y2, double right,
                    double left, double top, double bottom, int style, double gapStart,
                    double gapEnd) {
  // 1. Leave room at the ends (for a mark the line starts or ends at).
  double sx = x1, sy = y1, ex = x2, ey = y2;
  // The length is only computed when a gap will be applied. With no gap it stays 0 and the next
  // test skips shortening.
  const bool gaps = gapStart > 0.0001 || gapEnd > 0.0001;
  const double length = gaps ? std::hypot(x2 - x1, y2 - y1) : 0.0;
  // A segment of 0.01 mm or less keeps its ends. For example, (0,0)-(10,0) with gapStart 4 starts
  // at (2,0).
  if (length > 0.01) {
    const double dx = (x2 - x1) / length, dy = (y2 - y1) / length;
    if (gapStart > 0.0001) {
      sx = x1 + dx * gapStart / 2;
      sy = y1 + dy * gapStart / 2;
    }
    if (gapEnd > 0.0001) {
      ex = x2 - dx * gapEnd / 2;
      ey = y2 - dy * gapEnd / 2;
    }
  }

  // 2. Entirely beyond one side (an edge line counts as beyond).
  if ((sx >= right && ex >= right) || (sx <= left && ex <= left) || (sy >= top && ey >= top) ||
      (sy <= bottom && ey <= bottom))
    return 1;

  // 3.-4. Clip an end that lies outside to the frame edges.
  const bool startOut = Outside(sx, sy, right, left, top, bottom);
  const bool endOut = Outside(ex, ey, right, left, top, bottom);
  if (startOut || endOut) {
    // The edges are walked as a closed ring, so neighbouring edges share a corner. A line through
    // a corner is found on both edges, which is why distinct crossings are checked with kSamePoint
    // below.
    const double edges[4][4] = {
        {left, bottom, left, top},     // left
        {left, top, right, top},       // top
        {right, top, right, bottom},   // right
        {right, bottom, left, bottom}, // bottom
    };
    // There are at most four crossings, at most one per edge segment.
    double cx[4], cy[4];
    int found = 0;
    for (const auto& e : edges) {
      double x, y;
      if (platform::IntersectSegments(sx, sy, ex, ey, e[0], e[1], e[2], e[3], x, y) ==
          platform::kCrossOnBoth) {
        cx[found] = x;
        cy[found] = y;
        ++found;
      }
    }
    // Both ends may lie outside without the segment entering the frame, for example when it passes
    // diagonally beyond a corner. That case is not caught by step 2 and ends here.
    if (found == 0) return 1;
    if (startOut && endOut) {
      // From the first crossing to the next one that is another point; a
      // segment that only touches the frame (one point) shows nothing.
      int second = -1;
      // The crossings are in edge order (left, top, right, bottom). A segment crossing at a corner
      // yields the same point twice, so the search skips to the first crossing that is really
      // another point.
      for (int k = 1; k < found && second < 0; ++k) {
        if (std::hypot(cx[k] - cx[0], cy[k] - cy[0]) > kSamePoint) second = k;
      }
      if (second < 0) return 1;
      sx = cx[0];
      sy = cy[0];
      ex = cx[second];
      ey = cy[second];
    } else {
      // One end inside: the visible part ends at the crossing farthest from
      // it. (When the inside end lies on an edge line, that end is itself a
      // crossing; the nearest one would leave nothing to draw.)
      const double ix = startOut ? ex : sx, iy = startOut ? ey : sy;
      // Picking the farthest crossing also handles the case where the inside end is itself a
      // crossing at distance 0.
      int far = 0;
      double farDist = -1;
      for (int k = 0; k < found; ++k) {
        double d = std::hypot(cx[k] - ix, cy[k] - iy);
        if (d > farDist) {
          farDist = d;
          far = k;
        }
      }
      // Every crossing lies at the inside end, so the segment only touches the frame there and
      // nothing is visible.
      if (farDist <= kSamePoint) return 1;
      if (startOut) {
        sx = cx[far];
        sy = cy[far];
      } else {
        ex = cx[far];
        ey = cy[far];
      }
    }
  }

  // 5. Write in the style.
  switch (style) {
    case kClipSectionBoundary:
      kelvaro::PlotLine(plot, sx, sy, ex, ey, 2.0, 1.0, 3, 1);
      break;
    case kClipObstacle:
      kelvaro::PlotLine(plot, sx, sy, ex, ey, 1.0, 1.0, 2, 1);
      break;
    case kClipThin:
      kelvaro::PlotLine(plot, sx, sy, ex, ey, 1.0, 0.0, 1, 1);
      break;
    case kClipRouteEnd:
      // endOut describes the end before clipping. The arrowhead is drawn only when the segment's
      // own end lies in the frame, and gapEnd is passed on to the arrow.
      if (endOut)
        kelvaro::PlotLine(plot, sx, sy, ex, ey, 1.0, 0.0, 1, 1);
      else
        kelvaro::PlotArrow(plot, sx, sy, ex, ey, gapEnd, gapEnd / 2, 10);
      break;
    case kClipThick:
      kelvaro::PlotLine(plot, sx, sy, ex, ey, 1.0, 0.0, 1, 2);
      break;
    default:
      break;
  }
  return 0;
}

void MeshPercentToPlot(const Project& p, double value, double& ax, double& ay) {
  double wx = p.Design.MeshWidthJ, wy = p.Design.MeshWidthI;
  if (IsSurveyAxes(p.Design.GridAxes)) {
    wx = p.Design.MeshWidthI;
    wy = p.Design.MeshWidthJ;
  }
  ax = value * wx * 0.01;
  ay = value * wy * 0.01;
}

void BlockPercentToPlot(const Project& p, double value, double& ax, double& ay) {
  MeshPercentToPlot(p, value, ax, ay);
  // Only GridAxes 3 swaps the pitches here. This test is narrower than the survey-axes test
  // applied inside MeshPercentToPlot.
  if (p.Design.GridAxes == 3) {
    ax *= p.Design.BlockPitchI;
    ay *= p.Design.BlockPitchJ;
  } else {
    ax *= p.Design.BlockPitchJ;
    ay *= p.Design.BlockPitchI;
  }
}

void ModelToPlot(const Project& p, double x, double y, double originX, double originY, double factor,
                 double& px, double& py) {
  double up = 0, right = 0;
  ModelToViewAxes(p.Design, x, y, up, right);
  px = (right - originX) * factor;
  py = (up - originY) * factor;
}

void GridToPlot(const Project& p, double I, double J, double originX, double originY, double factor,
                double ux, double uy, double& px, double& py) {
  double x = 0, y = 0;
  GridToModel(p.Design, I, J, x, y);
  ModelToPlot(p, x, y, originX, originY, factor, px, py);
  // ux and uy are 1 % of a mesh, so 50 of them is half a mesh. The shift is left and up whatever
  // GridAxes is.
  if (p.Calc.VolumeFormula == 1) {
    px -= 50 * ux;
    py += 50 * uy;
  }
}

void GridToPlotByAxes(const Project& p, double I, double J, double originX, double originY,
                      double factor, double ux, double uy, double& px, double& py) {
  double x = 0, y = 0;
  GridToModel(p.Design, I, J, x, y);
  ModelToPlot(p, x, y, originX, originY, factor, px, py);
  if (p.Calc.VolumeFormula == 1) {
    px -= 50 * ux;
    // The horizontal half-mesh shift is always leftward. Only the vertical direction depends on
    // the axes.
    if (p.Design.GridAxes == kAxesConstruction)
      py += 50 * uy;
    else
      py -= 50 * uy;
  }
}

int LegendAnchor(const Project& p, double Imin, double Imax, double Jmin, double Jmax, double originX,
                 double originY, double factor, double ux, double uy, double& lx, double& ly) {
  const int32_t position = p.Drawing.LegendPosition;
  // An out-of-range position leaves lx and ly untouched, so callers must check the result before
  // using them.
  if (position < 0 || position > 3) return 1;
  // The frame corner by position (rows) and GridAxes (造成, 数学, 測量).
  struct Corner {
    bool iMax, jMax;
  };
  static const Corner corners[4][3] = {
      {{false, false}, {true, false}, {false, true}},   // 0 top left
      {{true, false}, {false, false}, {false, false}},  // 1 bottom left
      {{false, true}, {true, true}, {true, true}},      // 2 top right
      {{true, true}, {false, true}, {true, false}},     // 3 bottom right
  };
  // Any GridAxes value other than construction and math uses the survey column of the table.
  const int column = p.Design.GridAxes == kAxesConstruction ? 0 : p.Design.GridAxes == kAxesMath ? 1 : 2;
  const Corner c = corners[position][column];
  double x = 0, y = 0;
  GridToModel(p.Design, c.iMax ? Imax : Imin, c.jMax ? Jmax : Jmin, x, y);
  ModelToPlot(p, x, y, originX, originY, factor, lx, ly);
  const double offset = p.Drawing.LegendOffset;
  // On the left side the box is one mesh wide (100 * ux), so its top-left corner moves a mesh plus
  // the offset to the left. Its right edge then sits offset mm outside the frame. On the right
  // side only the offset is added.
  if (position == 0 || position == 1)
    lx -= 100 * ux + offset;
  else
    lx += offset;
  // For bottom positions the top-left corner is raised one mesh, so the box's bottom edge lines up
  // with the frame corner.
  if (position == 1 || position == 3) ly += 100 * uy;
  return 0;
}

SegmentTextPlacer::SegmentTextPlacer(double x1, double y1, double x2, double y2)
    : x1_(x1), y1_(y1), segment_(std::hypot(x2 - x1, y2 - y1)), a_(0) {
  // When both ends lie within 0.001 of each other, a_ stays 0 and text runs along paper x.
  if (std::fabs(x1 - x2) > 0.001 || std::fabs(y1 - y2) > 0.001) a_ = std::atan2(y2 - y1, x2 - x1);
}

void SegmentTextPlacer::Place(int n, double pitch, double offset, double& x, double& y, double& angle) const {
  const double textLength = n * pitch;
  // This is negative when the text is longer than the segment, so the text then starts before (x1,
  // y1).
  const double along = (segment_ - textLength) / 2;
  double b = 0;
  // (along, offset) is the text start in the segment's own frame. Converting it to polar form and
  // rotating by a_ gives paper coordinates. For example, a horizontal segment of length 10 with n
  // 2, pitch 3 and offset 1 gives along 2 and a start at (x1+2, y1+1).
  if (std::fabs(offset) > 0.001 || std::fabs(along) > 0.001) b = std::atan2(offset, along);
  const double r = std::sqrt(offset * offset + along * along);
  x = x1_ + r * std::cos(a_ + b);
  y = y1_ + r * std::sin(a_ + b);
  angle = a_ * 180 / kPi;
}

int PlaceTextOnSegment(double x1, double y1, double x2, double y2, double value, int mode, int n,
                       double pitch, double offset, double& x, double& y, double& angle) {
  (void)value;
  (void)mode;
  // value and mode do not affect the result.
  SegmentTextPlacer(x1, y1, x2, y2).Place(n, pitch, offset, x, y, angle);
  return 0;
}

}  // namespace brasko
