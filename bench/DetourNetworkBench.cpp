// The detour network on a full map: 120 detour points and 1000 obstacle
// lines, as the automatic haul computes it before every run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "brasko/calc/DetourNetwork.h"
#include "brasko/model/Project.h"

namespace {

// 100 obstacles of 10 lines each, closed rings (buildings, ponds) of size
// `size` around random centres on a 2 km square site, and 120 detour points
// at random.
std::unique_ptr<brasko::Project> FullMap(double size) {
  auto p = std::make_unique<brasko::Project>();
  p->Calc.Decimals[brasko::kCoordinate] = 3;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(0.0, 2000.0);
  std::uniform_real_distribution<double> radius(size / 4, size / 2);
  auto& pts = p->ObstaclePoints;
  for (int g = 0; g < 100; ++g) {
    const double cx = coord(rng), cy = coord(rng);
    for (int m = 0; m < 10; ++m) {
      const int k = 10 * g + m;
      const double a = 6.283185307179586 * m / 10, r = radius(rng);
      pts.Status[k] = k + 1;
      pts.X[k] = cx + r * std::cos(a);
      pts.Y[k] = cy + r * std::sin(a);
      p->ObstacleLines.Status[k] = k + 1;
      p->ObstacleLines.Start[k] = k;
      p->ObstacleLines.End[k] = 10 * g + (m + 1) % 10;
    }
  }
  for (int k = 0; k < brasko::kDetourPointSlots; ++k) {
    p->DetourPoints.Status[k] = k + 1;
    p->DetourPoints.X[k] = coord(rng);
    p->DetourPoints.Y[k] = coord(rng);
  }
  return p;
}

void BM_CalcDetourDistance(benchmark::State& state) {
  auto p = FullMap(static_cast<double>(state.range(0)));
  int64_t routes = 0;
  for (auto _ : state) {
    brasko::CalcDetourDistance(*p);
  }
  for (int i = 0; i < brasko::kDetourPointSlots; ++i)
    for (int j = i + 1; j < brasko::kDetourPointSlots; ++j)
      routes += brasko::DetourPairHasRoute(*p, i, j) ? 1 : 0;
  state.counters["pairs_with_route"] = static_cast<double>(routes);
}
// Obstacles 50 m and 300 m across.
BENCHMARK(BM_CalcDetourDistance)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
