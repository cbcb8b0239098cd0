// The automatic haul on geometric instances: R cut blocks and C fill blocks
// scattered over a 1 km square, volumes of 1 to 400 m³ (whole units of
// 0.01 m³), costs the plane distances, and the virtual block at 9999999
// taking up the difference of the totals, as in a real section.
//
// BM_Solve times the least-cost start and each improvement mode. Beside the
// time it reports the gap of the result to the optimum, in percent, over the
// real cells (the virtual cells cost the same in every allocation and would
// hide the gap). The yardstick is an exact solver run in the same benchmark:
// LEMON's network simplex where the build found LEMON (its time, exact_ms,
// and the ratio of the mode's time to it), else a min-cost flow written here
// for the gap alone. Neither is ever used by the program. BM_CalcAutoHaul
// times the whole run of a section in mode 0, records included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "brasko/calc/AutoHaul.h"
#include "brasko/calc/AutoHaulData.h"
#include "brasko/calc/AutoHaulSolver.h"
#include "brasko/calc/DetourNetwork.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Workers.h"

#if KELVARO_HAVE_LEMON
#include <lemon/network_simplex.h>
#include <lemon/smart_graph.h>
#endif

namespace {

using brasko::AutoHaulProblem;
using brasko::HaulNode;

struct Site {
  std::vector<double> sx, sy, sv, tx, ty, tv;
};

Site MakeSite(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> coord(0.0, 1000.0);
  std::uniform_int_distribution<int> units(100, 40000);
  Site s;
  for (int k = 0; k < n; ++k) {
    s.sx.push_back(coord(rng)), s.sy.push_back(coord(rng)), s.sv.push_back(units(rng));
    s.tx.push_back(coord(rng)), s.ty.push_back(coord(rng)), s.tv.push_back(units(rng));
  }
  return s;
}

AutoHaulProblem MakeProblem(const Site& site) {
  AutoHaulProblem pr;
  const int n = static_cast<int>(site.sx.size());
  for (int k = 0; k < n; ++k) {
    HaulNode a;
    a.kind = brasko::kBlockNode, a.index = k, a.volume = site.sv[k], a.X = site.sx[k], a.Y = site.sy[k];
    pr.HaulSources.push_back(a);
    pr.HaulSupplyTotal += a.volume;
    HaulNode b;
    b.kind = brasko::kBlockNode, b.index = k, b.volume = site.tv[k], b.X = site.tx[k], b.Y = site.ty[k];
    pr.HaulSinks.push_back(b);
    pr.HaulDemandTotal += b.volume;
  }
  HaulNode v;
  v.kind = brasko::kVirtualNode;
  if (pr.HaulDemandTotal > pr.HaulSupplyTotal) {
    v.volume = pr.HaulDemandTotal - pr.HaulSupplyTotal;
    pr.HaulSources.push_back(v);
    pr.HaulSupplyTotal = pr.HaulDemandTotal;
  } else if (pr.HaulSupplyTotal > pr.HaulDemandTotal) {
    v.volume = pr.HaulSupplyTotal - pr.HaulDemandTotal;
    pr.HaulSinks.push_back(v);
    pr.HaulDemandTotal = pr.HaulSupplyTotal;
  }
  pr.AllocateMatrices();
  for (int i = 0; i < pr.HaulSourceCount(); ++i) {
    for (int j = 0; j < pr.HaulSinkCount(); ++j) {
      const HaulNode &a = pr.HaulSources[i], &b = pr.HaulSinks[j];
      pr.HaulCosts[pr.Cell(i, j)] = (a.kind < 0 || b.kind < 0) ? 9999999.0 : std::hypot(a.X - b.X, a.Y - b.Y);
    }
  }
  return pr;
}

// Cost over the cells whose two ends are real.
double RealCost(const AutoHaulProblem& pr, const std::vector<double>& x) {
  double sum = 0;
  for (int i = 0; i < pr.HaulSourceCount(); ++i)
    for (int j = 0; j < pr.HaulSinkCount(); ++j)
      if (pr.HaulSources[i].kind >= 0 && pr.HaulSinks[j].kind >= 0) sum += x[pr.Cell(i, j)] * pr.HaulCosts[pr.Cell(i, j)];
  return sum;
}

// Exact min-cost flow for the balanced transportation problem: successive
// shortest paths from the sources with supply left to the nearest sink with
// demand left, Dijkstra over the dense residual graph with node potentials.
std::vector<double> OptimalAllocation(const AutoHaulProblem& pr) {
  const int R = pr.HaulSourceCount(), C = pr.HaulSinkCount();
  const auto& c = pr.HaulCosts;
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> x(static_cast<std::size_t>(R) * C, 0.0);
  std::vector<double> supply(R), demand(C), u(R, 0.0), v(C, 0.0);
  for (int i = 0; i < R; ++i) supply[i] = pr.HaulSources[i].volume;
  for (int j = 0; j < C; ++j) demand[j] = pr.HaulSinks[j].volume;
  std::vector<double> du(R), dv(C);
  std::vector<int> prevOfSink(C), prevOfSource(R);  // predecessor column / row in the tree
  std::vector<char> doneU(R), doneV(C);
  for (;;) {
    bool anySupply = false;
    for (int i = 0; i < R; ++i) {
      du[i] = supply[i] > 0 ? 0.0 : inf;
      anySupply |= supply[i] > 0;
      prevOfSource[i] = -1;
    }
    if (!anySupply) break;
    std::fill(dv.begin(), dv.end(), inf);
    std::fill(doneU.begin(), doneU.end(), 0);
    std::fill(doneV.begin(), doneV.end(), 0);
    int target = -1;
    double targetDist = inf;
    for (;;) {
      // The nearest node not yet settled.
      int bi = -1, bj = -1;
      double best = inf;
      for (int i = 0; i < R; ++i)
        if (!doneU[i] && du[i] < best) best = du[i], bi = i, bj = -1;
      for (int j = 0; j < C; ++j)
        if (!doneV[j] && dv[j] < best) best = dv[j], bj = j, bi = -1;
      if (best == inf) break;
      if (bi >= 0) {
        doneU[bi] = 1;
        const double* row = &c[static_cast<std::size_t>(bi) * C];
        for (int j = 0; j < C; ++j) {
          if (doneV[j]) continue;
          const double d = best + std::max(0.0, row[j] + u[bi] - v[j]);
          if (d < dv[j]) dv[j] = d, prevOfSink[j] = bi;
        }
      } else {
        doneV[bj] = 1;
        if (demand[bj] > 0) {
          target = bj;
          targetDist = best;
          break;
        }
        for (int i = 0; i < R; ++i) {
          if (doneU[i] || x[static_cast<std::size_t>(i) * C + bj] <= 0) continue;
          const double d = best + std::max(0.0, -c[static_cast<std::size_t>(i) * C + bj] + v[bj] - u[i]);
          if (d < du[i]) du[i] = d, prevOfSource[i] = bj;
        }
      }
    }
    if (target < 0) break;
    for (int i = 0; i < R; ++i) u[i] += std::min(du[i], targetDist);
    for (int j = 0; j < C; ++j) v[j] += std::min(dv[j], targetDist);
    // Walk back to the source and find what the path can carry.
    double q = demand[target];
    int j = target;
    for (;;) {
      const int i = prevOfSink[j];
      if (prevOfSource[i] < 0) {
        q = std::min(q, supply[i]);
        break;
      }
      const int jPrev = prevOfSource[i];
      q = std::min(q, x[static_cast<std::size_t>(i) * C + jPrev]);
      j = jPrev;
    }
    j = target;
    demand[target] -= q;
    for (;;) {
      const int i = prevOfSink[j];
      x[static_cast<std::size_t>(i) * C + j] += q;
      if (prevOfSource[i] < 0) {
        supply[i] -= q;
        break;
      }
      const int jPrev = prevOfSource[i];
      x[static_cast<std::size_t>(i) * C + jPrev] -= q;
      j = jPrev;
    }
  }
  return x;
}

#if KELVARO_HAVE_LEMON
// The same optimum by LEMON's network simplex on the complete bipartite graph.
std::vector<double> LemonAllocation(const AutoHaulProblem& pr) {
  const int R = pr.HaulSourceCount(), C = pr.HaulSinkCount();
  lemon::SmartDigraph g;
  g.reserveNode(R + C);
  g.reserveArc(R * C);
  std::vector<lemon::SmartDigraph::Node> nodes;
  for (int k = 0; k < R + C; ++k) nodes.push_back(g.addNode());
  lemon::SmartDigraph::ArcMap<double> cost(g);
  lemon::SmartDigraph::NodeMap<long long> supply(g);
  for (int i = 0; i < R; ++i) supply[nodes[i]] = static_cast<long long>(pr.HaulSources[i].volume);
  for (int j = 0; j < C; ++j) supply[nodes[R + j]] = -static_cast<long long>(pr.HaulSinks[j].volume);
  for (int i = 0; i < R; ++i)
    for (int j = 0; j < C; ++j) cost[g.addArc(nodes[i], nodes[R + j])] = pr.HaulCosts[pr.Cell(i, j)];
  lemon::NetworkSimplex<lemon::SmartDigraph, long long, double> ns(g);
  ns.costMap(cost).supplyMap(supply);
  std::vector<double> x(static_cast<std::size_t>(R) * C, 0.0);
  if (ns.run() != decltype(ns)::OPTIMAL) return x;
  for (lemon::SmartDigraph::ArcIt a(g); a != lemon::INVALID; ++a) {
    const int i = g.id(g.source(a)), j = g.id(g.target(a)) - R;
    x[pr.Cell(i, j)] = static_cast<double>(ns.flow(a));
  }
  return x;
}
#endif

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

class SilentMessages : public platform::MessageService {
 public:
  platform::MsgResult Show(std::string_view, std::string_view, platform::MsgButtons buttons, platform::MsgIcon,
                           int) override {
    return buttons == platform::MsgButtons::YesNo ? platform::MsgResult::Yes : platform::MsgResult::Ok;
  }
};

// The exact solver on small cases whose optimum is known by enumeration.
bool ExactSolverAgreesWithEnumeration() {
  struct Case {
    std::vector<double> s, t;
    std::vector<std::vector<double>> c;
    double optimum;
  };
  const Case cases[] = {
      {{2, 3, 5}, {3, 5, 2}, {{7, 1, 4}, {1, 7, 3}, {1, 3, 8}}, 20},
      {{3, 2, 5}, {5, 2, 3}, {{9, 5, 2}, {7, 9, 2}, {1, 1, 5}}, 21},
      {{4, 6, 5}, {7, 3, 5}, {{2, 6, 5}, {4, 3, 8}, {7, 2, 3}}, 44},
  };
  for (const Case& k : cases) {
    AutoHaulProblem pr;
    for (double v : k.s) pr.HaulSources.push_back(HaulNode{brasko::kBlockNode, 0, -1, v, 0, 0});
    for (double v : k.t) pr.HaulSinks.push_back(HaulNode{brasko::kBlockNode, 0, -1, v, 0, 0});
    pr.AllocateMatrices();
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) pr.HaulCosts[pr.Cell(i, j)] = k.c[i][j];
    if (RealCost(pr, OptimalAllocation(pr)) != k.optimum) return false;
  }
  return true;
}

// Modes: 0 normal, 1 high precision, 2 high speed, 3 the start alone.
void BM_Solve(benchmark::State& state) {
  static const bool exactOk = ExactSolverAgreesWithEnumeration();
  if (!exactOk) {
    state.SkipWithError("the exact solver disagrees with the enumerated optima");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  const AutoHaulProblem base = MakeProblem(MakeSite(n, 12345u + n));
  AutoHaulProblem pr;
  double solveSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pr = base;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    brasko::InitHaulVolumes(pr);
    if (mode == 0) brasko::ImproveHaulByPairs(pr);
    if (mode == 1) brasko::ImproveHaulByTriples(pr);
    if (mode == 2) brasko::ImproveHaulByPairsFast(pr);
    solveSeconds += Seconds(start);
  }
  solveSeconds /= static_cast<double>(state.iterations());
  const double found = RealCost(pr, pr.HaulVolumes);
#if KELVARO_HAVE_LEMON
  // The yardstick: the best of three exact solves, graph building included.
  double exactSeconds = 1e300;
  std::vector<double> exact;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    exact = LemonAllocation(base);
    exactSeconds = std::min(exactSeconds, Seconds(start));
  }
  const double optimum = RealCost(base, exact);
  state.counters["exact_ms"] = 1e3 * exactSeconds;
  state.counters["ratio"] = solveSeconds / exactSeconds;
#else
  if (n > 400) {
    state.counters["real_cost"] = found;
    return;
  }
  const double optimum = RealCost(base, OptimalAllocation(base));
#endif
  state.counters["real_cost"] = found;
  state.counters["optimum"] = optimum;
  state.counters["gap_pct"] = 100.0 * (found - optimum) / optimum;
}
BENCHMARK(BM_Solve)
    ->ArgNames({"n", "mode"})
    ->Args({100, 3})
    ->Args({100, 0})
    ->Args({100, 2})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Solve)
    ->ArgNames({"n", "mode"})
    ->Args({400, 3})
    ->Args({400, 0})
    ->Args({400, 2})
    ->Args({400, 1})
    ->Args({1000, 3})
    ->Args({1000, 0})
    ->Args({1000, 2})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One solve of mode 0 or 1 with all work on the calling thread and no
// yardstick: the run to count instructions in, the same from run to run
// (worker threads would share the work as they come and spin between jobs):
//   valgrind --tool=callgrind --toggle-collect='brasko::InitHaulVolumes*'
//     --toggle-collect='brasko::ImproveHaulBy*' bench_AutoHaulBench
//     --benchmark_filter='BM_SolveOnOneThread/n:400/mode:1/'
void BM_SolveOnOneThread(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  const AutoHaulProblem base = MakeProblem(MakeSite(n, 12345u + n));
  const int keptLimit = platform::WorkerLimit().exchange(1);
  for (auto _ : state) {
    state.PauseTiming();
    AutoHaulProblem pr = base;
    state.ResumeTiming();
    brasko::InitHaulVolumes(pr);
    if (mode == 0) brasko::ImproveHaulByPairs(pr);
    if (mode == 1) brasko::ImproveHaulByTriples(pr);
  }
  platform::WorkerLimit().store(keptLimit);
}
BENCHMARK(BM_SolveOnOneThread)
    ->ArgNames({"n", "mode"})
    ->Args({400, 0})
    ->Args({400, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 100 closed obstacle rings of 10 lines, `size` metres across, on the 1 km
// square, and 120 detour points.
void AddObstacles(brasko::Project& p, double size) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(0.0, 1000.0);
  std::uniform_real_distribution<double> radius(size / 4, size / 2);
  auto& pts = p.ObstaclePoints;
  for (int g = 0; g < 100; ++g) {
    const double cx = coord(rng), cy = coord(rng);
    for (int m = 0; m < 10; ++m) {
      const int k = 10 * g + m;
      const double a = 6.283185307179586 * m / 10, r = radius(rng);
      pts.Status[k] = k + 1;
      pts.X[k] = cx + r * std::cos(a);
      pts.Y[k] = cy + r * std::sin(a);
      p.ObstacleLines.Status[k] = k + 1;
      p.ObstacleLines.Start[k] = k;
      p.ObstacleLines.End[k] = 10 * g + (m + 1) % 10;
    }
  }
  for (int k = 0; k < brasko::kDetourPointSlots; ++k) {
    p.DetourPoints.Status[k] = k + 1;
    p.DetourPoints.X[k] = coord(rng);
    p.DetourPoints.Y[k] = coord(rng);
  }
  brasko::CalcDetourDistance(p);
}

// The whole run of one section in mode 0: nodes, distances (with 1000
// obstacle lines and 120 detour points when the second argument is 1),
// class weights, start, improvement and records.
void BM_CalcAutoHaul(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Site site = MakeSite(n, 777u + n);
  auto p = std::make_unique<brasko::Project>();
  p->Calc.AutoHaulOn = 1;
  p->Calc.GradientUnit = 2;
  const int decimals[brasko::kQuantityKinds] = {3, 2, 2, 2, 3, 2, 2};
  for (int k = 0; k < brasko::kQuantityKinds; ++k) p->Calc.Decimals[k] = decimals[k];
  brasko::SetBlockCapacity(*p, 2 * n);
  for (int k = 0; k < n; ++k) {
    brasko::BlockRecord cut, fill;
    cut.Xc = site.sx[k], cut.Yc = site.sy[k];
    cut.Volume[brasko::kSand] = cut.Volume[brasko::kCutTotal] = cut.CutTotal = site.sv[k] / 100;
    fill.Xb = site.tx[k], fill.Yb = site.ty[k];
    fill.Volume[brasko::kFill] = fill.Volume[brasko::kFillTotal] = fill.FillTotal = site.tv[k] / 100;
    p->BlockRemainingTable[2 * k] = cut;
    p->BlockRemainingTable[2 * k + 1] = fill;
  }
  p->BlockCount = 2 * n;
  if (state.range(1) == 1) AddObstacles(*p, 30.0);
  SilentMessages silent;
  platform::MessageService* previous = platform::SetMessages(&silent);
  for (auto _ : state) brasko::CalcAutoHaul(*p, brasko::kAutoHaulNormal);
  platform::SetMessages(previous);
  state.counters["records"] = p->AutoHaulCount;
}
BENCHMARK(BM_CalcAutoHaul)
    ->ArgNames({"n", "obstacles"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcAutoHaul)
    ->ArgNames({"n", "obstacles"})
    ->Args({400, 0})
    ->Args({400, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
