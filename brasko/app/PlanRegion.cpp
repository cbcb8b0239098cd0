/*
 * Selects the grid points inside the plan-boundary ring around a site point, or repaints an
 * earlier selection. The ring is traced and closed in site coordinates. Its bounding box becomes a
 * grid I/J range, widened by one cell and cut to the live range. The grid index is then walked in
 * its own order, and each candidate is classified against the ring in math orientation. The
 * selection is written into PlanRegionPoints in place, and Count is set only after the walk.
 */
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

// A point is drawn only when its pixel lies within two pixels of the canvas, so the 5-by-5 square
// may show partly at an edge.
void Mark(platform::Canvas& canvas, const Project& p, const PlanView& view, int32_t I, int32_t J) {
  int32_t px = 0, py = 0;
  ModelToPixel(p, view, I, J, px, py, 0);
  if (px > -2 && px < canvas.Width() + 2 && py > -2 && py < canvas.Height() + 2)
    canvas.Rectangle(px - 2, py - 2, px + 2, py + 2);
}

}  // namespace

int SelectGridPointsInPlanRegion(Project& p, const PlanView& view, platform::Canvas& canvas, double x, double y,
                                 int repaint) {
  const int32_t formula = p.Calc.VolumeFormula;
  // An unsupported formula returns -1 before anything is traced, drawn or changed.
  if (formula < 1 || formula > 4) return -1;
  int32_t maxI = 0, minI = 0, maxJ = 0, minJ = 0;
  if (GridPointRange(p, maxI, minI, maxJ, minJ) != 0) return -1;

  TracedPolygon ring;
  if (TracePlanPolygon(p, x, y, ring) < 0) return -1;
  CloseRing(ring);
  // Fewer than four vertices after closing means fewer than three distinct points.
  if (ring.VertexCount() < 4) return -1;

  const platform::TColor colour = repaint == 0 ? kSelectedColour : kGridPointColour;
  canvas.SetPen(colour, 1, platform::PenStyle::Solid, platform::PenMode::Copy);
  canvas.SetBrush(colour);

  if (repaint != 0) {
    // Count is clamped to Position's size, so a negative or oversized Count cannot index past the
    // list.
    const int32_t count = std::clamp<int32_t>(p.PlanRegionPoints.Count, 0,
                                              static_cast<int32_t>(p.PlanRegionPoints.Position.size()));
    for (int32_t k = 0; k < count; ++k) {
      const int32_t slot = p.PlanRegionPoints.Position[static_cast<std::size_t>(k)];
      if (slot < 0 || slot >= p.GridPointCount) continue;
      const GridPointRecord& g = p.GridPointTable[static_cast<std::size_t>(slot)];
      Mark(canvas, p, view, g.I, g.J);
    }
    // Repainting always returns -1, whatever was drawn.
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
  // The I/J range takes its extremes over all four box corners, so it holds however ModelToGrid
  // maps the box. A failed conversion abandons the selection.
  double loI = 1e300, hiI = -1e300, loJ = 1e300, hiJ = -1e300;
  for (auto [cx, cy] : {std::pair{boxMinX, boxMinY}, {boxMinX, boxMaxY}, {boxMaxX, boxMinY}, {boxMaxX, boxMaxY}}) {
    double gi = 0, gj = 0;
    if (ModelToGrid(p.Design, cx, cy, gi, gj) != 0) return -1;
    loI = std::min(loI, gi), hiI = std::max(hiI, gi), loJ = std::min(loJ, gj), hiJ = std::max(hiJ, gj);
  }
  // Example: loI 3.7 and hiI 8.2 give 3 - 1 = 2 to 8 + 1 = 9, then limited to minI..maxI.
  const int32_t fromI = std::max(minI, SaturatingTrunc(loI) - 1), toI = std::min(maxI, SaturatingTrunc(hiI) + 1);
  const int32_t fromJ = std::max(minJ, SaturatingTrunc(loJ) - 1), toJ = std::min(maxJ, SaturatingTrunc(hiJ) + 1);

  std::vector<double> rx(ring.X.size()), ry(ring.Y.size());
  // Classify compares in math orientation, so the ring and each grid point pass through the same
  // ToMathOrientation.
  for (std::size_t k = 0; k < rx.size(); ++k) ToMathOrientation(p.Design, ring.X[k], ring.Y[k], rx[k], ry[k]);
  const PolygonRing math(std::move(rx), std::move(ry));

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
        // Once Position is full, further inside points are neither marked nor stored. The walk
        // still goes on, so vertex hits are still noticed.
        if (selected >= static_cast<int32_t>(list.Position.size())) break;
        Mark(canvas, p, view, g.I, g.J);
        list.Position[static_cast<std::size_t>(selected++)] = slot;
        break;
      case kOnVertex:
        // Only a flag is kept, so the message is shown once at most, however many points sit on
        // vertices.
        onVertex = true;
        break;
      default:
        break;
    }
  }
  // Count is set only here, after the walk, even when nothing was found, which empties the list.
  list.Count = selected;
  if (selected == 0) return -1;
  // The vertex message appears only when at least one point was selected.
  if (onVertex)
    platform::ShowMessage(kRegionVertexMessage, platform::kCaptionNotice, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
  return 0;
}

}  // namespace brasko
