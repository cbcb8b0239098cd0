/*
 * Builds and reads the detour-point distance network. ObstacleSegments collects the usable
 * obstacle lines once, with padded bounding boxes, and answers crossing tests. CalcDetourDistance
 * clears the stored paths and sets direct legs using one ObstacleSegments. It then relaxes every
 * pair through each third point until a pass changes nothing, writing only the upper triangle. The
 * readers put a pair in lower-to-higher order and return the marker for slots not in use.
 */
#include "brasko/calc/DetourNetwork.h"

#include <algorithm>
#include <cmath>

#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/Format.h"
#include "platform/core/Geometry2D.h"
#include "platform/core/Progress.h"

namespace brasko {

namespace {

constexpr int N = kDetourPointSlots;

bool SlotInUse(const Project& p, int k) { return p.DetourPoints.InUse(k); }

}  // namespace

ObstacleSegments::ObstacleSegments(const Project& p) {
  const auto& pts = p.ObstaclePoints;
  const auto& lines = p.ObstacleLines;
  for (int32_t k = 0; k < kListLines; ++k) {
    if (!lines.InUse(k)) continue;
    const int32_t s = lines.Start[k];
    const int32_t e = lines.End[k];
    if (!pts.InUse(s) || !pts.InUse(e)) continue;
    const double ax = RoundValue(p, pts.X[s], kCoordinate);
    const double ay = RoundValue(p, pts.Y[s], kCoordinate);
    const double bx = RoundValue(p, pts.X[e], kCoordinate);
    const double by = RoundValue(p, pts.Y[e], kCoordinate);
    x1_.push_back(ax);
    y1_.push_back(ay);
    x2_.push_back(bx);
    y2_.push_back(by);
    // The pad grows with the coordinates' size: ends near 10000 widen the box by about 0.01.
    const double pad =
        1e-6 * (1.0 + std::max({std::fabs(ax), std::fabs(ay), std::fabs(bx), std::fabs(by)}));
    minX_.push_back(std::min(ax, bx) - pad);
    minY_.push_back(std::min(ay, by) - pad);
    maxX_.push_back(std::max(ax, bx) + pad);
    maxY_.push_back(std::max(ay, by) + pad);
  }
}

bool ObstacleSegments::Crosses(double x1, double y1, double x2, double y2) const {
  const double lx = std::min(x1, x2), hx = std::max(x1, x2);
  const double ly = std::min(y1, y2), hy = std::max(y1, y2);
  const std::size_t n = x1_.size();
  // Segments whose boxes lie apart cannot meet. The boxes are looked at a
  // run at a time, without a branch per box; only the lines whose boxes
  // meet the segment's are tested, in order.
  constexpr std::size_t kRun = 64;
  // Offsets within a run are 0..63, which fit in uint16_t.
  uint16_t meet[kRun];
  for (std::size_t from = 0; from < n; from += kRun) {
    const std::size_t to = std::min(n, from + kRun);
    std::size_t count = 0;
    for (std::size_t k = from; k < to; ++k) {
      // Every offset is written, but count advances only when the boxes meet. Rejected offsets get
      // overwritten, leaving meet[0..count) as the meeting lines in order.
      meet[count] = static_cast<uint16_t>(k - from);
      count += static_cast<std::size_t>((hx >= minX_[k]) & (lx <= maxX_[k]) & (hy >= minY_[k]) & (ly <= maxY_[k]));
    }
    for (std::size_t m = 0; m < count; ++m) {
      const std::size_t k = from + meet[m];
      double cx = 0, cy = 0;
      if (platform::IntersectSegments(x1, y1, x2, y2, x1_[k], y1_[k], x2_[k], y2_[k], cx, cy) == 0) return true;
    }
  }
  return false;
}

int SegmentCrossesObstacle(const Project& p, double x1, double y1, double x2, double y2) {
  // A new ObstacleSegments is built on every call; repeated tests should build one and reuse it.
  return ObstacleSegments(p).Crosses(x1, y1, x2, y2) ? 1 : 0;
}

int CalcDetourDistance(Project& p) {
  platform::ProgressScope progress("迂回点間距離の計算中です [loop:  0回]");
  auto& D = p.DetourDistance;
  auto& H = p.DetourHopCount;
  auto& P = p.DetourPath;

  // No path is known any more.
  for (int i = 0; i < N; ++i) {
    // Only the upper triangle of paths and hop counts is cleared. Distances of slots not in use
    // are not touched here.
    for (int j = i + 1; j < N; ++j) {
      P[i][j].clear();
      P[i][j].shrink_to_fit();
      H[i][j] = 0;
    }
  }

  std::vector<int> used;
  std::vector<double> x(N), y(N);
  for (int k = 0; k < N; ++k) {
    if (!SlotInUse(p, k)) continue;
    used.push_back(k);
    x[k] = RoundValue(p, p.DetourPoints.X[k], kCoordinate);
    y[k] = RoundValue(p, p.DetourPoints.Y[k], kCoordinate);
  }

  // Direct legs.
  const ObstacleSegments obstacles(p);
  for (std::size_t a = 0; a < used.size(); ++a) {
    const int i = used[a];
    D[i][i] = 0.0;
    H[i][i] = 0;
    for (std::size_t b = a + 1; b < used.size(); ++b) {
      const int j = used[b];
      // A direct leg that crosses an obstacle gets the no-route marker.
      D[i][j] = obstacles.Crosses(x[i], y[i], x[j], y[j])
                    ? kNoRouteDistance
                    : std::sqrt((x[i] - x[j]) * (x[i] - x[j]) + (y[i] - y[j]) * (y[i] - y[j]));
    }
  }

  // The path from `from` to `to` as stored, read backwards when from > to.
  auto appendPath = [&](std::vector<int32_t>& out, int from, int to) {
    // Stored paths run from the lower slot to the higher, so a path is reversed when from > to.
    if (from < to) {
      out.insert(out.end(), P[from][to].begin(), P[from][to].end());
    } else {
      out.insert(out.end(), P[to][from].rbegin(), P[to][from].rend());
    }
  };

  // Relaxation passes; every update is seen at once by the later triples.
  std::vector<int32_t> path;
  path.reserve(N);
  int pass = 0;
  int changes = 0;
  do {
    ++pass;
    progress.SetLine1(platform::Format("迂回点間距離の計算中です [loop:%3d回]", pass));
    changes = 0;
    for (std::size_t a = 0; a < used.size(); ++a) {
      const int i = used[a];
      for (std::size_t b = a + 1; b < used.size(); ++b) {
        const int j = used[b];
        for (const int k : used) {
          if (k == i || k == j) continue;
          // Both legs are read from the upper triangle by ordering their indices.
          const double dik = k > i ? D[i][k] : D[k][i];
          const double dkj = k > j ? D[j][k] : D[k][j];
          const double sum = dik + dkj;
          // A path through k must beat the pair by more than 0.01. Example: 9.995 against 10 is
          // not taken, which stops float noise from prolonging the passes.
          if (!(sum < D[i][j] - 0.01)) continue;
          if (IsNoRoute(sum)) continue;  // never a route, so never a change
          // The hops are the i-k intermediates, k itself and the k-j intermediates. Example: 2 + 1
          // + 3 gives 6.
          const std::size_t hops = (k > i ? H[i][k] : H[k][i]) + 1 + (k > j ? H[j][k] : H[k][j]);
          if (hops > static_cast<std::size_t>(kMaxDetourPathHops)) continue;
          path.clear();
          appendPath(path, i, k);
          path.push_back(k);
          appendPath(path, k, j);
          ++changes;
          D[i][j] = sum;
          P[i][j].assign(path.begin(), path.end());
          H[i][j] = static_cast<int32_t>(P[i][j].size());
        }
      }
    }
  } while (changes > 0);
  return 0;
}

double DetourPairDistance(const Project& p, int a, int b) {
  // A slot not in use answers with the marker, even when a == b.
  if (!SlotInUse(p, a) || !SlotInUse(p, b)) return kNoRouteDistance;
  if (a == b) return 0.0;
  return p.DetourDistance[std::min(a, b)][std::max(a, b)];
}

bool DetourPairHasRoute(const Project& p, int a, int b) {
  return !IsNoRoute(DetourPairDistance(p, a, b));
}

std::vector<int32_t> DetourPairPath(const Project& p, int from, int to) {
  if (from == to || !DetourPairHasRoute(p, from, to)) return {};
  const int lo = std::min(from, to), hi = std::max(from, to);
  const auto& stored = p.DetourPath[lo][hi];
  // The hop count is clamped to the stored path's size, so the copy never runs past its end.
  const std::size_t hops = std::clamp<int32_t>(p.DetourHopCount[lo][hi], 0, stored.size());
  if (from < to) return std::vector<int32_t>(stored.begin(), stored.begin() + hops);
  // From the higher slot, the first `hops` stored points are returned in reverse order.
  return std::vector<int32_t>(stored.rend() - hops, stored.rend());
}

}  // namespace brasko
