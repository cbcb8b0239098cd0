/*
 * Measures how much of an axis-aligned rectangle a polygon covers, returning the overlap's area
 * and centroid. ClipRectangleToPolygon does the general work: it clips the polygon ring against
 * the rectangle's four sides one half-plane at a time, then sums signed triangle areas and moments
 * of the result. CellClipper holds one polygon; with acceleration on and a row hint given, it
 * buckets the edges along the row axis and, per row band, caches where edges pass across the row
 * and where they cross the band's middle line. A rectangle that no edge comes near is then
 * answered from the winding number (WoundArea) without clipping; any other falls back to the full
 * clip. SetPolygon, ClearPolygon and SetRowHint drop the buckets and every cached strip, so the
 * next accelerated call rebuilds them.
 */
#include "brasko/calc/CellClip.h"

#include <cmath>
#include <limits>

namespace brasko {
namespace {

constexpr double kOneThird = 1.0 / 3.0;
// Below this absolute signed area the overlap counts as empty and the centroid is given as 0, 0.
constexpr double kNoArea = CellClipper::kNoArea;
// One half-plane of the rectangle: 0 x >= c, 1 y >= c, 2 x <= c, 3 y <= c.
inline bool Inside(int plane, double x, double y, double c) {
  // The plane numbers match the order of `bound` in ClipRectangleToPolygon: xmin, ymin, xmax,
  // ymax.
  switch (plane) {
    case 0: return x >= c;
    case 1: return y >= c;
    case 2: return x <= c;
    default: return y <= c;
  }
}

// Clips the closed ring (ax, ay) of m points (entry m repeats entry 0)
// against one half-plane into (bx, by), closed the same way. Returns the
// number of points emitted.
int ClipHalfPlane(int plane, double c, const std::vector<double>& ax, const std::vector<double>& ay, int m,
                  std::vector<double>& bx, std::vector<double>& by) {
  // Each edge emits at most two points.
  if (bx.size() < std::size_t(2 * m + 1)) {
    // The extra slot holds the closing repeat; the buffers only grow, so storage is reused from
    // call to call.
    bx.resize(std::size_t(2 * m + 1));
    by.resize(std::size_t(2 * m + 1));
  }
  // Planes 0 and 2 are lines x = c: a crossing keeps x = c and interpolates y, the others the
  // reverse.
  const bool vertical = plane == 0 || plane == 2;
  int k = 0;
  for (int i = 0; i < m; ++i) {
    const double x0 = ax[std::size_t(i)], y0 = ay[std::size_t(i)];
    const double x1 = ax[std::size_t(i) + 1], y1 = ay[std::size_t(i) + 1];
    const bool in0 = Inside(plane, x0, y0, c);
    const bool in1 = Inside(plane, x1, y1, c);
    // The start point is emitted when inside, then the crossing point when the edge changes sides;
    // an inside end point is emitted as the next edge's start.
    if (in0) {
      bx[std::size_t(k)] = x0;
      by[std::size_t(k)] = y0;
      ++k;
    }
    if (in0 != in1) {
      // The two ends lie on opposite sides, so the divisor is not 0.
      if (vertical) {
        bx[std::size_t(k)] = c;
        by[std::size_t(k)] = ((x1 - c) * y0 + (c - x0) * y1) / (x1 - x0);
      } else {
        bx[std::size_t(k)] = ((y1 - c) * x0 + (c - y0) * x1) / (y1 - y0);
        by[std::size_t(k)] = c;
      }
      ++k;
    }
  }
  // With k 0 this copies slot 0 onto itself; the caller then stops on fewer than 3 points.
  bx[std::size_t(k)] = bx[0];
  by[std::size_t(k)] = by[0];
  return k;
}

}  // namespace

double ClipRectangleToPolygon(const double* X, const double* Y, int n, double x1, double y1, double x2,
                              double y2, double& cx, double& cy, ClipBuffers& w) {
  // A ring given closed is counted by its distinct vertices.
  if (n >= 2 && X[n - 1] == X[0] && Y[n - 1] == Y[0]) --n;  // the closing repeat
  // -1 marks an unusable polygon, apart from 0 for no overlap.
  if (n < 3) return -1.0;
  // The two corners may be given in any order.
  const double xmax = std::max(x1, x2), xmin = std::min(x1, x2);
  const double ymax = std::max(y1, y2), ymin = std::min(y1, y2);

  if (w.ax.size() < std::size_t(n + 1)) {
    w.ax.resize(std::size_t(n + 1));
    w.ay.resize(std::size_t(n + 1));
  }
  for (int k = 0; k < n; ++k) {
    w.ax[std::size_t(k)] = X[k];
    w.ay[std::size_t(k)] = Y[k];
  }
  w.ax[std::size_t(n)] = X[0];
  w.ay[std::size_t(n)] = Y[0];

  // After each plane the swap moves the result into ax, ay, which the next plane reads; the final
  // ring ends there.
  int m = n;
  const double bound[4] = {xmin, ymin, xmax, ymax};
  for (int plane = 0; plane < 4; ++plane) {
    m = ClipHalfPlane(plane, bound[plane], w.ax, w.ay, m, w.bx, w.by);
    std::swap(w.ax, w.bx);
    std::swap(w.ay, w.by);
    // Fewer than 3 points enclose no area: no overlap, centroid 0, 0.
    if (m < 3) {
      cx = 0;
      cy = 0;
      return 0.0;
    }
  }

  // Triangles between each edge and the horizontal line through point 0.
  const double y0 = w.ay[0];
  // Each edge adds two signed triangles, (xi,y0),(xi,yi),(xj,y0) and (xi,yi),(xj,yj),(xj,y0),
  // summing to the signed area between the edge and the line y = y0. Unit square
  // (0,0),(1,0),(1,1),(0,1): only edge 2 counts, giving S = -1, Sx = Sy = -0.5, so centroid (0.5,
  // 0.5) and area 1.
  double S = 0, Sx = 0, Sy = 0;
  for (int i = 0; i < m; ++i) {
    const double xi = w.ax[std::size_t(i)], yi = w.ay[std::size_t(i)];
    const double xj = w.ax[std::size_t(i) + 1], yj = w.ay[std::size_t(i) + 1];
    const double dx = xj - xi;
    const double t1 = dx * (yi - y0) * 0.5;
    Sx += (2 * xi + xj) * t1 * kOneThird;
    Sy += (2 * y0 + yi) * t1 * kOneThird;
    S += t1;
    const double t2 = dx * (yj - y0) * 0.5;
    Sx += (2 * xj + xi) * t2 * kOneThird;
    Sy += (y0 + yi + yj) * t2 * kOneThird;
    S += t2;
  }
  if (std::fabs(S) < kNoArea) {
    cx = 0;
    cy = 0;
    return 0.0;
  }
  // The sign of S cancels here, so either ring orientation gives the same centroid.
  cx = Sx / S;
  cy = Sy / S;
  return std::fabs(S);
}

// ---- CellClipper -------------------------------------------------------------

void CellClipper::SetPolygon(const double* X, const double* Y, int n) {
  // Same treatment of a closed ring as ClipRectangleToPolygon; fewer than 3 vertices clears the
  // polygon, and ClipToPolygon then returns -1.
  if (n >= 2 && X[n - 1] == X[0] && Y[n - 1] == Y[0]) --n;
  if (n < 3) {
    ClearPolygon();
    return;
  }
  x_.assign(X, X + n);
  y_.assign(Y, Y + n);
  // Stored closed so that edge e always runs from vertex e to e + 1.
  x_.push_back(X[0]);
  y_.push_back(Y[0]);
  n_ = n;
  // `big` starts at 1, so the tolerance is never below 1e-9.
  double big = 1.0;
  for (int k = 0; k < n; ++k) big = std::max({big, std::fabs(X[k]), std::fabs(Y[k])});
  // Far above the rounding error of the coordinates, far below any
  // distance that matters on a site.
  tol_ = 1e-9 * big;
  bucketsBuilt_ = false;
  for (Strip& s : strips_) s.valid = false;
}

void CellClipper::ClearPolygon() {
  x_.clear();
  y_.clear();
  n_ = 0;
  bucketsBuilt_ = false;
  for (Strip& s : strips_) s.valid = false;
}

void CellClipper::SetRowHint(bool rowsAlongX, double rowHeight) {
  // Acceleration needs a finite positive row height; rowsAlongX picks x as the band axis u, y as
  // the cross axis v.
  hinted_ = std::isfinite(rowHeight) && rowHeight > 0;
  rowsAlongX_ = rowsAlongX;
  rowHeight_ = rowHeight;
  bucketsBuilt_ = false;
  for (Strip& s : strips_) s.valid = false;
}

// Buckets are half a row height wide over the polygon's u extent, capped at 65536; each edge is
// listed in every bucket its widened u span touches, stored as counts turned into start offsets.
void CellClipper::BuildBuckets() {
  bucketsBuilt_ = true;
  const std::vector<double>& u = rowsAlongX_ ? x_ : y_;
  polyLo_ = *std::min_element(u.begin(), u.begin() + n_);
  polyHi_ = *std::max_element(u.begin(), u.begin() + n_);
  constexpr double kMaxBuckets = 65536.0;
  double size = rowHeight_ * 0.5;
  const double extent = polyHi_ - polyLo_ + 2 * tol_;
  // The negated test also catches an infinite or NaN ratio.
  if (!(extent / size < kMaxBuckets)) size = extent / kMaxBuckets;
  if (!(size > 0)) size = 1.0;
  bucketSize_ = size;
  bucketOrigin_ = polyLo_ - tol_;
  // The extra buckets take the top end, whose floor lands one past extent / size.
  const int nb = int(extent / size) + 2;

  auto range = [&](int e, int& b0, int& b1) {
    const double lo = std::min(u[std::size_t(e)], u[std::size_t(e) + 1]) - tol_;
    const double hi = std::max(u[std::size_t(e)], u[std::size_t(e) + 1]) + tol_;
    b0 = std::clamp(int(std::floor((lo - bucketOrigin_) / size)), 0, nb - 1);
    b1 = std::clamp(int(std::floor((hi - bucketOrigin_) / size)), 0, nb - 1);
  };
  bucketStart_.assign(std::size_t(nb) + 1, 0);
  for (int e = 0; e < n_; ++e) {
    int b0, b1;
    range(e, b0, b1);
    // Counted one slot up, so the prefix sums below turn bucketStart_ into start offsets.
    for (int b = b0; b <= b1; ++b) ++bucketStart_[std::size_t(b) + 1];
  }
  for (int b = 0; b < nb; ++b) bucketStart_[std::size_t(b) + 1] += bucketStart_[std::size_t(b)];
  bucketEdges_.assign(std::size_t(bucketStart_[std::size_t(nb)]), 0);
  std::vector<int32_t> fill(bucketStart_.begin(), bucketStart_.end() - 1);
  for (int e = 0; e < n_; ++e) {
    int b0, b1;
    range(e, b0, b1);
    for (int b = b0; b <= b1; ++b) bucketEdges_[std::size_t(fill[std::size_t(b)]++)] = e;
  }
  // The stamps keep an edge listed in several buckets of one band from being taken twice.
  edgeStamp_.assign(std::size_t(n_), 0);
  stamp_ = 0;
}

CellClipper::Strip& CellClipper::StripFor(double lo, double hi) {
  ++useClock_;
  if (lastStrip_ >= 0) {
    Strip& s = strips_[lastStrip_];
    if (s.valid && s.lo == lo && s.hi == hi) {
      s.lastUse = useClock_;
      return s;
    }
  }
  for (Strip& s : strips_) {
    if (s.valid && s.lo == lo && s.hi == hi) {
      s.lastUse = useClock_;
      lastStrip_ = int(&s - strips_);
      return s;
    }
  }
  // The victim is the first unused strip, else the least recently used one.
  Strip* victim = &strips_[0];
  for (Strip& s : strips_) {
    if (!s.valid) {
      victim = &s;
      break;
    }
    if (s.lastUse < victim->lastUse) victim = &s;
  }
  Strip& s = *victim;
  s.valid = true;
  s.lo = lo;
  s.hi = hi;
  s.lastUse = useClock_;
  lastStrip_ = int(&s - strips_);
  s.gapValid = false;
  s.busyLo.clear();
  s.busyHi.clear();
  s.crossAt.clear();
  s.windAbove.clear();
  spans_.clear();
  crossings_.clear();

  const std::vector<double>& u = rowsAlongX_ ? x_ : y_;
  const std::vector<double>& v = rowsAlongX_ ? y_ : x_;
  const double bandLo = lo - tol_, bandHi = hi + tol_;
  const double mid = (lo + hi) * 0.5;
  const int nb = int(bucketStart_.size()) - 1;
  // A band outside the polygon's u extent gets no busy extents and no crossings, so its winding is
  // 0.
  if (bandHi >= polyLo_ - tol_ && bandLo <= polyHi_ + tol_) {
    const int b0 = std::clamp(int(std::floor((bandLo - bucketOrigin_) / bucketSize_)), 0, nb - 1);
    const int b1 = std::clamp(int(std::floor((bandHi - bucketOrigin_) / bucketSize_)), 0, nb - 1);
    // On wraparound every stamp is reset, so stale stamps cannot match.
    if (++stamp_ == 0) {
      std::fill(edgeStamp_.begin(), edgeStamp_.end(), 0);
      stamp_ = 1;
    }
    for (int b = b0; b <= b1; ++b) {
      for (int32_t k = bucketStart_[std::size_t(b)]; k < bucketStart_[std::size_t(b) + 1]; ++k) {
        const int e = bucketEdges_[std::size_t(k)];
        if (edgeStamp_[std::size_t(e)] == stamp_) continue;
        edgeStamp_[std::size_t(e)] = stamp_;
        const double u0 = u[std::size_t(e)], u1 = u[std::size_t(e) + 1];
        const double v0 = v[std::size_t(e)], v1 = v[std::size_t(e) + 1];
        // Buckets are coarser than the band, so an edge listed may still miss it.
        if (std::max(u0, u1) < bandLo || std::min(u0, u1) > bandHi) continue;
        // The part of the edge inside the band, as an extent across the row.
        double vlo, vhi;
        if (u0 == u1) {
          vlo = std::min(v0, v1);
          vhi = std::max(v0, v1);
        } else {
          // Edge parameters where the edge meets the band's two bounds, clamped to the edge's
          // ends.
          const double ta = (bandLo - u0) / (u1 - u0);
          const double tb = (bandHi - u0) / (u1 - u0);
          const double t0 = std::max(0.0, std::min(ta, tb));
          const double t1 = std::min(1.0, std::max(ta, tb));
          const double va = t0 <= 0.0 ? v0 : v0 + t0 * (v1 - v0);
          const double vb = t1 >= 1.0 ? v1 : v0 + t1 * (v1 - v0);
          vlo = std::min(va, vb);
          vhi = std::max(va, vb);
        }
        spans_.emplace_back(vlo - tol_, vhi + tol_);
        // Crossing of the row's middle line (half-open, so a vertex on the
        // line is counted once).
        if (u0 <= mid && mid < u1) {
          crossings_.emplace_back(v0 + (mid - u0) * (v1 - v0) / (u1 - u0), 1);
        } else if (u1 <= mid && mid < u0) {
          crossings_.emplace_back(v0 + (mid - u0) * (v1 - v0) / (u1 - u0), -1);
        }
      }
    }
  }
  std::sort(spans_.begin(), spans_.end());
  // Overlapping spans merge into disjoint extents sorted by both ends, which the lower_bound in
  // ClipToPolygon relies on.
  for (const auto& sp : spans_) {
    if (!s.busyHi.empty() && sp.first <= s.busyHi.back()) {
      s.busyHi.back() = std::max(s.busyHi.back(), sp.second);
    } else {
      s.busyLo.push_back(sp.first);
      s.busyHi.push_back(sp.second);
    }
  }
  std::sort(crossings_.begin(), crossings_.end());
  s.windAbove.assign(crossings_.size() + 1, 0);
  s.crossAt.resize(crossings_.size());
  // windAbove[k] sums the signs of crossings k onward. Crossings at v 1 (+1) and 5 (-1) give [0,
  // -1, 0]: a centre at v 3 reads index 1, winding 1; at v 6 or 0 it reads 0.
  for (std::size_t k = crossings_.size(); k-- > 0;) {
    s.crossAt[k] = crossings_[k].first;
    s.windAbove[k] = s.windAbove[k + 1] + crossings_[k].second;
  }
  return s;
}

double CellClipper::ClipToPolygon(double x1, double y1, double x2, double y2, double& cx, double& cy) {
  // -1 here means the winding was not used: no polygon or a full clip.
  lastWind_ = -1;
  if (n_ < 3) return -1.0;

  if (accelerate_ && hinted_) {
    if (!bucketsBuilt_) BuildBuckets();
    const double ulo = rowsAlongX_ ? std::min(x1, x2) : std::min(y1, y2);
    const double uhi = rowsAlongX_ ? std::max(x1, x2) : std::max(y1, y2);
    const double vlo = rowsAlongX_ ? std::min(y1, y2) : std::min(x1, x2);
    const double vhi = rowsAlongX_ ? std::max(y1, y2) : std::max(x1, x2);
    Strip& s = StripFor(ulo, uhi);
    const double vc = (vlo + vhi) * 0.5;
    // A rectangle inside the gap last found in this strip, its centre between the same two
    // crossings, has the same winding.
    if (s.gapValid && vlo > s.gapLo && vhi < s.gapHi && vc >= s.crossLo && vc < s.crossHi) {
      ++shortcuts_;
      lastWind_ = s.gapWind;
      return WoundArea(lastWind_, x1, y1, x2, y2, cx, cy);
    }
    // The first busy extent that ends at or beyond the rectangle's start.
    const auto it = std::lower_bound(s.busyHi.begin(), s.busyHi.end(), vlo);
    // Busy extents are disjoint and sorted, so only the first ending at or after vlo can start
    // before vhi.
    const bool touched = it != s.busyHi.end() && s.busyLo[std::size_t(it - s.busyHi.begin())] <= vhi;
    if (!touched) {
      ++shortcuts_;
      // No edge comes near the rectangle: the polygon winds around all of
      // it the same number of times, counted along the middle line from the
      // rectangle's centre outward.
      const auto above = std::upper_bound(s.crossAt.begin(), s.crossAt.end(), vc);
      const std::size_t k = std::size_t(above - s.crossAt.begin());
      lastWind_ = std::abs(s.windAbove[k]);
      constexpr double kInf = std::numeric_limits<double>::infinity();
      s.gapValid = true;
      // The gap runs from the end of the previous busy extent to the start of the next; the
      // crossing bounds match the half-open test above.
      s.gapLo = it == s.busyHi.begin() ? -kInf : *(it - 1);
      s.gapHi = it == s.busyHi.end() ? kInf : s.busyLo[std::size_t(it - s.busyHi.begin())];
      s.crossLo = k == 0 ? -kInf : s.crossAt[k - 1];
      s.crossHi = above == s.crossAt.end() ? kInf : *above;
      s.gapWind = lastWind_;
      return WoundArea(lastWind_, x1, y1, x2, y2, cx, cy);
    }
  }
  // clips_ counts full clips, shortcuts_ the answers taken from a strip.
  ++clips_;
  return ClipRectangleToPolygon(x_.data(), y_.data(), n_, x1, y1, x2, y2, cx, cy, work_);
}

}  // namespace brasko
