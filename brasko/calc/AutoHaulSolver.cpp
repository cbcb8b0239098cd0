#include "brasko/calc/AutoHaulSolver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "brasko/calc/AutoHaulData.h"
#include "brasko/calc/AutoHaulWorkers.h"
#include "platform/core/Format.h"
#include "platform/core/Progress.h"

namespace brasko {

namespace {

constexpr double eps = kHaulEps;

using haul_workers::FillAndConsumeInOrder;
using haul_workers::ParallelFor;
using haul_workers::WorkerCount;

// A three-term cost sum near the no-route cost (about 1e7) carries rounding
// of some 1e-9, far above eps: a triple rotation must gain more than this
// share of the sums compared to count as cheaper. Real gains are distances
// in metres times whole units and lie far above it.
constexpr double kRelativeGainMargin = 1e-12;

void ShowStep(std::string_view text) {
  platform::Progress().SetLine1(text);
  platform::Progress().Refresh();
}

// The cells holding more than eps, row-major: their positions, coordinates
// and costs.
struct OccupiedCells {
  std::vector<std::size_t> cell;
  std::vector<int> row, col;
  std::vector<double> cost;

  void List(const AutoHaulProblem& pr) {
    cell.clear();
    row.clear();
    col.clear();
    cost.clear();
    const int R = pr.HaulSourceCount(), C = pr.HaulSinkCount();
    for (int i = 0; i < R; ++i) {
      for (int j = 0; j < C; ++j) {
        const std::size_t k = pr.Cell(i, j);
        if (pr.HaulVolumes[k] > eps) {
          cell.push_back(k);
          row.push_back(i);
          col.push_back(j);
          cost.push_back(pr.HaulCosts[k]);
        }
      }
    }
  }
  int Count() const { return static_cast<int>(cell.size()); }
};

// Whether the three target cells are the three source cells in some order:
// such a rotation moves nothing.
bool SameCells(const std::size_t (&from)[3], const std::size_t (&to)[3]) {
  bool used[3] = {false, false, false};
  for (const std::size_t t : to) {
    bool found = false;
    for (int k = 0; k < 3 && !found; ++k) {
      if (!used[k] && from[k] == t) used[k] = found = true;
    }
    if (!found) return false;
  }
  return true;
}

bool Cheaper(double candidate, double current) {
  const double margin =
      std::max(eps, kRelativeGainMargin * std::max(std::fabs(candidate), std::fabs(current)));
  return candidate + margin < current;
}

// ---- Cost lines of the occupied cells --------------------------------------
//
// For the occupied list of a sweep (t = 0..n-1): Row(r)[t] = cost[r][col[t]]
// and Col(j)[t] = cost[row[t]][j], so that the costs of every cell that an
// exchange with occupied cells can reach lie in runs the scans below read in
// order. Kept as two tables when they fit the budget; otherwise gathered
// into the caller's scratch for the range asked.

std::atomic<std::size_t> gTableBudget{std::size_t{256} << 20};

class CostLines {
 public:
  void Build(const AutoHaulProblem& pr, const OccupiedCells& occ) {
    pr_ = &pr;
    occ_ = &occ;
    n_ = occ.Count();
    const std::size_t R = static_cast<std::size_t>(pr.HaulSourceCount());
    const std::size_t C = static_cast<std::size_t>(pr.HaulSinkCount());
    const std::size_t n = static_cast<std::size_t>(n_);
    tables_ = (R + C) * n <= gTableBudget / sizeof(double);
    if (!tables_) {
      rows_ = std::vector<double>();
      cols_ = std::vector<double>();
      return;
    }
    rows_.resize(R * n);
    cols_.resize(C * n);
    const auto& cost = pr.HaulCosts;
    ParallelFor(static_cast<int>(R + C), WorkerCount(double(R + C) * double(n)), [&](int k, int) {
      if (static_cast<std::size_t>(k) < R) {
        const double* line = &cost[pr.Cell(k, 0)];
        double* out = &rows_[static_cast<std::size_t>(k) * n];
        for (std::size_t t = 0; t < n; ++t) out[t] = line[occ.col[t]];
      } else {
        const int j = k - static_cast<int>(R);
        double* out = &cols_[static_cast<std::size_t>(j) * n];
        for (std::size_t t = 0; t < n; ++t) out[t] = cost[occ.cell[t] - static_cast<std::size_t>(occ.col[t]) + static_cast<std::size_t>(j)];
      }
    });
  }

  // Pointers p with p[t] valid for t in [lo, hi).
  const double* Row(int r, int lo, int hi, std::vector<double>& scratch) const {
    if (tables_) return &rows_[static_cast<std::size_t>(r) * static_cast<std::size_t>(n_)];
    scratch.resize(static_cast<std::size_t>(n_));
    const double* line = &pr_->HaulCosts[pr_->Cell(r, 0)];
    for (int t = lo; t < hi; ++t) scratch[t] = line[occ_->col[t]];
    return scratch.data();
  }
  const double* Col(int j, int lo, int hi, std::vector<double>& scratch) const {
    if (tables_) return &cols_[static_cast<std::size_t>(j) * static_cast<std::size_t>(n_)];
    scratch.resize(static_cast<std::size_t>(n_));
    const auto& cost = pr_->HaulCosts;
    for (int t = lo; t < hi; ++t) scratch[t] = cost[pr_->Cell(occ_->row[t], j)];
    return scratch.data();
  }

 private:
  const AutoHaulProblem* pr_ = nullptr;
  const OccupiedCells* occ_ = nullptr;
  int n_ = 0;
  bool tables_ = false;
  std::vector<double> rows_, cols_;
};

// Scratch of one worker: four gathered lines and the hits of a scan.
struct Scratch {
  std::vector<double> line[4];
  std::vector<int> hits;
};

// ---- Scans ---------------------------------------------------------------
//
// Each scan evaluates a cost test for every t of a range, four at a time,
// and lists the t that pass. The sums are formed exactly as the exchange
// tests form them (same terms, same grouping), so a scan never drops a t
// the test would take; a hit is then decided by the test itself.

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define KELVARO_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KELVARO_VECTOR_CLONES
#endif

typedef double V4 __attribute__((vector_size(32), aligned(8), may_alias));

// Triples with a third cell t: P = s + oc[t], Q1 = (k1 + rb[t]) + ca[t],
// Q2 = (ra[t] + k2) + cb[t]; t is a hit when Q1 < P or Q2 < P.
KELVARO_VECTOR_CLONES int ScanThirds(const double* oc, const double* rb,
                                                                 const double* ca, const double* ra,
                                                                 const double* cb, double s, double k1,
                                                                 double k2, int lo, int hi, int* out) {
  int found = 0;
  int t = lo;
  const V4 sv = {s, s, s, s}, k1v = {k1, k1, k1, k1}, k2v = {k2, k2, k2, k2};
  for (; t + 4 <= hi; t += 4) {
    const V4 P = sv + *reinterpret_cast<const V4*>(oc + t);
    const V4 Q1 = (k1v + *reinterpret_cast<const V4*>(rb + t)) + *reinterpret_cast<const V4*>(ca + t);
    const V4 Q2 = (*reinterpret_cast<const V4*>(ra + t) + k2v) + *reinterpret_cast<const V4*>(cb + t);
    const auto m = (Q1 < P) | (Q2 < P);
    if (m[0] | m[1] | m[2] | m[3]) {
      for (int k = 0; k < 4; ++k) {
        if (m[k]) out[found++] = t + k;
      }
    }
  }
  for (; t < hi; ++t) {
    const double P = s + oc[t];
    if ((k1 + rb[t]) + ca[t] < P || (ra[t] + k2) + cb[t] < P) out[found++] = t;
  }
  return found;
}

// Triples with a middle cell t: P = (sa + oc[t]) + sc, Q1 = (ra[t] + cc[t]) + k1,
// Q2 = (k2 + ca[t]) + rc[t]; t is a hit when Q1 < P or Q2 < P.
KELVARO_VECTOR_CLONES int ScanMiddles(const double* oc, const double* ra,
                                                                  const double* cc, const double* ca,
                                                                  const double* rc, double sa, double sc,
                                                                  double k1, double k2, int lo, int hi,
                                                                  int* out) {
  int found = 0;
  int t = lo;
  const V4 sav = {sa, sa, sa, sa}, scv = {sc, sc, sc, sc}, k1v = {k1, k1, k1, k1}, k2v = {k2, k2, k2, k2};
  for (; t + 4 <= hi; t += 4) {
    const V4 P = (sav + *reinterpret_cast<const V4*>(oc + t)) + scv;
    const V4 Q1 = (*reinterpret_cast<const V4*>(ra + t) + *reinterpret_cast<const V4*>(cc + t)) + k1v;
    const V4 Q2 = (k2v + *reinterpret_cast<const V4*>(ca + t)) + *reinterpret_cast<const V4*>(rc + t);
    const auto m = (Q1 < P) | (Q2 < P);
    if (m[0] | m[1] | m[2] | m[3]) {
      for (int k = 0; k < 4; ++k) {
        if (m[k]) out[found++] = t + k;
      }
    }
  }
  for (; t < hi; ++t) {
    const double P = (sa + oc[t]) + sc;
    if ((ra[t] + cc[t]) + k1 < P || (k2 + ca[t]) + rc[t] < P) out[found++] = t;
  }
  return found;
}

// The rotation a triple of occupied cells takes: 0 none, 1 the first way
// round, 2 the other way.
int TripleRotation(const AutoHaulProblem& pr, const OccupiedCells& occ, int a, int b, int c) {
  const auto& cost = pr.HaulCosts;
  const int ra = occ.row[a], ca = occ.col[a], rb = occ.row[b], cb = occ.col[b], rc = occ.row[c], cc = occ.col[c];
  if ((ra == rb && rb == rc) || (ca == cb && cb == cc)) return 0;
  const std::size_t from[3] = {occ.cell[a], occ.cell[b], occ.cell[c]};
  const double P = cost[from[0]] + cost[from[1]] + cost[from[2]];
  const std::size_t to1[3] = {pr.Cell(ra, cb), pr.Cell(rb, cc), pr.Cell(rc, ca)};
  const double Q1 = cost[to1[0]] + cost[to1[1]] + cost[to1[2]];
  if (Cheaper(Q1, P) && !SameCells(from, to1)) return 1;
  const std::size_t to2[3] = {pr.Cell(ra, cc), pr.Cell(rb, ca), pr.Cell(rc, cb)};
  const double Q2 = cost[to2[0]] + cost[to2[1]] + cost[to2[2]];
  if (Cheaper(Q2, P) && !SameCells(from, to2)) return 2;
  return 0;
}

// A triple's entry in the list of its first cell: the second and third
// cell and the rotation.
uint64_t PackTriple(int b, int c, int rotation) {
  return (static_cast<uint64_t>(b) << 32) | (static_cast<uint64_t>(c) << 1) | static_cast<uint64_t>(rotation - 1);
}
int TripleSecond(uint64_t e) { return static_cast<int>(e >> 32); }
int TripleThird(uint64_t e) { return static_cast<int>((e >> 1) & 0x7fffffffu); }
int TripleRotationOf(uint64_t e) { return static_cast<int>(e & 1u) + 1; }

}  // namespace

namespace haul_detail {
std::size_t SetCostTableBudget(std::size_t bytes) { return gTableBudget.exchange(bytes); }
}  // namespace haul_detail

// The rotations of a sweep happen only at triples of cells occupied when it
// starts whose rotation gains (TripleRotation), and whether a triple gains
// depends on its three cells alone: costs never change. Between two such
// triples no volume changes, so every test the full walk makes on the
// triples in between ends as it would have, and a sweep may pass them by.
// A sweep goes one of three ways:
// - as it comes: for each live pair (a, b) the third cells are scanned a
//   stretch at a time (four at once), and only the hits are tested, on this
//   thread; used while many cells change from sweep to sweep;
// - by lists: for every first cell a, the gaining triples (a, b, c) in the
//   sweep's order, built on all cores while the walk runs behind them;
// - by updated lists: once few cells change, the last sweep's lists without
//   the triples of cells no longer occupied, plus the triples with a newly
//   occupied cell, each found once.
// The cheapest way is chosen from the work the last sweep did.
int ImproveHaulByTriples(AutoHaulProblem& pr) {
  auto& X = pr.HaulVolumes;
  const int workers = WorkerCount(std::numeric_limits<double>::infinity());
  OccupiedCells occ, lastOcc;
  CostLines lines;
  std::vector<Scratch> scratch(static_cast<std::size_t>(workers));
  std::vector<std::vector<uint64_t>> lists, lastLists;
  bool haveLastLists = false;
  double lastScanned = 0;
  int sweep = 0;
  int exchanges = 0;

  // Appends to `out` the gaining triples (a, b, c) with b < c in (a, n)
  // and, when bOnly >= 0, b = bOnly.
  auto listTriples = [&](int a, int bOnly, std::vector<uint64_t>& out, Scratch& sc) {
    const int n = occ.Count();
    const int ra = occ.row[a], ca = occ.col[a];
    const double* RA = lines.Row(ra, a + 1, n, sc.line[0]);
    const double* CA = lines.Col(ca, a + 1, n, sc.line[1]);
    sc.hits.resize(static_cast<std::size_t>(n));
    const int bFirst = bOnly >= 0 ? bOnly : a + 1, bLast = bOnly >= 0 ? bOnly + 1 : n - 1;
    for (int b = bFirst; b < bLast; ++b) {
      const int rb = occ.row[b], cb = occ.col[b];
      const double* RB = lines.Row(rb, b + 1, n, sc.line[2]);
      const double* CB = lines.Col(cb, b + 1, n, sc.line[3]);
      const double s = occ.cost[a] + occ.cost[b];
      const double k1 = pr.HaulCosts[pr.Cell(ra, cb)], k2 = pr.HaulCosts[pr.Cell(rb, ca)];
      const int found = ScanThirds(occ.cost.data(), RB, CA, RA, CB, s, k1, k2, b + 1, n, sc.hits.data());
      for (int h = 0; h < found; ++h) {
        const int c = sc.hits[h];
        const int rotation = TripleRotation(pr, occ, a, b, c);
        if (rotation != 0) out.push_back(PackTriple(b, c, rotation));
      }
    }
  };

  // Appends the gaining triples (a, b, c) with a < b < c and c = cOnly,
  // leaving out those whose b is marked in skipB, as (b, entry) pairs.
  auto listTriplesEndingAt = [&](int a, int cOnly, const std::vector<char>& skipB,
                                 std::vector<std::pair<int, uint64_t>>& out, Scratch& sc) {
    if (cOnly - a < 2) return;
    const int ra = occ.row[a], ca = occ.col[a], rc = occ.row[cOnly], cc = occ.col[cOnly];
    const double* RA = lines.Row(ra, a + 1, cOnly, sc.line[0]);
    const double* CC = lines.Col(cc, a + 1, cOnly, sc.line[1]);
    const double* CA = lines.Col(ca, a + 1, cOnly, sc.line[2]);
    const double* RC = lines.Row(rc, a + 1, cOnly, sc.line[3]);
    sc.hits.resize(static_cast<std::size_t>(occ.Count()));
    const double k1 = pr.HaulCosts[pr.Cell(rc, ca)], k2 = pr.HaulCosts[pr.Cell(ra, cc)];
    const int found = ScanMiddles(occ.cost.data(), RA, CC, CA, RC, occ.cost[a], occ.cost[cOnly], k1, k2, a + 1,
                                  cOnly, sc.hits.data());
    for (int h = 0; h < found; ++h) {
      const int b = sc.hits[h];
      if (skipB[b]) continue;
      const int rotation = TripleRotation(pr, occ, a, b, cOnly);
      if (rotation != 0) out.emplace_back(b, PackTriple(b, cOnly, rotation));
    }
  };

  auto walk = [&](int a) {
    const std::size_t ka = occ.cell[a];
    const int ra = occ.row[a], ca = occ.col[a];
    for (const uint64_t e : lists[a]) {
      if (X[ka] < eps) return;
      const int b = TripleSecond(e), c = TripleThird(e);
      const std::size_t kb = occ.cell[b], kc = occ.cell[c];
      if (X[kb] < eps || X[kc] < eps) continue;
      const int rb = occ.row[b], cb = occ.col[b], rc = occ.row[c], cc = occ.col[c];
      const std::size_t from[3] = {ka, kb, kc};
      std::size_t to[3];
      if (TripleRotationOf(e) == 1) {
        to[0] = pr.Cell(ra, cb), to[1] = pr.Cell(rb, cc), to[2] = pr.Cell(rc, ca);
      } else {
        to[0] = pr.Cell(ra, cc), to[1] = pr.Cell(rb, ca), to[2] = pr.Cell(rc, cb);
      }
      const double q = std::min({X[from[0]], X[from[1]], X[from[2]]});
      if (q < eps) continue;
      for (const std::size_t k : from) X[k] -= q;
      for (const std::size_t k : to) X[k] += q;
      ++exchanges;
    }
  };

  // The sweep as it comes, on this thread: for each live pair (a, b) the
  // third cells are scanned a stretch at a time, and only the hits tested.
  // Returns the number of third cells scanned.
  auto sweepAsItComes = [&]() {
    const int n = occ.Count();
    constexpr int kStretch = 256;
    double scanned = 0;
    Scratch& sc = scratch[0];
    sc.hits.resize(static_cast<std::size_t>(kStretch));
    for (int a = 0; a + 2 < n; ++a) {
      const std::size_t ka = occ.cell[a];
      if (X[ka] < eps) continue;
      const int ra = occ.row[a], ca = occ.col[a];
      const double* RA = lines.Row(ra, a + 1, n, sc.line[0]);
      const double* CA = lines.Col(ca, a + 1, n, sc.line[1]);
      for (int b = a + 1; b + 1 < n; ++b) {
        const std::size_t kb = occ.cell[b];
        if (X[kb] < eps) continue;
        const int rb = occ.row[b], cb = occ.col[b];
        const double* RB = lines.Row(rb, b + 1, n, sc.line[2]);
        const double* CB = lines.Col(cb, b + 1, n, sc.line[3]);
        const double s = occ.cost[a] + occ.cost[b];
        const double k1 = pr.HaulCosts[pr.Cell(ra, cb)], k2 = pr.HaulCosts[pr.Cell(rb, ca)];
        for (int from = b + 1; from < n && X[ka] >= eps && X[kb] >= eps; from += kStretch) {
          const int to = std::min(n, from + kStretch);
          scanned += to - from;
          const int found = ScanThirds(occ.cost.data(), RB, CA, RA, CB, s, k1, k2, from, to, sc.hits.data());
          for (int h = 0; h < found; ++h) {
            if (X[ka] < eps || X[kb] < eps) break;
            const int c = sc.hits[h];
            const std::size_t kc = occ.cell[c];
            if (X[kc] < eps) continue;
            const int rotation = TripleRotation(pr, occ, a, b, c);
            if (rotation == 0) continue;
            const int rc = occ.row[c], cc = occ.col[c];
            const std::size_t from3[3] = {ka, kb, kc};
            std::size_t to3[3];
            if (rotation == 1) {
              to3[0] = pr.Cell(ra, cb), to3[1] = pr.Cell(rb, cc), to3[2] = pr.Cell(rc, ca);
            } else {
              to3[0] = pr.Cell(ra, cc), to3[1] = pr.Cell(rb, ca), to3[2] = pr.Cell(rc, cb);
            }
            const double q = std::min({X[from3[0]], X[from3[1]], X[from3[2]]});
            if (q < eps) continue;
            for (const std::size_t k : from3) X[k] -= q;
            for (const std::size_t k : to3) X[k] += q;
            ++exchanges;
          }
        }
        if (X[ka] < eps) break;
      }
    }
    return scanned;
  };

  do {
    ++sweep;
    ShowStep(platform::Format("自動運土の計算中です　[loop:%3d回]", sweep));
    exchanges = 0;
    occ.List(pr);
    const int n = occ.Count();
    lines.Build(pr, occ);

    // The cells new since the last sweep, and where the old ones are now.
    std::vector<int> added;
    std::vector<int> lastToNow;
    if (sweep > 1) {
      lastToNow.assign(static_cast<std::size_t>(lastOcc.Count()), -1);
      int u = 0;
      for (int t = 0; t < n; ++t) {
        while (u < lastOcc.Count() && lastOcc.cell[u] < occ.cell[t]) ++u;
        if (u < lastOcc.Count() && lastOcc.cell[u] == occ.cell[t]) {
          lastToNow[u++] = t;
        } else {
          added.push_back(t);
        }
      }
    }

    // The cheapest way through this sweep: updating the last lists, the
    // sweep as it comes (about as many scans as the last such sweep), or new
    // lists on all threads.
    const double full = double(n) * n * n / 6;
    const double update = 0.5 * double(added.size()) * n * n;
    const bool incremental = haveLastLists && update < std::max(lastScanned, full / workers);
    const bool asItComes = !incremental && (sweep == 1 || 8 * added.size() >= static_cast<std::size_t>(n) ||
                                            lastScanned < full / workers);
    if (asItComes) {
      lastScanned = sweepAsItComes();
      haveLastLists = false;
    } else if (incremental) {
      // Update the last lists.
      std::vector<char> isAdded(static_cast<std::size_t>(n), 0);
      for (const int t : added) isAdded[t] = 1;
      lists.assign(static_cast<std::size_t>(n), {});
      // The kept triples, renumbered; renumbering keeps their order.
      ParallelFor(lastOcc.Count(), WorkerCount(0), [&](int u, int) {
        const int a = lastToNow[u];
        if (a < 0) return;
        auto& out = lists[a];
        for (const uint64_t e : lastLists[u]) {
          const int b = lastToNow[TripleSecond(e)], c = lastToNow[TripleThird(e)];
          if (b >= 0 && c >= 0) out.push_back(PackTriple(b, c, TripleRotationOf(e)));
        }
      });
      // The triples with a new cell, each found once: from its first new cell.
      // Tasks: (new cell x, role): 0 x first, 1 x second, 2 x third.
      const int tasks = static_cast<int>(3 * added.size());
      std::vector<std::vector<std::pair<int, uint64_t>>> found(static_cast<std::size_t>(workers));
      ParallelFor(tasks, WorkerCount(0.5 * double(added.size()) * n * n), [&](int task, int w) {
        const int x = added[task / 3];
        auto& out = found[w];
        std::vector<uint64_t> entries;
        switch (task % 3) {
          case 0:
            listTriples(x, -1, entries, scratch[w]);
            for (const uint64_t e : entries) out.emplace_back(x, e);
            break;
          case 1:
            for (int a = 0; a < x; ++a) {
              if (isAdded[a]) continue;
              entries.clear();
              listTriples(a, x, entries, scratch[w]);
              for (const uint64_t e : entries) out.emplace_back(a, e);
            }
            break;
          default: {
            std::vector<std::pair<int, uint64_t>> middles;
            for (int a = 0; a + 1 < x; ++a) {
              if (isAdded[a]) continue;
              middles.clear();
              listTriplesEndingAt(a, x, isAdded, middles, scratch[w]);
              for (const auto& m : middles) out.emplace_back(a, m.second);
            }
            break;
          }
        }
      });
      std::vector<std::pair<int, uint64_t>> fresh;
      for (auto& f : found) fresh.insert(fresh.end(), f.begin(), f.end());
      std::sort(fresh.begin(), fresh.end());
      std::vector<uint64_t> merged;
      for (std::size_t k = 0; k < fresh.size();) {
        const int a = fresh[k].first;
        std::size_t end = k;
        while (end < fresh.size() && fresh[end].first == a) ++end;
        merged.clear();
        auto& kept = lists[a];
        std::size_t u = 0;
        for (std::size_t f = k; f < end; ++f) {
          while (u < kept.size() && kept[u] < fresh[f].second) merged.push_back(kept[u++]);
          merged.push_back(fresh[f].second);
        }
        merged.insert(merged.end(), kept.begin() + static_cast<std::ptrdiff_t>(u), kept.end());
        kept.swap(merged);
        k = end;
      }
      for (int a = 0; a < n; ++a) walk(a);
    } else {
      lastScanned = full;
      lists.assign(static_cast<std::size_t>(n), {});
      FillAndConsumeInOrder(
          n, WorkerCount(double(n) * n * n / 6), [&](int a, int w) { listTriples(a, -1, lists[a], scratch[w]); },
          walk);
    }
    if (!asItComes) {
      lastLists.swap(lists);
      haveLastLists = true;
    }
    std::swap(lastOcc, occ);
  } while (exchanges > 0);
  return 0;
}

double HaulTotalCost(const AutoHaulProblem& pr) {
  double sum = 0;
  const std::size_t n = std::min(pr.HaulVolumes.size(), pr.HaulCosts.size());
  for (std::size_t k = 0; k < n; ++k) sum += pr.HaulVolumes[k] * pr.HaulCosts[k];
  return sum;
}

}  // namespace brasko
