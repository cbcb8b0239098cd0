#include "brasko/calc/AutoHaulDistances.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "brasko/calc/AutoHaulWorkers.h"
#include "brasko/calc/DetourNetwork.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/Progress.h"

namespace brasko {

namespace {

constexpr int N = kDetourPointSlots;

void ShowStep(std::string_view text) {
  platform::Progress().SetLine1(text);
  platform::Progress().Refresh();
}

double Straight(double x1, double y1, double x2, double y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

template <typename Record>
const Record* At(const TableArray<Record>& v, int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < v.size() ? &v[static_cast<std::size_t>(index)] : nullptr;
}

// The height of a haul end on the side whose blocks are found at height
// `blockZ` and whose carry blocks are of kind `carryKind` in `carries`: a
// block's centre height, a carry block's or an accumulation block's height
// rounded as a coordinate; 0 for any other end.
double EndHeight(const Project& p, const HaulTableCopies& copies, const HaulNode& node, double BlockRecord::*blockZ,
                 int32_t carryKind, const TableArray<CarryBlockRecord>& carries) {
  if (node.kind == kBlockNode) {
    if (const auto* b = At(copies.Blocks, node.index)) return b->*blockZ;
  } else if (node.kind == carryKind) {
    if (const auto* c = At(carries, node.index)) return RoundValue(p, c->Z, kCoordinate);
  } else if (node.kind == kAccumulationNode) {
    if (const auto* a = At(copies.Accumulation, node.index)) return RoundValue(p, a->Z, kCoordinate);
  }
  return 0.0;
}

}  // namespace

int SetHaulDistances(const Project& p, AutoHaulProblem& pr) {
  ShowStep("ブロック間の運搬距離を設定しています");
  const int R = pr.HaulSourceCount(), C = pr.HaulSinkCount();
  const ObstacleSegments obstacles(p);

  // Detour points in use, rounded as coordinates.
  std::vector<int> used;
  double dx[N] = {}, dy[N] = {};
  for (int k = 0; k < N; ++k) {
    if (!p.DetourPoints.InUse(k)) continue;
    used.push_back(k);
    dx[k] = RoundValue(p, p.DetourPoints.X[k], kCoordinate);
    dy[k] = RoundValue(p, p.DetourPoints.Y[k], kCoordinate);
  }

  // Network distance of each pair of points in use; a pair whose path would
  // not fit a record's route counts as having none.
  std::vector<double> pair(static_cast<std::size_t>(N) * N, kNoRouteDistance);
  for (std::size_t a = 0; a < used.size(); ++a) {
    const int k1 = used[a];
    pair[k1 * N + k1] = 0.0;
    for (std::size_t b = a + 1; b < used.size(); ++b) {
      const int k2 = used[b];
      double d = DetourPairDistance(p, k1, k2);
      if (!IsNoRoute(d) && DetourPairPath(p, k1, k2).size() > static_cast<std::size_t>(kMaxDetourPathHops)) {
        d = kNoRouteDistance;
      }
      pair[k1 * N + k2] = pair[k2 * N + k1] = d;
    }
  }

  // Legs from each node to each detour point: once per node and point.
  // Each node also keeps the points it reaches, shortest leg first (slot
  // order among equal legs); a blocked leg, or one no shorter than the
  // no-route marker, never starts a route.
  struct Reach {
    double leg;
    int k;
  };
  auto legs = [&](const std::vector<HaulNode>& nodes, std::vector<Reach>& reach, std::vector<int>& reachEnd) {
    const std::size_t count = nodes.size(), m = used.size();
    reach.resize(count * m);
    reachEnd.assign(count, 0);
    const int workers = haul_workers::WorkerCount(double(count) * double(m) * double(obstacles.Count()));
    haul_workers::ParallelFor(static_cast<int>(count), workers, [&](int n, int) {
      const HaulNode& node = nodes[static_cast<std::size_t>(n)];
      if (node.kind == kVirtualNode) return;
      // data(): with no detour point in use the list is empty.
      Reach* r = reach.data() + static_cast<std::size_t>(n) * m;
      int found = 0;
      for (const int k : used) {
        if (obstacles.Crosses(node.X, node.Y, dx[k], dy[k])) continue;
        const double leg = Straight(node.X, node.Y, dx[k], dy[k]);
        if (leg < kNoRouteDistance) r[found++] = {leg, k};
      }
      std::sort(r, r + found,
                [](const Reach& a, const Reach& b) { return a.leg < b.leg || (a.leg == b.leg && a.k < b.k); });
      reachEnd[static_cast<std::size_t>(n)] = found;
    });
  };
  std::vector<Reach> sourceReach, sinkReach;
  std::vector<int> sourceReachEnd, sinkReachEnd;
  legs(pr.HaulSources, sourceReach, sourceReachEnd);
  legs(pr.HaulSinks, sinkReach, sinkReachEnd);

  // The shortest route of a cell whose straight line is blocked: among all
  // pairs of legs, the least total (source leg + sink leg + network
  // distance), and among equal totals the lowest first slot, then the
  // lowest last slot: what trying every pair in slot order finds. Legs are
  // tried shortest first; since no term is negative, no total of a pair
  // whose legs alone already exceed the best so far can reach it, and
  // every pair that could tie it is still tried.
  auto detour = [&](int i, int j, double& distance, int& first, int& last) {
    const std::size_t m = used.size();
    const Reach* s = sourceReach.data() + static_cast<std::size_t>(i) * m;
    const Reach* t = sinkReach.data() + static_cast<std::size_t>(j) * m;
    const int sEnd = sourceReachEnd[static_cast<std::size_t>(i)], tEnd = sinkReachEnd[static_cast<std::size_t>(j)];
    for (int a = 0; a < sEnd && !(s[a].leg > distance); ++a) {
      const int k1 = s[a].k;
      const double* row = &pair[static_cast<std::size_t>(k1) * N];
      for (int b = 0; b < tEnd; ++b) {
        const double partial = s[a].leg + t[b].leg;
        if (partial > distance) break;
        const int k2 = t[b].k;
        const double total = partial + row[k2];
        if (total < distance || (total == distance && first >= 0 && (k1 < first || (k1 == first && k2 < last)))) {
          distance = total;
          first = k1;
          last = k2;
        }
      }
    }
  };

  const int workers =
      haul_workers::WorkerCount(double(R) * double(C) * (4.0 + double(obstacles.Count()) + double(used.size())));
  haul_workers::ParallelFor(R, workers, [&](int i, int) {
    const HaulNode& src = pr.HaulSources[i];
    for (int j = 0; j < C; ++j) {
      const HaulNode& snk = pr.HaulSinks[j];
      const std::size_t cell = pr.Cell(i, j);
      double distance = kNoRouteDistance;
      int first = -1, last = -1;
      if (src.kind == kVirtualNode || snk.kind == kVirtualNode) {
        // no haul in the plan: the marker stays
      } else if (!obstacles.Crosses(src.X, src.Y, snk.X, snk.Y)) {
        distance = Straight(src.X, src.Y, snk.X, snk.Y);
      } else {
        detour(i, j, distance, first, last);
      }
      pr.HaulCosts[cell] = distance;
      pr.HaulRouteFirst[cell] = first;
      pr.HaulRouteLast[cell] = last;
    }
  });
  return 0;
}

double ClassWeight(const ClassTable& t, double value) {
  const int rows = std::clamp<int32_t>(t.Count, 0, kClassRows);
  for (int r = 0; r < rows; ++r) {
    if (t.From[r] <= value && value < t.To[r]) return t.Weight[r];
  }
  return 1.0;
}

double HaulSourceHeight(const Project& p, const HaulTableCopies& copies, const HaulNode& node) {
  return EndHeight(p, copies, node, &BlockRecord::Zc, kCarryInNode, copies.CarryIn);
}

double HaulSinkHeight(const Project& p, const HaulTableCopies& copies, const HaulNode& node) {
  return EndHeight(p, copies, node, &BlockRecord::Zb, kCarryOutNode, copies.CarryOut);
}

double HaulSlope(const Project& p, double d, double dz) {
  double slope = 0.0;
  if (d >= 1e-7) {
    if (p.Calc.GradientUnit == 1) {
      if (!(std::fabs(dz) < 1e-6 && std::fabs(d) < 1e-6)) slope = std::atan2(dz, d) * 180.0 / M_PI;
    } else {
      slope = dz * 100.0 / d;
    }
  }
  return RoundValue(p, slope, kGradient);
}

int CorrectHaulDistances(const Project& p, const HaulTableCopies& copies, AutoHaulProblem& pr) {
  ShowStep("ブロック間の運搬距離を補正しています");
  const int R = pr.HaulSourceCount(), C = pr.HaulSinkCount();
  std::vector<double> zs(R), zt(C);
  for (int i = 0; i < R; ++i) zs[i] = HaulSourceHeight(p, copies, pr.HaulSources[i]);
  for (int j = 0; j < C; ++j) zt[j] = HaulSinkHeight(p, copies, pr.HaulSinks[j]);
  for (int i = 0; i < R; ++i) {
    for (int j = 0; j < C; ++j) {
      double& c = pr.HaulCosts[pr.Cell(i, j)];
      if (!(c >= 1e-7 && c <= kNoRouteLimit)) continue;
      const double d = RoundValue(p, c, kDistance);
      const double g = HaulSlope(p, d, zt[j] - zs[i]);
      c = c * ClassWeight(p.Classes.DistanceClasses, d) * ClassWeight(p.Classes.GradientClasses, g);
    }
  }
  return 0;
}

}  // namespace brasko
