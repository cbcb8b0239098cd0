#include "brasko/app/PlanRegion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "brasko/app/PlanView.h"
#include "brasko/model/BoundaryTrace.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Polygon.h"
#include "brasko/model/Project.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {

constexpr platform::TColor kSelectedColour = 0x00FFFF;   // yellow
constexpr platform::TColor kGridPointColour = 0xFFFF00;  // cyan

void Mark(platform::Canvas& canvas, const Project& p, const PlanView& view, int32_t I, int32_t J) {
  int32_t px = 0, py = 0;
  ModelToPixel(p, view, I, J, px, py, 0);
  if (px > -2 && px < canvas.Width() + 2 && py > -2 && py < canvas.Height() + 2)
    canvas.Rectangle(px - 2, py - 2, px + 2, py + 2);
}

// The ring in the 数学 orientation with what the fast test needs.
class Ring {
 public:
  Ring(std::vector<double> x, std::vector<double> y) : x_(std::move(x)), y_(std::move(y)) {
    n_ = static_cast<int>(x_.size());
    reverse_ = PolygonOrientation(x_.data(), y_.data(), n_);
    minX_ = *std::min_element(x_.begin(), x_.end());
    maxX_ = *std::max_element(x_.begin(), x_.end());
    minY_ = *std::min_element(y_.begin(), y_.end());
    maxY_ = *std::max_element(y_.begin(), y_.end());
    const double extent = std::max({std::fabs(minX_), std::fabs(maxX_), std::fabs(minY_), std::fabs(maxY_), 1.0});
    tol_ = extent * 1e-9 + 1e-6;
  }

  // What PointInPolygon says, without summing angles for points clear of
  // the ring: the winding number (counted along the ring as walked
  // clockwise) decides them, as the angle sum would (-1 inside, 0 outside,
  // else undecided). Points near an edge or a vertex get the angle sum.
  int Classify(double px, double py) const {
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

 private:
  bool NearSegment(double px, double py, double x0, double y0, double x1, double y1) const {
    const double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = x0 + t * dx - px, ey = y0 + t * dy - py;
    return ex * ex + ey * ey <= tol_ * tol_;
  }

  std::vector<double> x_, y_;
  int n_ = 0;
  int reverse_ = 0;
  double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0, tol_ = 0;
};

}  // namespace

int SelectGridPointsInPlanRegion(Project& p, const PlanView& view, platform::Canvas& canvas, double x, double y,
                                 int repaint) {
  const int32_t formula = p.Calc.VolumeFormula;
  if (formula < 1 || formula > 4) return -1;
  int32_t maxI = 0, minI = 0, maxJ = 0, minJ = 0;
  if (GridPointRange(p, maxI, minI, maxJ, minJ) != 0) return -1;

  TracedPolygon ring;
  if (TracePlanPolygon(p, x, y, ring) < 0) return -1;
  CloseRing(ring);
  if (ring.VertexCount() < 4) return -1;

  const platform::TColor colour = repaint == 0 ? kSelectedColour : kGridPointColour;
  canvas.SetPen(colour, 1, platform::PenStyle::Solid, platform::PenMode::Copy);
  canvas.SetBrush(colour);

  if (repaint != 0) {
    const int32_t count = std::clamp<int32_t>(p.PlanRegionPoints.Count, 0,
                                              static_cast<int32_t>(p.PlanRegionPoints.Position.size()));
    for (int32_t k = 0; k < count; ++k) {
      const int32_t slot = p.PlanRegionPoints.Position[static_cast<std::size_t>(k)];
      if (slot < 0 || slot >= p.GridPointCount) continue;
      const GridPointRecord& g = p.GridPointTable[static_cast<std::size_t>(slot)];
      Mark(canvas, p, view, g.I, g.J);
    }
    return -1;
  }

  // The search range: the live range cut down to the ring's box.
  double boxMinX = 9999999.0, boxMaxX = -9999999.0, boxMinY = 9999999.0, boxMaxY = -9999999.0;
  for (int k = 0; k < ring.VertexCount(); ++k) {
    boxMinX = std::min(boxMinX, ring.X[k]);
    boxMaxX = std::max(boxMaxX, ring.X[k]);
    boxMinY = std::min(boxMinY, ring.Y[k]);
    boxMaxY = std::max(boxMaxY, ring.Y[k]);
  }
  double loI = 1e300, hiI = -1e300, loJ = 1e300, hiJ = -1e300;
  for (auto [cx, cy] : {std::pair{boxMinX, boxMinY}, {boxMinX, boxMaxY}, {boxMaxX, boxMinY}, {boxMaxX, boxMaxY}}) {
    double gi = 0, gj = 0;
    if (ModelToGrid(p.Design, cx, cy, gi, gj) != 0) return -1;
    loI = std::min(loI, gi), hiI = std::max(hiI, gi), loJ = std::min(loJ, gj), hiJ = std::max(hiJ, gj);
  }
  const int32_t fromI = std::max(minI, SaturatingTrunc(loI) - 1), toI = std::min(maxI, SaturatingTrunc(hiI) + 1);
  const int32_t fromJ = std::max(minJ, SaturatingTrunc(loJ) - 1), toJ = std::min(maxJ, SaturatingTrunc(hiJ) + 1);

  std::vector<double> rx(ring.X.size()), ry(ring.Y.size());
  for (std::size_t k = 0; k < rx.size(); ++k) ToMathOrientation(p.Design, ring.X[k], ring.Y[k], rx[k], ry[k]);
  const Ring math(std::move(rx), std::move(ry));

  // The grid index lists the points by I, then J: walk it rather than every
  // cell of the range, which may hold far fewer points than cells.
  RegionPointList& list = p.PlanRegionPoints;
  int32_t selected = 0;
  bool onVertex = false;
  const int32_t indexed = std::min<int32_t>(p.GridIndex.Count, static_cast<int32_t>(p.GridIndex.Position.size()));
  for (int32_t k = 0; k < indexed; ++k) {
    const int32_t slot = p.GridIndex.Position[static_cast<std::size_t>(k)];
    if (slot < 0 || slot >= p.GridPointCount) continue;
    const GridPointRecord& g = p.GridPointTable[static_cast<std::size_t>(slot)];
    if (g.Status < 0 || g.I < fromI || g.I > toI || g.J < fromJ || g.J > toJ) continue;
    double gx = 0, gy = 0, mx = 0, my = 0;
    GridToModel(p.Design, g.I, g.J, gx, gy);
    ToMathOrientation(p.Design, gx, gy, mx, my);
    switch (math.Classify(mx, my)) {
      case kInside:
        if (selected >= static_cast<int32_t>(list.Position.size())) break;
        Mark(canvas, p, view, g.I, g.J);
        list.Position[static_cast<std::size_t>(selected++)] = slot;
        break;
      case kOnVertex:
        onVertex = true;
        break;
      default:
        break;
    }
  }
  list.Count = selected;
  if (selected == 0) return -1;
  if (onVertex)
    platform::ShowMessage(kRegionVertexMessage, platform::kCaptionNotice, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
  return 0;
}

}  // namespace brasko
