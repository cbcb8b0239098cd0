// The part of a grid cell (or of a quarter of one) that lies inside a
// construction section or plan region: its area and its centroid.
//
// The section's boundary polygon is clipped to the cell's axis-parallel
// rectangle in site coordinates, one half-plane after the other (x ≥ xmin,
// y ≥ ymin, x ≤ xmax, y ≤ ymax; a point on a boundary line counts as
// inside), and what is left is measured by triangles against the horizontal
// line through its first point. The area is the magnitude of the signed
// area, so the walking direction of the polygon does not matter; a polygon
// that crosses itself counts each part as often as the polygon winds around
// it.
//
// Most cells of a section lie wholly inside or wholly outside its boundary.
// CellClipper finds those without clipping: it keeps the polygon's edges in
// strips across the cell rows and, for a rectangle that no edge comes near,
// gives the rectangle's own area and centre times the winding number of the
// polygon around it (0 outside, 1 inside). Only the cells that an edge
// touches are clipped, so the cost of a cell does not grow with the length
// of the boundary.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace brasko {

// Work storage of the clipping, reused from call to call. It grows as
// needed: a boundary that crosses a rectangle's edges very many times loses
// no vertex.
struct ClipBuffers {
  std::vector<double> ax, ay, bx, by;
};

// Clips the closed ring of n vertices (X[0..n-1]; a last vertex that repeats
// the first is allowed and changes nothing) to the rectangle with opposite
// corners (x1, y1) and (x2, y2), in any order. Returns the area inside (0 or
// more) with its centroid in cx, cy ((0, 0) when the area is 0), or -1.0
// with cx, cy untouched when the ring has fewer than 3 vertices.
double ClipRectangleToPolygon(const double* X, const double* Y, int n, double x1, double y1, double x2,
                              double y2, double& cx, double& cy, ClipBuffers& work);

class CellClipper {
 public:
  // Below this magnitude of the signed area the clipped part has no area.
  static constexpr double kNoArea = 1e-9;

  // A clipper without a polygon: every clipped call gives -1.0.
  CellClipper() = default;

  // The polygon to clip to: n vertices in walking order (a repeated first
  // vertex at the end is dropped). Fewer than 3 vertices leave the clipper
  // without a polygon.
  void SetPolygon(const double* X, const double* Y, int n);
  void SetPolygon(const std::vector<double>& X, const std::vector<double>& Y) {
    SetPolygon(X.data(), Y.data(), int(std::min(X.size(), Y.size())));
  }
  void ClearPolygon();
  // The vertices kept (without the closing repeat).
  int VertexCount() const { return n_; }
  const std::vector<double>& X() const { return x_; }
  const std::vector<double>& Y() const { return y_; }

  // Tells the clipper how the calls will come: rectangles in rows that share
  // their extent along X (rowsAlongX true) or along Y, with rows about
  // rowHeight apart. With this hint rectangles that no edge comes near are
  // answered without clipping. Without it (or with acceleration switched
  // off, for comparing) every call clips.
  void SetRowHint(bool rowsAlongX, double rowHeight);
  void SetAcceleration(bool on) { accelerate_ = on; }

  // The area of the rectangle (x1, y1)-(x2, y2) inside the polygon and its
  // centroid. section < 0: nothing is clipped, the result is the whole
  // rectangle and its centre. Otherwise the polygon is used: the area (0 or
  // more) and its centroid ((0, 0) for area 0), or -1.0 with cx, cy
  // untouched when there is no polygon.
  double ClipCellArea(int section, double x1, double y1, double x2, double y2, double& cx, double& cy) {
    if (section < 0) {
      cx = (x1 + x2) * 0.5;
      cy = (y1 + y2) * 0.5;
      return std::fabs((x1 - x2) * (y1 - y2));
    }
    return ClipToPolygon(x1, y1, x2, y2, cx, cy);
  }

  // ClipCellArea for a rectangle inside the one of the last call, when that
  // call found no edge near its rectangle: the polygon then winds the same
  // number of times around every part of it, and the answer is the one
  // ClipCellArea would give, to the last bit, without looking at the
  // polygon again. Otherwise (or for section < 0) it is ClipCellArea itself.
  double ClipInsideLastCell(int section, double x1, double y1, double x2, double y2, double& cx, double& cy) {
    if (section < 0 || lastWind_ < 0) {
      const double area = ClipCellArea(section, x1, y1, x2, y2, cx, cy);
      lastWind_ = -1;  // the outer rectangle stays the one to answer for
      return area;
    }
    // Every edge keeps a tolerance away from the outer rectangle, so none
    // comes near this one either, and the strip of this one (a part of the
    // outer strip) counts the same winding along its middle line.
    ++shortcuts_;
    return WoundArea(lastWind_, x1, y1, x2, y2, cx, cy);
  }

  // How many calls were answered without clipping, and how many clipped
  // (for the benchmark and the tests of the shortcut).
  int64_t ShortcutCount() const { return shortcuts_; }
  int64_t ClipCount() const { return clips_; }

 private:
  struct Strip {
    bool valid = false;
    double lo = 0, hi = 0;          // the row's extent along the row axis
    std::vector<double> busyLo;     // merged extents (across the row) where edges come near
    std::vector<double> busyHi;
    std::vector<double> crossAt;    // where the edges cross the row's middle line, sorted
    std::vector<int> windAbove;     // [k]: signed sum of the crossings from crossAt[k] on
    uint64_t lastUse = 0;
    // The gap between busy extents, and between crossings, where the last
    // rectangle that no edge came near lay: a rectangle across the row
    // strictly inside both gets the same answer from the searches.
    bool gapValid = false;
    double gapLo = 0, gapHi = 0, crossLo = 0, crossHi = 0;
    int gapWind = 0;
  };

  // A rectangle that the polygon winds around `wind` times and no edge
  // crosses: its area that many times over and its centre, or 0 at (0, 0).
  static double WoundArea(int wind, double x1, double y1, double x2, double y2, double& cx, double& cy) {
    const double area = wind * std::fabs((x1 - x2) * (y1 - y2));
    if (area < kNoArea) {
      cx = 0;
      cy = 0;
      return 0.0;
    }
    cx = (x1 + x2) * 0.5;
    cy = (y1 + y2) * 0.5;
    return area;
  }
  // ClipCellArea with a section: the polygon's part of the rectangle.
  double ClipToPolygon(double x1, double y1, double x2, double y2, double& cx, double& cy);
  void BuildBuckets();
  Strip& StripFor(double lo, double hi);
  double Tolerance() const { return tol_; }

  std::vector<double> x_, y_;  // closed ring: n_ + 1 entries
  int n_ = 0;
  ClipBuffers work_;

  bool accelerate_ = true;
  bool hinted_ = false;
  bool rowsAlongX_ = true;
  double rowHeight_ = 0;

  // Edges by bucket along the row axis.
  bool bucketsBuilt_ = false;
  double bucketOrigin_ = 0, bucketSize_ = 1;
  double polyLo_ = 0, polyHi_ = 0;  // the polygon's extent along the row axis
  std::vector<int32_t> bucketStart_;  // CSR: edges of bucket b are bucketEdges_[start[b] .. start[b+1])
  std::vector<int32_t> bucketEdges_;
  std::vector<uint32_t> edgeStamp_;
  uint32_t stamp_ = 0;
  double tol_ = 1e-6;

  static constexpr int kStripCache = 4;
  Strip strips_[kStripCache];
  int lastStrip_ = -1;  // the strip of the last call (the cells of a row come one after the other)
  uint64_t useClock_ = 0;

  std::vector<std::pair<double, double>> spans_;        // scratch
  std::vector<std::pair<double, int>> crossings_;       // scratch

  int64_t shortcuts_ = 0, clips_ = 0;
  // The winding of the polygon around the last rectangle, when no edge came
  // near it; -1 when the last call clipped.
  int lastWind_ = -1;
};

}  // namespace brasko
