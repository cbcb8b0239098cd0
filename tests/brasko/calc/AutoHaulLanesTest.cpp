// The lane kernels of the automatic haul against their plain twins: on
// lists of every length (so that every way a list can end in the lanes is
// taken), from any place, with costs of every kind (ties, both zeros,
// infinities, not a number, sums that round), each kernel of every unit
// this processor has must give what its plain twin gives. Each test names
// the units it compared and skips where the processor has none; the choice
// of the unit is tested for every kind of processor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory_resource>
#include <random>
#include <string>
#include <vector>

#include "brasko/calc/AutoHaulLanes.h"

using namespace brasko::haul_lanes;
using brasko::HaulLanes;
using brasko::kHaulEps;
using brasko::haul_start::CostKey;
using brasko::haul_start::RowEntry;

namespace {

const char* Name(VectorUnit unit) {
  return unit == VectorUnit::Avx512 ? "AVX-512" : unit == VectorUnit::Avx2 ? "AVX2" : "plain";
}

// Each test compares the kernels of every unit with lanes this processor
// has (units_) with their plain twins, and names those units in its result
// and its output; it skips where there are none.
class AutoHaulLanesTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const HaulLanes cap : {HaulLanes::AtMostAvx2, HaulLanes::Widest}) {
      const VectorUnit unit = UnitFor(cap);
      if (unit != VectorUnit::Plain && (units_.empty() || units_.back() != unit)) units_.push_back(unit);
    }
    if (units_.empty()) GTEST_SKIP() << "this processor has no AVX2: no lane kernel to compare with its plain twin";
    std::string names;
    for (const VectorUnit unit : units_) names += std::string(names.empty() ? "" : ", ") + Name(unit);
    if (units_.back() != VectorUnit::Avx512) names += " (no AVX-512 kernel: this processor lacks AVX-512F or VL)";
    RecordProperty("units_compared", names);
    std::printf("compared with the plain twins: %s\n", names.c_str());
  }
  std::vector<VectorUnit> units_;
};

// Costs to draw from: a few ordinary ones (ties among them), values whose
// sums round, both zeros, huge ones, infinities and a value that is not a
// number.
class Costs {
 public:
  explicit Costs(unsigned seed) : rng_(seed) {}
  double Next() {
    constexpr double kSpecial[] = {0.0,
                                   -0.0,
                                   1e300,
                                   -1e300,
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(),
                                   9999999.0,
                                   2e4 + 1e-12,
                                   2e4 + 3e-12};
    const unsigned pick = rng_() % 24;
    if (pick < std::size(kSpecial)) return kSpecial[pick];
    return pick < 18 ? double(rng_() % 5) : std::ldexp(double(rng_() % 1000), -int(rng_() % 8));
  }
  int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

 private:
  std::mt19937 rng_;
};

// A list of `n` cells below, rows in [0, rows) rising or in no order, and
// the costs of the walked row's column by row, padded as the sweeps pad it.
struct BelowList {
  BelowCells cells{std::pmr::new_delete_resource()};
  std::vector<double> g2;
};
BelowList MakeBelow(Costs& costs, int n, int rows, int columns, bool inRows) {
  BelowList list;
  int row = 0;
  for (int k = 0; k < n; ++k) {
    row = inRows ? std::min(rows - 1, row + costs.Below(3)) : costs.Below(rows);
    list.cells.push_back(row, costs.Below(columns), costs.Next(), costs.Next());
  }
  for (int r = 0; r < rows + 8; ++r) list.g2.push_back(costs.Next());
  return list;
}

}  // namespace

// The unit for each kind of processor and each cap: the eight-lane kernels
// only with AVX-512F and VL (and AVX2), the four-lane ones with AVX2, the
// plain twins otherwise or when the cap says none.
TEST(AutoHaulLanesChoiceTest, TheUnitIsTheWidestTheProcessorAndTheCapAllow) {
  struct Case {
    const char* processor;
    CpuFeatures has;
    VectorUnit widest, atMostAvx2;
  };
  const Case cases[] = {
      {"no AVX2", {false, false, false}, VectorUnit::Plain, VectorUnit::Plain},
      {"AVX2 only", {true, false, false}, VectorUnit::Avx2, VectorUnit::Avx2},
      {"AVX-512F without VL", {true, true, false}, VectorUnit::Avx2, VectorUnit::Avx2},
      {"AVX-512VL without F", {true, false, true}, VectorUnit::Avx2, VectorUnit::Avx2},
      {"AVX-512F and VL without AVX2", {false, true, true}, VectorUnit::Plain, VectorUnit::Plain},
      {"all", {true, true, true}, VectorUnit::Avx512, VectorUnit::Avx2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.processor);
    EXPECT_STREQ(Name(UnitOf(c.has, HaulLanes::Widest)), Name(c.widest));
    EXPECT_STREQ(Name(UnitOf(c.has, HaulLanes::AtMostAvx2)), Name(c.atMostAvx2));
    EXPECT_STREQ(Name(UnitOf(c.has, HaulLanes::None)), "plain");
  }
}

TEST_F(AutoHaulLanesTest, RectangleKernelsFindWhatTheirPlainTwinsFind) {
  Costs costs(1357);
  constexpr int kRows = 40, kColumns = 30;
  for (const VectorUnit unit : units_) {
    SCOPED_TRACE(Name(unit));
    for (int n = 0; n <= 40; ++n) {
      for (const bool inRows : {true, false}) {
        const BelowList list = MakeBelow(costs, n, kRows, kColumns, inRows);
        const BelowCells& b = list.cells;
        const double* g2 = list.g2.data();
        const int from = n == 0 ? 0 : costs.Below(n + 1);
        const double cp = costs.Next();
        const int right = costs.Below(kColumns + 1) - 1, below = costs.Below(kRows + 1) - 1;
        SCOPED_TRACE(testing::Message() << n << " cells from " << from << ", in rows " << inRows);
        const int plain = FirstEmptyingPlain(b, from, n, cp, right, below, g2);
        EXPECT_EQ(FirstEmptying<false>(unit, b, from, n, cp, right, below, g2), plain);
        EXPECT_EQ(FirstEmptying<true>(unit, b, from, n, cp, right, below, g2), plain);

        const Rect after{costs.Below(kColumns + 1) - 1, costs.Below(kRows + 1) - 1, costs.Below(kColumns + 1) - 1};
        const int c = costs.Below(kColumns);
        std::vector<int> hits(static_cast<std::size_t>(n) + 1), plainHits(hits.size());
        const int found = EmptyingAfter(unit, b, from, n, cp, c, below, g2, after, hits.data());
        const int plainFound = EmptyingAfter(VectorUnit::Plain, b, from, n, cp, c, below, g2, after, plainHits.data());
        hits.resize(static_cast<std::size_t>(found));
        plainHits.resize(static_cast<std::size_t>(plainFound));
        EXPECT_EQ(hits, plainHits);

        RecentCells recent{std::pmr::new_delete_resource()};
        for (int k = 0; k < n; ++k) recent.push_back(b.row[k], b.col[k], b.cost[k]);
        std::vector<double> ci;
        for (int j = 0; j < kColumns; ++j) ci.push_back(costs.Next());
        EXPECT_EQ(NextRecentEmptying(unit, recent, from, n, below, cp, ci.data(), g2),
                  NextRecentEmptyingPlain(recent, from, n, below, cp, ci.data(), g2));

        // The copies: the costs of a row in the cells' columns, and the cells
        // themselves.
        std::vector<double> taken(static_cast<std::size_t>(n), -1.0), plainTaken = taken;
        TakeCosts(unit, ci.data(), b.col.data(), taken.data(), from, n);
        TakeCosts(VectorUnit::Plain, ci.data(), b.col.data(), plainTaken.data(), from, n);
        EXPECT_EQ(std::memcmp(taken.data(), plainTaken.data(), taken.size() * sizeof(double)), 0);
        std::vector<int> rising(b.col.begin(), b.col.end());
        std::sort(rising.begin(), rising.end());
        TakeColumnCosts(unit, ci.data(), kColumns, rising.data(), taken.data(), from, n);
        TakeColumnCosts(VectorUnit::Plain, ci.data(), kColumns, rising.data(), plainTaken.data(), from, n);
        EXPECT_EQ(std::memcmp(taken.data(), plainTaken.data(), taken.size() * sizeof(double)), 0);
        BelowList copy = MakeBelow(costs, n + 3, kRows, kColumns, true), plainCopy = copy;
        CopyCells(unit, b, from, n - from, copy.cells, 3);
        CopyCells(VectorUnit::Plain, b, from, n - from, plainCopy.cells, 3);
        EXPECT_EQ(copy.cells.row, plainCopy.cells.row);
        EXPECT_EQ(copy.cells.col, plainCopy.cells.col);
        EXPECT_EQ(std::memcmp(copy.cells.cost.data(), plainCopy.cells.cost.data(), (n + 3) * sizeof(double)), 0);
      }
    }
  }
}

TEST_F(AutoHaulLanesTest, TheStartsBatchIsThatOfThePlainTwin) {
  Costs costs(2468);
  for (const VectorUnit unit : units_) {
    SCOPED_TRACE(Name(unit));
    for (const int C : {0, 1, 7, 8, 9, 63, 64, 65, 130}) {
      for (int round = 0; round < 12; ++round) {
        std::vector<double> line, demand;
        for (int j = 0; j < C; ++j) {
          line.push_back(costs.Next());
          // Closed columns, open ones, and a demand that is not a number.
          const int d = costs.Below(9);
          demand.push_back(d == 0 ? std::numeric_limits<double>::quiet_NaN() : d < 4 ? 0.0 : double(d));
        }
        const bool first = round % 3 == 0;
        const std::size_t want = static_cast<std::size_t>(1 + costs.Below(round % 2 == 0 ? 8 : 40));
        RowBatch batch, plain;
        if (!first && C > 0) {
          const int j = costs.Below(C);
          batch.last = plain.last = RowEntry{CostKey(line[j]), static_cast<uint32_t>(j)};
        }
        FillRowBatch(unit, batch, line.data(), demand, want, first);
        FillRowBatch(VectorUnit::Plain, plain, line.data(), demand, want, first);
        ASSERT_EQ(batch.cells.size(), plain.cells.size()) << C << " columns, round " << round;
        for (std::size_t k = 0; k < plain.cells.size(); ++k) {
          EXPECT_EQ(batch.cells[k].key, plain.cells[k].key) << C << " columns, round " << round << ", cell " << k;
          EXPECT_EQ(batch.cells[k].col, plain.cells[k].col) << C << " columns, round " << round << ", cell " << k;
        }
      }
    }
  }
}

TEST_F(AutoHaulLanesTest, TripleKernelsFindWhatTheirPlainTwinsFind) {
  Costs costs(97531);
  constexpr int kMost = 70;
  auto line = [&](int n) {
    std::vector<double> v;
    for (int k = 0; k < n; ++k) v.push_back(costs.Next());
    return v;
  };
  for (const VectorUnit unit : units_) {
    SCOPED_TRACE(Name(unit));
    for (int n = 0; n <= kMost; ++n) {
      const int lo = n == 0 ? 0 : costs.Below(n + 1);
      SCOPED_TRACE(testing::Message() << n << " cells from " << lo);
      const std::vector<double> r1 = line(n), c1 = line(n), r2 = line(n), c2 = line(n), own = line(n);
      const double l1 = costs.Next(), l2 = costs.Next(), s = costs.Next(), k1 = costs.Next(), k2 = costs.Next();
      for (const bool holds : {true, false}) {
        EXPECT_EQ(NextBlockWhere(unit, holds, r1.data(), c1.data(), l1, r2.data(), c2.data(), l2, lo, n),
                  NextBlockWherePlain(holds, r1.data(), c1.data(), l1, r2.data(), c2.data(), l2, lo, n));
      }
      std::vector<double> volumes;
      for (int k = 0; k < n; ++k) volumes.push_back(costs.Below(6) == 0 ? 1.0 : costs.Below(2) == 0 ? kHaulEps : 0.0);
      EXPECT_EQ(NextAbove(unit, volumes.data(), lo, n), NextAbovePlain(volumes.data(), lo, n));

      uint64_t bits[2] = {~uint64_t{0}, ~uint64_t{0}}, plainBits[2] = {~uint64_t{0}, ~uint64_t{0}};
      BlocksWhere(unit, r1.data(), c1.data(), l1, r2.data(), c2.data(), l2, lo, n, bits);
      BlocksWhere(VectorUnit::Plain, r1.data(), c1.data(), l1, r2.data(), c2.data(), l2, lo, n, plainBits);
      const int words = (n - lo + 63) / 64;
      for (int w = 0; w < words; ++w) EXPECT_EQ(bits[w], plainBits[w]) << "word " << w;

      std::vector<double> acc = line(n), plainAcc = acc;
      LowerTo(unit, acc.data(), r1.data(), l1, static_cast<std::size_t>(n));
      LowerToPlain(plainAcc.data(), r1.data(), l1, static_cast<std::size_t>(n));
      EXPECT_EQ(std::memcmp(acc.data(), plainAcc.data(), acc.size() * sizeof(double)), 0);

      // The scans list their hits in order.
      std::vector<int> rows, cols;
      for (int k = 0; k < n; ++k) rows.push_back(costs.Below(kMost)), cols.push_back(costs.Below(kMost));
      const std::vector<double> rbLine = line(kMost), cbLine = line(2 * kMost);
      const std::vector<double> tails = line(n / kTripleBlock + 1), otherTails = line(n / kTripleBlock + 1);
      std::vector<int> hits(static_cast<std::size_t>(n) + 1), plainHits(hits.size());
      auto expectSameHits = [&](int found, int plainFound, const char* scan) {
        EXPECT_EQ(std::vector<int>(hits.begin(), hits.begin() + found),
                  std::vector<int>(plainHits.begin(), plainHits.begin() + plainFound))
            << scan;
      };
      for (const std::size_t stride : {std::size_t{1}, std::size_t{2}}) {
        expectSameHits(ScanThirds(unit, own.data(), rbLine.data(), cols.data(), c1.data(), r1.data(), cbLine.data(),
                                  stride, rows.data(), s, k1, k2, lo, n, hits.data()),
                       ScanThirdsPlain(own.data(), rbLine.data(), cols.data(), c1.data(), r1.data(), cbLine.data(),
                                       stride, rows.data(), s, k1, k2, lo, n, plainHits.data()),
                       "thirds");
      }
      expectSameHits(
          ScanMiddles(unit, own.data(), r1.data(), c1.data(), r2.data(), c2.data(), s, l1, k1, k2, lo, n, hits.data()),
          ScanMiddlesPlain(own.data(), r1.data(), c1.data(), r2.data(), c2.data(), s, l1, k1, k2, lo, n,
                           plainHits.data()),
          "middles");
      const double tol = std::abs(l2) * 1e-12;
      expectSameHits(ScanSeconds(unit, own.data(), s, r1.data(), c1.data(), r2.data(), c2.data(), tails.data(),
                                 otherTails.data(), tol, lo, n, hits.data()),
                     ScanSecondsPlain(own.data(), s, r1.data(), c1.data(), r2.data(), c2.data(), tails.data(),
                                      otherTails.data(), tol, lo, n, plainHits.data()),
                     "seconds");
    }
  }
}
