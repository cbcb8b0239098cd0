// The allocation steps of the automatic haul: the least-cost start and the
// three improvement modes, on small problems worked by hand, against literal
// step-by-step versions of the method, and against the true optimum found
// by enumeration. The tests of AutoHaulSolverKernelsTest run twice: with the
// plain twins of the lane kernels forced, as a processor without AVX2 runs
// them, and with the widest lanes this processor has (skipped where those
// are the plain twins).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "brasko/calc/AutoHaulData.h"
#include "brasko/calc/AutoHaulLanes.h"
#include "brasko/calc/AutoHaulPrinters.h"
#include "brasko/calc/AutoHaulReference.h"
#include "brasko/calc/AutoHaulSolver.h"
#include "support/PlatformDoubles.h"

using namespace brasko;

namespace {

using Matrix = std::vector<std::vector<double>>;

AutoHaulProblem MakeProblem(const std::vector<double>& supply, const std::vector<double>& demand, const Matrix& cost) {
  AutoHaulProblem pr;
  for (std::size_t i = 0; i < supply.size(); ++i) {
    HaulNode n;
    n.kind = kBlockNode;
    n.index = static_cast<int32_t>(i);
    n.volume = supply[i];
    pr.HaulSources.push_back(n);
    pr.HaulSupplyTotal += supply[i];
  }
  for (std::size_t j = 0; j < demand.size(); ++j) {
    HaulNode n;
    n.kind = kBlockNode;
    n.index = static_cast<int32_t>(j);
    n.volume = demand[j];
    pr.HaulSinks.push_back(n);
    pr.HaulDemandTotal += demand[j];
  }
  pr.AllocateMatrices();
  for (std::size_t i = 0; i < supply.size(); ++i)
    for (std::size_t j = 0; j < demand.size(); ++j) pr.HaulCosts[pr.Cell(int(i), int(j))] = cost[i][j];
  return pr;
}

Matrix Allocation(const AutoHaulProblem& pr) {
  Matrix x(pr.HaulSourceCount(), std::vector<double>(pr.HaulSinkCount()));
  for (int i = 0; i < pr.HaulSourceCount(); ++i)
    for (int j = 0; j < pr.HaulSinkCount(); ++j) x[i][j] = pr.HaulVolumes[pr.Cell(i, j)];
  return x;
}

void ExpectMargins(const AutoHaulProblem& pr) {
  for (int i = 0; i < pr.HaulSourceCount(); ++i) {
    double sum = 0;
    for (int j = 0; j < pr.HaulSinkCount(); ++j) {
      EXPECT_GE(pr.HaulVolumes[pr.Cell(i, j)], 0.0);
      sum += pr.HaulVolumes[pr.Cell(i, j)];
    }
    EXPECT_EQ(sum, pr.HaulSources[i].volume) << "row " << i;
  }
  for (int j = 0; j < pr.HaulSinkCount(); ++j) {
    double sum = 0;
    for (int i = 0; i < pr.HaulSourceCount(); ++i) sum += pr.HaulVolumes[pr.Cell(i, j)];
    EXPECT_EQ(sum, pr.HaulSinks[j].volume) << "column " << j;
  }
}

enum class Mode { Start, Pairs, Fast, Triples };

AutoHaulProblem Solve(AutoHaulProblem pr, Mode mode, const HaulTuning& tuning = {}) {
  pr.Tuning = tuning;
  InitHaulVolumes(pr);
  if (mode == Mode::Pairs) ImproveHaulByPairs(pr);
  if (mode == Mode::Fast) ImproveHaulByPairsFast(pr);
  if (mode == Mode::Triples) ImproveHaulByTriples(pr);
  return pr;
}

// The least cost over every whole-unit allocation with these margins.
double BruteForceOptimum(const std::vector<double>& s, const std::vector<double>& t, const Matrix& c) {
  const int R = int(s.size()), C = int(t.size());
  std::vector<double> rowLeft(s), colLeft(t);
  double best = std::numeric_limits<double>::infinity();
  std::function<void(int, double)> place = [&](int cell, double cost) {
    if (cell == R * C) {
      for (double v : rowLeft)
        if (v != 0) return;
      for (double v : colLeft)
        if (v != 0) return;
      best = std::min(best, cost);
      return;
    }
    const int i = cell / C, j = cell % C;
    const double most = std::min(rowLeft[i], colLeft[j]);
    for (double x = 0; x <= most; x += 1) {
      rowLeft[i] -= x;
      colLeft[j] -= x;
      place(cell + 1, cost + x * c[i][j]);
      rowLeft[i] += x;
      colLeft[j] += x;
    }
  };
  place(0, 0.0);
  return best;
}

// ---- Literal versions of the method, step by step as described --------

void LiteralStart(AutoHaulProblem& pr) {
  const double eps = kHaulEps;
  const int R = pr.HaulSourceCount(), C = pr.HaulSinkCount();
  std::vector<double> s(R), t(C);
  for (int i = 0; i < R; ++i) s[i] = pr.HaulSources[i].volume;
  for (int j = 0; j < C; ++j) t[j] = pr.HaulSinks[j].volume;
  std::fill(pr.HaulVolumes.begin(), pr.HaulVolumes.end(), 0.0);
  double supply = pr.HaulSupplyTotal, demand = pr.HaulDemandTotal;
  while (supply >= eps && demand >= eps) {
    double best = std::numeric_limits<double>::infinity();
    int bi = -1, bj = -1;
    for (int i = 0; i < R; ++i) {
      if (s[i] < eps) continue;
      for (int j = 0; j < C; ++j) {
        if (t[j] < eps) continue;
        if (pr.HaulCosts[pr.Cell(i, j)] < best) {
          best = pr.HaulCosts[pr.Cell(i, j)];
          bi = i;
          bj = j;
        }
      }
    }
    if (bi < 0) break;
    const double q = std::min(s[bi], t[bj]);
    pr.HaulVolumes[pr.Cell(bi, bj)] = q;
    s[bi] -= q;
    t[bj] -= q;
    supply -= q;
    demand -= q;
  }
}

void LiteralPairs(AutoHaulProblem& pr) {
  const double eps = kHaulEps;
  const int R = pr.HaulSourceCount(), C = pr.HaulSinkCount();
  auto X = [&](int i, int j) -> double& { return pr.HaulVolumes[pr.Cell(i, j)]; };
  auto c = [&](int i, int j) { return pr.HaulCosts[pr.Cell(i, j)]; };
  int exchanges;
  do {
    exchanges = 0;
    for (int i = 0; i <= R - 2; ++i)
      for (int j = 0; j <= C - 2; ++j)
        for (int i2 = i + 1; i2 <= R - 1; ++i2) {
          if (X(i, j) + X(i2, j) < eps) continue;
          for (int j2 = j + 1; j2 <= C - 1; ++j2) {
            if (X(i, j) + X(i, j2) < eps || X(i2, j2) + X(i, j2) < eps || X(i2, j2) + X(i2, j) < eps) continue;
            const double A = c(i, j) + c(i2, j2), B = c(i, j2) + c(i2, j);
            if (B > A + eps) {
              const double q = std::min(X(i, j2), X(i2, j));
              if (q >= eps) {
                X(i, j) += q, X(i2, j2) += q, X(i, j2) -= q, X(i2, j) -= q;
                ++exchanges;
              }
            } else if (A > B + eps) {
              const double q = std::min(X(i, j), X(i2, j2));
              if (q >= eps) {
                X(i, j) -= q, X(i2, j2) -= q, X(i, j2) += q, X(i2, j) += q;
                ++exchanges;
              }
            }
          }
        }
  } while (exchanges > 0);
}

// The triple rotations exactly as first described (no check that a rotation
// moves anything, a fixed margin of 1e-11), stopped after `maxSweeps`.
// Returns the number of sweeps run, or -1 when every sweep still exchanged.
int LiteralTriples(AutoHaulProblem& pr, int maxSweeps) {
  const double eps = kHaulEps;
  auto& X = pr.HaulVolumes;
  const auto& cost = pr.HaulCosts;
  for (int sweep = 1; sweep <= maxSweeps; ++sweep) {
    int exchanges = 0;
    std::vector<std::size_t> cell;
    std::vector<int> row, col;
    for (int i = 0; i < pr.HaulSourceCount(); ++i)
      for (int j = 0; j < pr.HaulSinkCount(); ++j)
        if (X[pr.Cell(i, j)] > eps) cell.push_back(pr.Cell(i, j)), row.push_back(i), col.push_back(j);
    const int n = int(cell.size());
    for (int a = 0; a <= n - 3; ++a) {
      if (X[cell[a]] < eps) continue;
      for (int b = a + 1; b <= n - 2; ++b) {
        if (X[cell[b]] < eps) continue;
        for (int c = b + 1; c <= n - 1; ++c) {
          if (X[cell[a]] < eps || X[cell[b]] < eps) break;
          if (X[cell[c]] < eps) continue;
          const int ra = row[a], rb = row[b], rc = row[c], ca = col[a], cb = col[b], cc = col[c];
          if ((ra == rb && rb == rc) || (ca == cb && cb == cc)) continue;
          const double P = cost[cell[a]] + cost[cell[b]] + cost[cell[c]];
          const std::size_t t1[3] = {pr.Cell(ra, cb), pr.Cell(rb, cc), pr.Cell(rc, ca)};
          const std::size_t t2[3] = {pr.Cell(ra, cc), pr.Cell(rb, ca), pr.Cell(rc, cb)};
          const std::size_t* to = nullptr;
          if (cost[t1[0]] + cost[t1[1]] + cost[t1[2]] + eps < P) {
            to = t1;
          } else if (cost[t2[0]] + cost[t2[1]] + cost[t2[2]] + eps < P) {
            to = t2;
          }
          if (!to) continue;
          const double q = std::min({X[cell[a]], X[cell[b]], X[cell[c]]});
          X[cell[a]] -= q, X[cell[b]] -= q, X[cell[c]] -= q;
          X[to[0]] += q, X[to[1]] += q, X[to[2]] += q;
          ++exchanges;
        }
        if (X[cell[a]] < eps) break;
      }
    }
    if (exchanges == 0) return sweep;
  }
  return -1;
}

using haul_lanes::UnitFor;
using haul_lanes::VectorUnit;

const char* UnitName(VectorUnit unit) {
  return unit == VectorUnit::Avx512 ? "AVX-512" : unit == VectorUnit::Avx2 ? "AVX2" : "plain";
}

// The caps under which each unit this processor has runs once: the plain
// twins, then AVX2 and AVX-512 where it has them. Named in the test's
// result.
std::vector<HaulLanes> EachUnit() {
  std::vector<HaulLanes> caps{HaulLanes::None};
  std::string names = "plain";
  for (const HaulLanes cap : {HaulLanes::AtMostAvx2, HaulLanes::Widest}) {
    if (UnitFor(cap) != UnitFor(caps.back())) caps.push_back(cap), names += std::string(", ") + UnitName(UnitFor(cap));
  }
  testing::Test::RecordProperty("units", names);
  return caps;
}

// The lanes of the kernels each test of AutoHaulSolverKernelsTest runs
// with: Plain forces the plain twins, Widest lets the widest the processor
// has run (named in the test's result) and skips where that is the plain
// twins, which Plain runs already.
class AutoHaulSolverKernelsTest : public testing::TestWithParam<HaulLanes> {
 protected:
  void SetUp() override {
    const VectorUnit unit = UnitFor(GetParam());
    if (GetParam() != HaulLanes::None && unit == VectorUnit::Plain) {
      GTEST_SKIP() << "this processor has no AVX2: its widest unit is the plain twins, which the Plain case runs";
    }
    RecordProperty("unit", UnitName(unit));
  }
  HaulTuning Tuning() const {
    HaulTuning tuning;
    tuning.lanes = GetParam();
    return tuning;
  }
};

INSTANTIATE_TEST_SUITE_P(Lanes, AutoHaulSolverKernelsTest, testing::Values(HaulLanes::None, HaulLanes::Widest),
                         [](const testing::TestParamInfo<HaulLanes>& info) {
                           return info.param == HaulLanes::None ? "Plain" : "Widest";
                         });

}  // namespace

// The cases worked by hand.
TEST_P(AutoHaulSolverKernelsTest, StartTakesTheCheapestOpenCellFirstInRowMajorOrderAmongEquals) {
  struct Case {
    const char* what;
    std::vector<double> s, t;
    Matrix cost;
    Matrix start;
  };
  const Case cases[] = {
      {"one source and one sink", {7}, {7}, {{3}}, {{7}}},
      {"the two cheap cells", {5, 5}, {5, 5}, {{1, 10}, {10, 1}}, {{5, 0}, {0, 5}}},
      // (0,0) first of the two cheapest, then (1,1), then what is left.
      {"ties go row-major", {6, 4}, {4, 6}, {{1, 2}, {2, 1}}, {{4, 2}, {0, 4}}},
      // Row 0 and column 0 are used up together by the first cell.
      {"row and column closed at once", {3, 5}, {3, 5}, {{1, 2}, {4, 9}}, {{3, 0}, {0, 5}}},
      // The virtual column at 9999999 gets volume only when nothing cheaper is open.
      {"expensive cells last", {4, 4}, {5, 3}, {{2, 9999999.0}, {3, 9999999.0}}, {{4, 0}, {1, 3}}},
      // Weights can push a cost past any bound; the volume is still placed.
      {"beyond every bound", {3, 2}, {5}, {{2e10}, {3e10}}, {{3}, {2}}},
      // -0 and 0 are equally cheap: the first in row-major order wins.
      {"minus zero ties with zero", {1}, {1, 1}, {{0.0, -0.0}}, {{1, 0}}},
      {"3x3 of the notes", {2, 3, 5}, {3, 5, 2}, {{7, 1, 4}, {1, 7, 3}, {1, 3, 8}}, {{0, 2, 0}, {3, 0, 0}, {0, 3, 2}}},
  };
  for (const auto& c : cases) {
    const AutoHaulProblem pr = Solve(MakeProblem(c.s, c.t, c.cost), Mode::Start, Tuning());
    EXPECT_EQ(Allocation(pr), c.start) << c.what;
  }
}

TEST_P(AutoHaulSolverKernelsTest, ImprovementLeavesAnAlreadyGoodStartAlone) {
  // Equal diagonals, the two cheap cells, the single cell: no exchange.
  const Matrix equal = {{1, 2}, {2, 1}};
  for (Mode mode : {Mode::Pairs, Mode::Fast, Mode::Triples}) {
    EXPECT_EQ(Allocation(Solve(MakeProblem({6, 4}, {4, 6}, equal), mode, Tuning())), (Matrix{{4, 2}, {0, 4}}));
    EXPECT_EQ(Allocation(Solve(MakeProblem({5, 5}, {5, 5}, {{1, 10}, {10, 1}}), mode, Tuning())),
              (Matrix{{5, 0}, {0, 5}}));
    EXPECT_EQ(Allocation(Solve(MakeProblem({5, 5}, {5, 5}, {{3, 3}, {3, 3}}), mode, Tuning())),
              (Matrix{{5, 0}, {0, 5}}));
    EXPECT_EQ(Allocation(Solve(MakeProblem({7}, {7}, {{3}}), mode, Tuning())), (Matrix{{7}}));
  }
}

// s = (2, 3, 5), t = (3, 5, 2): the start costs 30; the pair exchanges stop
// at 26 although 20 is possible, the triple rotations reach 20.
TEST_P(AutoHaulSolverKernelsTest, ThreeByThreeGoldenResultsOfEachMode) {
  const std::vector<double> s = {2, 3, 5}, t = {3, 5, 2};
  const Matrix cost = {{7, 1, 4}, {1, 7, 3}, {1, 3, 8}};
  const double optimum = BruteForceOptimum(s, t, cost);
  EXPECT_EQ(optimum, 20.0);

  const AutoHaulProblem start = Solve(MakeProblem(s, t, cost), Mode::Start, Tuning());
  EXPECT_EQ(HaulTotalCost(start), 30.0);

  const AutoHaulProblem pairs = Solve(MakeProblem(s, t, cost), Mode::Pairs, Tuning());
  EXPECT_EQ(Allocation(pairs), (Matrix{{0, 0, 2}, {3, 0, 0}, {0, 5, 0}}));
  EXPECT_EQ(HaulTotalCost(pairs), 26.0);

  const AutoHaulProblem fast = Solve(MakeProblem(s, t, cost), Mode::Fast, Tuning());
  EXPECT_EQ(Allocation(fast), (Matrix{{0, 0, 2}, {3, 0, 0}, {0, 5, 0}}));

  const AutoHaulProblem triples = Solve(MakeProblem(s, t, cost), Mode::Triples, Tuning());
  EXPECT_EQ(HaulTotalCost(triples), optimum);
  EXPECT_EQ(Allocation(triples), (Matrix{{0, 2, 0}, {1, 0, 2}, {2, 3, 0}}));
  for (const auto* pr : {&pairs, &fast, &triples}) ExpectMargins(*pr);
}

// The other way round: the triples find nothing to rotate, the pairs reach
// the optimum 21.
TEST_P(AutoHaulSolverKernelsTest, PairsCanBeatTriples) {
  const std::vector<double> s = {3, 2, 5}, t = {5, 2, 3};
  const Matrix cost = {{9, 5, 2}, {7, 9, 2}, {1, 1, 5}};
  const AutoHaulProblem start = Solve(MakeProblem(s, t, cost), Mode::Start, Tuning());
  EXPECT_EQ(Allocation(start), (Matrix{{0, 0, 3}, {0, 2, 0}, {5, 0, 0}}));
  EXPECT_EQ(HaulTotalCost(start), 29.0);
  EXPECT_EQ(Allocation(Solve(MakeProblem(s, t, cost), Mode::Triples, Tuning())), Allocation(start));
  const double optimum = BruteForceOptimum(s, t, cost);
  EXPECT_EQ(optimum, 21.0);
  EXPECT_EQ(HaulTotalCost(Solve(MakeProblem(s, t, cost), Mode::Pairs, Tuning())), optimum);
  EXPECT_EQ(HaulTotalCost(Solve(MakeProblem(s, t, cost), Mode::Fast, Tuning())), optimum);
}

// A balanced 3x3, traced by hand: the start costs 56. Both pair modes trade
// (0,0) and (1,2) for (0,2) and (1,0) and then find no further move (53).
// The triples make the same first move and then rotate (0,2), (1,0), (2,1)
// onto (0,0), (1,1), (2,2), reaching the optimum of the enumeration, 44.
TEST_P(AutoHaulSolverKernelsTest, BalancedThreeByThreeAgainstTheEnumeratedOptimum) {
  const std::vector<double> s = {4, 6, 5}, t = {7, 3, 5};
  const Matrix cost = {{2, 6, 5}, {4, 3, 8}, {7, 2, 3}};
  const double optimum = BruteForceOptimum(s, t, cost);
  EXPECT_EQ(optimum, 44.0);
  EXPECT_EQ(HaulTotalCost(Solve(MakeProblem(s, t, cost), Mode::Start, Tuning())), 56.0);
  for (Mode mode : {Mode::Pairs, Mode::Fast}) {
    const AutoHaulProblem pr = Solve(MakeProblem(s, t, cost), mode, Tuning());
    ExpectMargins(pr);
    EXPECT_EQ(Allocation(pr), (Matrix{{1, 0, 3}, {6, 0, 0}, {0, 3, 2}}));
    EXPECT_EQ(HaulTotalCost(pr), 53.0);
  }
  const AutoHaulProblem triples = Solve(MakeProblem(s, t, cost), Mode::Triples, Tuning());
  EXPECT_EQ(Allocation(triples), (Matrix{{4, 0, 0}, {3, 3, 0}, {0, 0, 5}}));
  EXPECT_EQ(HaulTotalCost(triples), optimum);
}

// The start and the rectangle sweep go by shortcuts (one sorted pass; only
// the columns where a rectangle can exchange); they must choose exactly as
// the step-by-step method does, ties and degenerate starts included.
TEST_P(AutoHaulSolverKernelsTest, StartAndPairSweepsMatchTheStepByStepMethod) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 400; ++round) {
    const int R = 2 + int(rng() % 11), C = 2 + int(rng() % 11);
    std::vector<double> s(R), t(C);
    for (auto& v : s) v = double(1 + rng() % 9);
    for (auto& v : t) v = double(1 + rng() % 9);
    double ss = 0, tt = 0;
    for (double v : s) ss += v;
    for (double v : t) tt += v;
    // A virtual last row or column balances, as in a real section.
    Matrix cost(R, std::vector<double>(C));
    for (auto& r : cost)
      for (auto& v : r) v = double(1 + rng() % (round % 2 ? 4 : 20));  // few values: many ties
    if (ss < tt) {
      s.push_back(tt - ss);
      cost.push_back(std::vector<double>(C, 9999999.0));
    } else if (tt < ss) {
      t.push_back(ss - tt);
      for (auto& r : cost) r.push_back(9999999.0);
    }
    const AutoHaulProblem base = MakeProblem(s, t, cost);

    AutoHaulProblem literal = base;
    LiteralStart(literal);
    AutoHaulProblem fast = base;
    fast.Tuning = Tuning();
    InitHaulVolumes(fast);
    ASSERT_EQ(Allocation(fast), Allocation(literal)) << "start, round " << round;

    LiteralPairs(literal);
    ImproveHaulByPairs(fast);
    ASSERT_EQ(Allocation(fast), Allocation(literal)) << "pairs, round " << round;
    ExpectMargins(fast);

    for (Mode mode : {Mode::Fast, Mode::Triples}) {
      const AutoHaulProblem pr = Solve(base, mode, Tuning());
      ExpectMargins(pr);
      EXPECT_LE(HaulTotalCost(pr), HaulTotalCost(Solve(base, Mode::Start, Tuning())));
    }
  }
}

// Rounding of three-term sums near the no-route cost: (15.35 + 337.451) +
// 9999999 and (15.35 + 9999999) + 337.451 differ by one unit in the last
// place. For the L-shaped triple (0,0), (1,0), (1,1) one rotation gives the
// three cells back to themselves; taken as a gain it never stops.
TEST_P(AutoHaulSolverKernelsTest, TriplesStopWhereTheFirstDescribedRotationsCycle) {
  const double V = 9999999.0;
  const std::vector<double> s = {5, 5}, t = {7, 3};
  const Matrix cost = {{15.35, V}, {337.451, V}};
  ASSERT_LT((15.35 + V) + 337.451 + 1e-11, (15.35 + 337.451) + V);

  AutoHaulProblem literal = MakeProblem(s, t, cost);
  InitHaulVolumes(literal);
  ASSERT_EQ(Allocation(literal), (Matrix{{5, 0}, {2, 3}}));
  EXPECT_EQ(LiteralTriples(literal, 200), -1) << "the described rotations should cycle here";

  const AutoHaulProblem pr = Solve(MakeProblem(s, t, cost), Mode::Triples, Tuning());
  EXPECT_EQ(Allocation(pr), (Matrix{{5, 0}, {2, 3}}));
  EXPECT_EQ(HaulTotalCost(pr), BruteForceOptimum(s, t, cost));
}

TEST(AutoHaulSolverTest, SweepsShowTheirCounter) {
  platform_test::PlatformDoubles doubles;
  Solve(MakeProblem({2, 3, 5}, {3, 5, 2}, {{7, 1, 4}, {1, 7, 3}, {1, 3, 8}}), Mode::Pairs);
  const auto lines = doubles.progress.Line1History();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "運搬土量の初期設定をしています");
  EXPECT_EQ(lines[1], "自動運土の計算中です [loop:  1回]");
  EXPECT_EQ(lines[2], "自動運土の計算中です [loop:  2回]");

  doubles.progress = platform_test::RecordingProgress();
  Solve(MakeProblem({2, 3, 5}, {3, 5, 2}, {{7, 1, 4}, {1, 7, 3}, {1, 3, 8}}), Mode::Fast);
  EXPECT_EQ(doubles.progress.Line1History().back(), "自動運土の計算中です　[loop:  2回]");
}

// ---- The sweeps against their straightforward forms --------------------

namespace {

// NearNoRoute: every cost a few 1e-5 below the no-route cost, so that gains
// lie about the margin of the comparisons and the sums carry rounding far
// above eps. SomeNoRoute: distances with every fifth cell without a route.
// SomeInfinite: distances with every tenth cell of infinite cost.
// TinyGains: a few whole values plus multiples of 1e-7, beside cells
// without a route: gains far below the rounding of sums at the no-route
// cost, but far above eps.
// RoundingEdges: about 2e4 plus multiples of 1e-12, so that gains lie
// within a few eps and the last place of the sums (7e-12) decides tests.
// Extremes: distances beside cells of 1e300, 1e308, the largest double,
// +-infinity and a value that is not a number.
enum class CostKind {
  Distances,
  FewValues,
  AllEqual,
  NearNoRoute,
  SomeNoRoute,
  SomeInfinite,
  TinyGains,
  RoundingEdges,
  Extremes
};

// Node volumes: whole units (as in a real section), or awkward ones that
// leave cells below, at and just above the eps threshold.
enum class VolumeKind { Whole, NearEps, SlightlyOff };

struct RandomCase {
  int R, C;
  CostKind costs;
  bool zeroVolumes;  // some nodes with nothing to give or take
  bool balance;      // a virtual node at 9999999 takes up the difference
  VolumeKind volumes = VolumeKind::Whole;
};

double RandomVolume(VolumeKind kind, std::mt19937& rng) {
  switch (kind) {
    case VolumeKind::Whole: break;
    // 0.5 to 4 eps: differences of two such volumes fall on either side of eps.
    case VolumeKind::NearEps: return kHaulEps * double(1 + rng() % 8) / 2.0;
    // Whole units give or take a few 1e-12: what an exchange leaves behind is
    // often a sliver below eps, which counts as empty.
    case VolumeKind::SlightlyOff: return double(1 + rng() % 9) + 1e-12 * (double(rng() % 7) - 3.0);
  }
  return double(1 + rng() % 400);
}

AutoHaulProblem MakeRandomProblem(const RandomCase& k, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<double> s(k.R), t(k.C);
  for (auto& v : s) v = (k.zeroVolumes && rng() % 4 == 0) ? 0.0 : RandomVolume(k.volumes, rng);
  for (auto& v : t) v = (k.zeroVolumes && rng() % 4 == 0) ? 0.0 : RandomVolume(k.volumes, rng);
  std::uniform_real_distribution<double> coord(0.0, 1000.0);
  std::vector<double> sx(k.R), sy(k.R), tx(k.C), ty(k.C);
  for (int i = 0; i < k.R; ++i) sx[i] = coord(rng), sy[i] = coord(rng);
  for (int j = 0; j < k.C; ++j) tx[j] = coord(rng), ty[j] = coord(rng);
  Matrix cost(k.R, std::vector<double>(k.C));
  for (int i = 0; i < k.R; ++i) {
    for (int j = 0; j < k.C; ++j) {
      switch (k.costs) {
        case CostKind::Distances: cost[i][j] = std::hypot(sx[i] - tx[j], sy[i] - ty[j]); break;
        case CostKind::FewValues: cost[i][j] = double(1 + rng() % 5); break;
        case CostKind::AllEqual: cost[i][j] = 7.0; break;
        case CostKind::NearNoRoute: cost[i][j] = 9999999.0 - double(rng() % 8) * 1e-5; break;
        case CostKind::SomeNoRoute:
          cost[i][j] = rng() % 5 == 0 ? 9999999.0 : std::hypot(sx[i] - tx[j], sy[i] - ty[j]);
          break;
        case CostKind::TinyGains:
          cost[i][j] = rng() % 7 == 0 ? 9999999.0 : double(1 + rng() % 3) + double(rng() % 4) * 1e-7;
          break;
        case CostKind::SomeInfinite:
          cost[i][j] =
              rng() % 10 == 0 ? std::numeric_limits<double>::infinity() : std::hypot(sx[i] - tx[j], sy[i] - ty[j]);
          break;
        case CostKind::RoundingEdges: cost[i][j] = 2e4 + double(rng() % 24) * 1e-12; break;
        case CostKind::Extremes: {
          constexpr double kExtreme[] = {1e300,
                                         -1e300,
                                         1e308,
                                         std::numeric_limits<double>::max(),
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN()};
          const unsigned pick = rng() % 40;
          cost[i][j] = pick < std::size(kExtreme) ? kExtreme[pick] : std::hypot(sx[i] - tx[j], sy[i] - ty[j]);
          break;
        }
      }
    }
  }
  double ss = 0, tt = 0;
  for (double v : s) ss += v;
  for (double v : t) tt += v;
  if (k.balance && ss < tt) {
    s.push_back(tt - ss);
    cost.push_back(std::vector<double>(k.C, 9999999.0));
  } else if (k.balance && tt < ss) {
    t.push_back(ss - tt);
    for (auto& r : cost) r.push_back(9999999.0);
  }
  return MakeProblem(s, t, cost);
}

std::vector<RandomCase> RandomCases(int largest) {
  std::vector<RandomCase> cases;
  for (const int n : {1, 2, 3, 5, 9, 17, 30, largest}) {
    if (n > largest) continue;
    for (const CostKind costs : {CostKind::Distances, CostKind::FewValues, CostKind::NearNoRoute, CostKind::SomeNoRoute,
                                 CostKind::TinyGains}) {
      cases.push_back({n, n, costs, false, true});
      cases.push_back({n, n + 3, costs, true, true});
      cases.push_back({n + 2, n, costs, n % 2 == 1, false});  // totals differ, nothing balances
    }
  }
  for (const int n : {1, 7, largest}) {
    cases.push_back({1, n, CostKind::Distances, false, true});  // one source
    cases.push_back({n, 1, CostKind::Distances, false, true});  // one sink
    cases.push_back({n, n, CostKind::AllEqual, true, true});
  }
  return cases;
}

// Whether `fast` allocates what `reference` does from the start of each
// case, the start and `fast` going as `tuning` says.
void ExpectSameAllocations(const std::vector<RandomCase>& cases, const std::function<void(AutoHaulProblem&)>& fast,
                           const std::function<void(AutoHaulProblem&)>& reference, int seeds,
                           const HaulTuning& tuning) {
  for (const RandomCase& k : cases) {
    for (int seed = 1; seed <= seeds; ++seed) {
      AutoHaulProblem expected = MakeRandomProblem(k, 1000u * k.R + 10u * k.C + unsigned(seed));
      expected.Tuning = tuning;
      InitHaulVolumes(expected);
      AutoHaulProblem got = expected;
      reference(expected);
      fast(got);
      ASSERT_EQ(got.HaulVolumes, expected.HaulVolumes)
          << k.R << " x " << k.C << ", costs " << int(k.costs) << ", volumes " << int(k.volumes) << ", zero volumes "
          << k.zeroVolumes << ", balanced " << k.balance << ", seed " << seed;
    }
  }
}

void ExpectSameAllocations(const std::function<void(AutoHaulProblem&)>& fast,
                           const std::function<void(AutoHaulProblem&)>& reference, int largest, int seeds,
                           const HaulTuning& tuning) {
  ExpectSameAllocations(RandomCases(largest), fast, reference, seeds, tuning);
}

// What the rectangle sweeps (going as `tuning` says) and the reference sweeps
// allocate from the start of case `k` drawn with `seed`.
struct RectangleAllocations {
  std::vector<double> got, expected;
};
RectangleAllocations RectangleSweepsOn(const RandomCase& k, unsigned seed, const HaulTuning& tuning) {
  AutoHaulProblem expected = MakeRandomProblem(k, seed);
  expected.Tuning = tuning;
  InitHaulVolumes(expected);
  AutoHaulProblem got = expected;
  haul_reference::ReferencePairs(expected);
  ImproveHaulByPairs(got);
  return {got.HaulVolumes, expected.HaulVolumes};
}

// The tuning `base` with `change` applied.
template <class Change>
HaulTuning With(HaulTuning base, Change change) {
  change(base);
  return base;
}

// The tuning with the lanes `lanes` and nothing else changed.
HaulTuning Lanes(HaulLanes lanes) {
  HaulTuning tuning;
  tuning.lanes = lanes;
  return tuning;
}

}  // namespace

TEST_P(AutoHaulSolverKernelsTest, TripleSweepsMatchTheStraightforwardSweeps) {
  ExpectSameAllocations([](AutoHaulProblem& pr) { ImproveHaulByTriples(pr); }, haul_reference::ReferenceTriples, 45, 3,
                        Tuning());
}

TEST_P(AutoHaulSolverKernelsTest, TripleSweepsMatchWhenColumnsAreReadWithoutATransposedCopy) {
  ExpectSameAllocations([](AutoHaulProblem& pr) { ImproveHaulByTriples(pr); }, haul_reference::ReferenceTriples, 30, 1,
                        With(Tuning(), [](HaulTuning& t) { t.costTableBudget = 0; }));
}

// A sweep goes as it comes, learning each pair's gaining triples for the
// next, or by lists: first made from what the last sweep learnt, then
// updated with the new cells. Lower ratios switch to lists after more
// changed cells, so every way and every change between them is taken. Both
// ways allocate the same, so the sweeps are counted: a way never taken
// would pass unseen.
TEST_P(AutoHaulSolverKernelsTest, TripleSweepsMatchWhicheverWayTheSweepsGo) {
  for (const std::size_t ratio : {1, 2, 4, 8}) {
    SCOPED_TRACE(ratio);
    HaulSweepCounts taken;
    ExpectSameAllocations(
        [&](AutoHaulProblem& pr) {
          ImproveHaulByTriples(pr);
          taken.triplesAsTheyCome += pr.SweepCounts.triplesAsTheyCome;
          taken.triplesByLists += pr.SweepCounts.triplesByLists;
        },
        haul_reference::ReferenceTriples, 45, 2, With(Tuning(), [&](HaulTuning& t) { t.fewChangesRatio = ratio; }));
    EXPECT_GT(taken.triplesAsTheyCome, 0);
    EXPECT_GT(taken.triplesByLists, 0);
  }
}

// Infinite costs switch off the block minima of the triple sweeps (their
// tolerance has no scale then); the sweeps must still follow the method.
TEST_P(AutoHaulSolverKernelsTest, TripleSweepsMatchWhenSomeCostsAreInfinite) {
  std::vector<RandomCase> cases;
  for (const int n : {3, 9, 30, 60}) cases.push_back({n, n + 2, CostKind::SomeInfinite, n % 2 == 1, true});
  ExpectSameAllocations(
      cases, [](AutoHaulProblem& pr) { ImproveHaulByTriples(pr); }, haul_reference::ReferenceTriples, 3, Tuning());
}

TEST_P(AutoHaulSolverKernelsTest, FastPairSweepsMatchTheStraightforwardSweeps) {
  ExpectSameAllocations([](AutoHaulProblem& pr) { ImproveHaulByPairsFast(pr); }, haul_reference::ReferencePairsFast, 60,
                        3, Tuning());
}

TEST_P(AutoHaulSolverKernelsTest, RectangleSweepsMatchTheStraightforwardSweeps) {
  ExpectSameAllocations([](AutoHaulProblem& pr) { ImproveHaulByPairs(pr); }, haul_reference::ReferencePairs, 60, 3,
                        Tuning());
  ExpectSameAllocations([](AutoHaulProblem& pr) { ImproveHaulByPairs(pr); }, LiteralPairs, 17, 2, Tuning());
}

// The rectangle sweeps visit only rectangles whose dearer diagonal holds at
// least eps in both cells, and later sweeps of both pair modes only pairs
// with a cell filled since: volumes at the threshold, slivers left below
// it, cells that empty and fill again, ties and single rows or columns must
// not change a single cell.
TEST_P(AutoHaulSolverKernelsTest, RectangleSweepsMatchOnAwkwardVolumes) {
  struct Shape {
    int R, C;
  };
  const Shape shapes[] = {{1, 9}, {9, 1}, {2, 2}, {2, 7}, {7, 2}, {5, 5}, {12, 9}, {24, 24}, {40, 31}};
  int round = 0;
  for (const VolumeKind volumes : {VolumeKind::NearEps, VolumeKind::SlightlyOff, VolumeKind::Whole}) {
    for (const CostKind costs : {CostKind::Distances, CostKind::FewValues}) {
      for (const Shape& shape : shapes) {
        for (const bool zeroVolumes : {false, true}) {
          const RandomCase k{shape.R, shape.C, costs, zeroVolumes, round % 2 == 0, volumes};
          AutoHaulProblem expected = MakeRandomProblem(k, 777u + unsigned(round++));
          expected.Tuning = Tuning();
          InitHaulVolumes(expected);
          AutoHaulProblem got = expected, literal = expected, fastExpected = expected, fastGot = expected;
          haul_reference::ReferencePairs(expected);
          LiteralPairs(literal);
          ImproveHaulByPairs(got);
          haul_reference::ReferencePairsFast(fastExpected);
          ImproveHaulByPairsFast(fastGot);
          ASSERT_EQ(expected.HaulVolumes, literal.HaulVolumes) << "round " << round;
          ASSERT_EQ(got.HaulVolumes, expected.HaulVolumes)
              << shape.R << " x " << shape.C << ", costs " << int(costs) << ", volumes " << int(volumes)
              << ", zero volumes " << zeroVolumes << ", round " << round;
          ASSERT_EQ(fastGot.HaulVolumes, fastExpected.HaulVolumes) << "pairs, round " << round;
        }
      }
    }
  }
}

// Without the copy of the costs by column the sweeps look a column up a
// block of rows at a time; the rectangles they visit are the same.
TEST_P(AutoHaulSolverKernelsTest, RectangleSweepsMatchWhenColumnsAreLookedUpInBlocks) {
  const HaulTuning none = With(Tuning(), [](HaulTuning& t) { t.columnCopyBudget = 0; });
  ExpectSameAllocations([](AutoHaulProblem& pr) { ImproveHaulByPairs(pr); }, haul_reference::ReferencePairs, 60, 2,
                        none);
  const RandomCase k{150, 150, CostKind::Distances, false, true};
  const RectangleAllocations a = RectangleSweepsOn(k, 4242u + 150u, none);
  EXPECT_EQ(a.got, a.expected);
}

// The cells below are tested one, four or eight at a time (as the processor
// allows); the first cell found must be the same, whatever lane it is in
// and however the list ends.
TEST(AutoHaulSolverTest, RectangleSweepsMatchWhateverTheLanes) {
  for (const HaulLanes lanes : EachUnit()) {
    SCOPED_TRACE(UnitName(UnitFor(lanes)));
    ExpectSameAllocations([](AutoHaulProblem& pr) { ImproveHaulByPairs(pr); }, haul_reference::ReferencePairs, 30, 2,
                          Lanes(lanes));
    std::vector<RandomCase> cases;
    for (const int n : {13, 40}) {
      cases.push_back({n, n + 1, CostKind::SomeInfinite, true, true});
      cases.push_back({n, n, CostKind::NearNoRoute, false, true});
      cases.push_back({n + 5, n, CostKind::Distances, false, true, VolumeKind::SlightlyOff});
    }
    ExpectSameAllocations(
        cases, [](AutoHaulProblem& pr) { ImproveHaulByPairs(pr); }, haul_reference::ReferencePairs, 3, Lanes(lanes));
  }
}

// A stream looks at a stretch of the cells below and waits in the heap for
// the walk to get there before it looks on; a cell found just past a
// stretch, a stream that empties while waiting and one that waits many
// times must find what a stream looking all the way finds.
TEST_P(AutoHaulSolverKernelsTest, RectangleSweepsMatchHoweverFarTheStreamsLook) {
  for (const int cells : {1, 3, 8, 37, 100000}) {
    SCOPED_TRACE(cells);
    const HaulTuning far = With(Tuning(), [&](HaulTuning& t) { t.lookAhead = cells; });
    ExpectSameAllocations([](AutoHaulProblem& pr) { ImproveHaulByPairs(pr); }, haul_reference::ReferencePairs, 30, 1,
                          far);
    const RandomCase k{120, 110, CostKind::Distances, false, true};
    const RectangleAllocations a = RectangleSweepsOn(k, 5150u + unsigned(cells), far);
    ASSERT_EQ(a.got, a.expected);
  }
}

// The tests of the rectangle sweeps form their sums as the method does, one,
// four or eight cells at a time. Where the last place of the sums decides a
// test, and where costs are huge, infinite or not a number, they must find
// the same rectangles, with and without the copy of the costs by column.
TEST(AutoHaulSolverTest, RectangleSweepsMatchWhereRoundingDecidesTheTests) {
  std::vector<RandomCase> cases;
  for (const CostKind costs : {CostKind::RoundingEdges, CostKind::Extremes}) {
    for (const int n : {6, 17, 45}) {
      cases.push_back({n, n, costs, false, true});
      cases.push_back({n + 4, n, costs, true, true, VolumeKind::SlightlyOff});
    }
  }
  for (const HaulLanes lanes : EachUnit()) {
    for (const std::size_t copy : {std::size_t(256) << 20, std::size_t(0)}) {
      SCOPED_TRACE(UnitName(UnitFor(lanes)));
      SCOPED_TRACE(copy);
      ExpectSameAllocations(
          cases, [](AutoHaulProblem& pr) { ImproveHaulByPairs(pr); }, haul_reference::ReferencePairs, 3,
          With(Lanes(lanes), [&](HaulTuning& t) { t.columnCopyBudget = copy; }));
    }
  }
}

// A later row takes the lists of cells below an earlier row made on while
// few cells have been occupied below since, and passes over the rows it
// has left behind; cells emptied since stay listed. Lists made for every
// row, carried a little, or carried through whole sweeps (with and without
// the copy of the costs by column) must find the same rectangles.
TEST_P(AutoHaulSolverKernelsTest, RectangleSweepsMatchHoweverLongTheListsAreCarried) {
  struct Setting {
    int cells;
    std::size_t columnCopy;
  };
  const std::size_t copy = std::size_t(256) << 20;
  for (const Setting setting : {Setting{0, copy}, Setting{1, copy}, Setting{5, copy}, Setting{16, copy},
                                Setting{100000, copy}, Setting{100000, 0}}) {
    SCOPED_TRACE(setting.cells);
    SCOPED_TRACE(setting.columnCopy);
    const HaulTuning carried = With(Tuning(), [&](HaulTuning& t) {
      t.carriedCells = setting.cells;
      t.columnCopyBudget = setting.columnCopy;
    });
    ExpectSameAllocations([](AutoHaulProblem& pr) { ImproveHaulByPairs(pr); }, haul_reference::ReferencePairs, 30, 1,
                          carried);
    for (const int n : {120, 240}) {
      const RandomCase k{n, n - 10, CostKind::Distances, false, true};
      const RectangleAllocations a = RectangleSweepsOn(k, 6161u + unsigned(setting.cells + n), carried);
      ASSERT_EQ(a.got, a.expected) << n;
    }
  }
}

// A geometric case of the size the program meets, where the first sweep
// makes thousands of exchanges, cells empty and fill again many times in a
// row and the sweeps after it look only at what changed.
TEST_P(AutoHaulSolverKernelsTest, PairSweepsMatchOnASiteOfThreeHundredBlocks) {
  const RandomCase k{300, 300, CostKind::Distances, false, true};
  AutoHaulProblem start = MakeRandomProblem(k, 2026u);
  start.Tuning = Tuning();
  InitHaulVolumes(start);
  AutoHaulProblem expected = start, got = start;
  haul_reference::ReferencePairs(expected);
  ImproveHaulByPairs(got);
  EXPECT_EQ(got.HaulVolumes, expected.HaulVolumes);
  EXPECT_LT(HaulTotalCost(got), HaulTotalCost(start));

  // Mode 2 runs dozens of sweeps here, most with a few exchanges.
  AutoHaulProblem fastExpected = start, fastGot = start;
  haul_reference::ReferencePairsFast(fastExpected);
  ImproveHaulByPairsFast(fastGot);
  EXPECT_EQ(fastGot.HaulVolumes, fastExpected.HaulVolumes);
}

// The start orders each row's cells a batch at a time; rows that pass over
// many closed columns and costs with many ties must take the same cells as
// the step-by-step choice.
TEST(AutoHaulSolverTest, StartMatchesTheStepByStepChoiceOnLargerRows) {
  for (const HaulLanes lanes : EachUnit()) {
    SCOPED_TRACE(UnitName(UnitFor(lanes)));
    int round = 0;
    for (const CostKind costs : {CostKind::Distances, CostKind::FewValues, CostKind::AllEqual}) {
      for (const int n : {20, 45, 90}) {
        for (const bool zeroVolumes : {false, true}) {
          const RandomCase k{n / 3, n, costs, zeroVolumes, true};
          const AutoHaulProblem base = MakeRandomProblem(k, 99u + unsigned(round++));
          AutoHaulProblem literal = base, got = base;
          LiteralStart(literal);
          got.Tuning = Lanes(lanes);
          InitHaulVolumes(got);
          ASSERT_EQ(got.HaulVolumes, literal.HaulVolumes) << n << ", costs " << int(costs) << ", zero " << zeroVolumes;
        }
      }
    }
  }
}

// Rows that take a hundred columns and more order theirs again and again in
// ever larger batches, a cheaper cell pushing the dearest out many times;
// they must take the cells of the step-by-step choice, costs spread or in a
// few values, with some columns closed from the start.
TEST(AutoHaulSolverTest, StartMatchesTheStepByStepChoiceOnRowsTakingManyColumns) {
  const double values[] = {4.0, 4.0, 1.5, 0.0, -3.0, 9.0, 2.25};
  std::mt19937 rng(8086);
  std::uniform_real_distribution<double> spread(0.0, 500.0);
  for (const HaulLanes lanes : EachUnit()) {
    for (const int C : {150, 300, 613}) {
      for (const bool fewValues : {false, true}) {
        SCOPED_TRACE(testing::Message() << UnitName(UnitFor(lanes)) << ", " << C << " columns, few values "
                                        << fewValues);
        const int R = 3 + int(rng() % 4);
        std::vector<double> s(R), t(C);
        for (auto& v : t) v = rng() % 7 == 0 ? 0.0 : double(1 + rng() % 3);
        for (auto& v : s) v = double(200 + rng() % 200);
        Matrix cost(R, std::vector<double>(C));
        for (auto& line : cost)
          for (auto& c : line) c = fewValues ? values[rng() % std::size(values)] : spread(rng);
        const AutoHaulProblem base = MakeProblem(s, t, cost);
        AutoHaulProblem literal = base, got = base;
        LiteralStart(literal);
        got.Tuning = Lanes(lanes);
        InitHaulVolumes(got);
        ASSERT_EQ(got.HaulVolumes, literal.HaulVolumes);
      }
    }
  }
}

// Whether the start gives the very same allocation looking at a row's
// columns one at a time and eight at a time.
bool SameStartEitherWay(const AutoHaulProblem& base) {
  AutoHaulProblem one = base, eight = base;
  one.Tuning = Lanes(HaulLanes::None);
  eight.Tuning = Lanes(HaulLanes::Widest);
  InitHaulVolumes(one);
  InitHaulVolumes(eight);
  return std::memcmp(one.HaulVolumes.data(), eight.HaulVolumes.data(), one.HaulVolumes.size() * sizeof(double)) == 0;
}

// The start looks at a row's columns eight at a time where it can: costs
// of every kind (ties, both zeros, negatives, infinities, not a number),
// closed columns, a sink volume that is not a number and rows of any length
// must give the very allocation of the look one column at a time.
TEST(AutoHaulSolverTest, StartIsTheSameEightColumnsAtATime) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {3.0, 3.0, 0.0, -0.0, -2.5, inf, -inf, nan, 1e300, 7.25, 5e-324, -5e-324};
  std::mt19937 rng(4711);
  int round = 0;
  for (const int C : {1, 7, 8, 9, 16, 17, 31, 40, 130}) {
    for (const bool nanSink : {false, true, false, true, false, true, false, true}) {
      const int R = 1 + int(rng() % 12);
      std::vector<double> s(R), t(C);
      // Some rows and columns closed from the start; rows that take many
      // columns, so that they order theirs again after ties.
      for (auto& v : s) v = double(rng() % 4 == 0 ? 0 : rng() % 60);
      for (auto& v : t) v = double(rng() % 6);
      if (nanSink) t[rng() % C] = nan;
      Matrix cost(R, std::vector<double>(C));
      for (auto& line : cost)
        for (auto& c : line) c = values[rng() % std::size(values)];
      ASSERT_TRUE(SameStartEitherWay(MakeProblem(s, t, cost))) << C << " columns, round " << round;
      ++round;
    }
  }
  // Rows long enough for a first look that bounds the first batch by the
  // cheapest cell of each of the eight lanes: costs all different or in a
  // few values, and every column of one lane closed, so that a lane offers
  // no cell and there is no bound.
  std::uniform_real_distribution<double> spread(-100.0, 100.0);
  for (const int C : {64, 71, 130, 257}) {
    for (const int closedLane : {-1, 0, 5}) {
      for (const bool fewValues : {false, true}) {
        const int R = 2 + int(rng() % 20);
        std::vector<double> s(R), t(C);
        for (auto& v : s) v = double(1 + rng() % 80);
        for (auto& v : t) v = double(rng() % 5);
        if (closedLane >= 0)
          for (int j = closedLane; j < C; j += 8) t[j] = 0;
        Matrix cost(R, std::vector<double>(C));
        for (auto& line : cost)
          for (auto& c : line) c = fewValues ? values[rng() % std::size(values)] : spread(rng);
        ASSERT_TRUE(SameStartEitherWay(MakeProblem(s, t, cost)))
            << C << " columns, lane " << closedLane << " closed, few values " << fewValues;
      }
    }
  }
}

// Larger geometric cases for each mode (also with cells without a route),
// where the sweeps run many rounds, the lists of the triples are carried
// from sweep to sweep, and (at 150) the work is large enough to be spread
// over threads.
TEST_P(AutoHaulSolverKernelsTest, LargerCasesMatchTheStraightforwardSweeps) {
  for (const int n : {70, 150}) {
    for (const CostKind costs : {CostKind::Distances, CostKind::SomeNoRoute}) {
      const RandomCase k{n, n, costs, false, true};
      AutoHaulProblem start = MakeRandomProblem(k, 4242u + unsigned(n));
      start.Tuning = Tuning();
      InitHaulVolumes(start);
      struct Mode {
        const char* name;
        void (*fast)(AutoHaulProblem&);
        void (*reference)(AutoHaulProblem&);
      };
      const Mode modes[] = {
          {"rectangles", [](AutoHaulProblem& pr) { ImproveHaulByPairs(pr); }, haul_reference::ReferencePairs},
          {"pairs", [](AutoHaulProblem& pr) { ImproveHaulByPairsFast(pr); }, haul_reference::ReferencePairsFast},
          {"triples", [](AutoHaulProblem& pr) { ImproveHaulByTriples(pr); }, haul_reference::ReferenceTriples},
      };
      for (const Mode& m : modes) {
        AutoHaulProblem expected = start, got = start;
        m.reference(expected);
        m.fast(got);
        EXPECT_EQ(got.HaulVolumes, expected.HaulVolumes) << m.name << " at " << n << ", costs " << int(costs);
        EXPECT_LT(HaulTotalCost(got), HaulTotalCost(start)) << m.name << " at " << n << ", costs " << int(costs);
      }
    }
  }
}
