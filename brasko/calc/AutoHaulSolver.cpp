// The triple sweeps of the automatic haul (mode 1, ImproveHaulByTriples:
// the class TripleSweeps below, on the cost lines and block bounds before
// it and the scans of AutoHaulLanes.h), and the total cost of an
// allocation.
#include "brasko/calc/AutoHaulSolver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "brasko/calc/AutoHaulData.h"
#include "brasko/calc/AutoHaulKernelTypes.h"
#include "brasko/calc/AutoHaulLanes.h"
#include "brasko/calc/AutoHaulWorkers.h"
#include "platform/core/Format.h"
#include "platform/core/Progress.h"

namespace brasko {

namespace {

constexpr double eps = kHaulEps;

using haul_lanes::VectorUnit;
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

  void List(const AutoHaulProblem& pr, VectorUnit unit);
  int Count() const { return static_cast<int>(cell.size()); }
  void Clear() {
    cell.clear();
    row.clear();
    col.clear();
    cost.clear();
  }
  void Add(std::size_t k, int i, int j, double c) {
    cell.push_back(k);
    row.push_back(i);
    col.push_back(j);
    cost.push_back(c);
  }
};

void OccupiedCells::List(const AutoHaulProblem& pr, VectorUnit unit) {
  Clear();
  const int R = pr.HaulSourceCount(), C = pr.HaulSinkCount();
  const double* x = pr.HaulVolumes.data();
  for (int i = 0; i < R; ++i) {
    const std::size_t start = pr.Cell(i, 0), end = start + static_cast<std::size_t>(C);
    for (std::size_t k = haul_lanes::NextAbove(unit, x, start, end); k < end;
         k = haul_lanes::NextAbove(unit, x, k + 1, end)) {
      Add(k, i, static_cast<int>(k - start), pr.HaulCosts[k]);
    }
  }
}

// The three cells of a triple, or those its rotation moves volume to.
using TripleCells = std::array<std::size_t, 3>;

// Whether the three target cells are the three source cells in some order:
// such a rotation moves nothing.
bool SameCells(const TripleCells& from, const TripleCells& to) {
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
  const double margin = std::max(eps, kRelativeGainMargin * std::max(std::fabs(candidate), std::fabs(current)));
  return candidate + margin < current;
}

// ---- Cost lines of the occupied cells --------------------------------------
//
// For the occupied list of a sweep (t = 0..n-1): Row(r)[t] = cost[r][col[t]]
// and Col(j)[t] = cost[row[t]][j], so that the costs of every cell that an
// exchange with occupied cells can reach lie in runs the scans below read in
// order. They are gathered into the caller's scratch for the range asked:
// rows from the cost matrix, columns from a transposed copy of it, kept
// while it fits the budget of the problem's tuning (else from the matrix
// itself, a row apart).

class CostLines {
 public:
  // Once per run: the transposed costs.
  explicit CostLines(const AutoHaulProblem& pr)
      : cost_(pr.HaulCosts.data()),
        rows_(static_cast<std::size_t>(pr.HaulSourceCount())),
        cols_(static_cast<std::size_t>(pr.HaulSinkCount())) {
    if (rows_ * cols_ > pr.Tuning.costTableBudget / sizeof(double)) return;
    transposed_.resize(rows_ * cols_);
    for (std::size_t i = 0; i < rows_; ++i) {
      for (std::size_t j = 0; j < cols_; ++j) transposed_[j * rows_ + i] = cost_[i * cols_ + j];
    }
  }

  // The occupied list of the sweep.
  void Use(const OccupiedCells& occ) { occ_ = &occ; }

  // The costs of row r, by column; of column j, by row at a distance of
  // `stride`.
  const double* RowCosts(int r) const { return cost_ + static_cast<std::size_t>(r) * cols_; }
  const double* ColCosts(int j, std::size_t& stride) const {
    if (!transposed_.empty()) {
      stride = 1;
      return transposed_.data() + static_cast<std::size_t>(j) * rows_;
    }
    stride = cols_;
    return cost_ + j;
  }

  // Pointers p with p[t] valid for t in [lo, hi).
  const double* Row(int r, int lo, int hi, std::vector<double>& scratch) const {
    Fit(scratch);
    const double* line = cost_ + static_cast<std::size_t>(r) * cols_;
    const int* col = occ_->col.data();
    double* out = scratch.data();
    for (int t = lo; t < hi; ++t) out[t] = line[col[t]];
    return out;
  }
  const double* Col(int j, int lo, int hi, std::vector<double>& scratch) const {
    Fit(scratch);
    const int* row = occ_->row.data();
    double* out = scratch.data();
    if (!transposed_.empty()) {
      const double* line = transposed_.data() + static_cast<std::size_t>(j) * rows_;
      for (int t = lo; t < hi; ++t) out[t] = line[row[t]];
    } else {
      const double* line = cost_ + j;
      for (int t = lo; t < hi; ++t) out[t] = line[static_cast<std::size_t>(row[t]) * cols_];
    }
    return out;
  }

 private:
  void Fit(std::vector<double>& scratch) const {
    if (scratch.size() < occ_->cell.size()) scratch.resize(occ_->cell.size());
  }

  const double* cost_;
  std::size_t rows_, cols_;
  std::vector<double> transposed_;
  const OccupiedCells* occ_ = nullptr;
};

// The first k in [from, count) whose bit is `set`, or count.
inline __attribute__((always_inline)) int NextBit(const uint64_t* bits, int from, int count, bool set) {
  for (int k = from; k < count;) {
    uint64_t word = bits[k >> 6];
    if (!set) word = ~word;
    word &= ~uint64_t{0} << (k & 63);
    if (word != 0) return std::min(count, (k & ~63) + __builtin_ctzll(word));
    k = (k & ~63) + 64;
  }
  return count;
}

// mins[k] = the least of line[index[t] * stride] - (own ? own[t] : 0) over
// the t of block k (blocks of `block` cells; the last one may be short).
// One cell at a time: the costs read lie apart, and lanes that gather them
// four at a time are no faster.
void BlockMinima(const double* line, std::size_t stride, const int* index, const double* own, int n, int block,
                 double* mins) {
  for (int lo = 0, k = 0; lo < n; lo += block, ++k) {
    const int hi = std::min(n, lo + block);
    double m = std::numeric_limits<double>::infinity();
    if (own) {
      for (int t = lo; t < hi; ++t) {
        const double v = line[static_cast<std::size_t>(index[t]) * stride] - own[t];
        m = v < m ? v : m;
      }
    } else {
      for (int t = lo; t < hi; ++t) {
        const double v = line[static_cast<std::size_t>(index[t]) * stride];
        m = v < m ? v : m;
      }
    }
    mins[k] = m;
  }
}

// ---- Bounds over blocks of third cells -----------------------------------
//
// A triple rotation compares six costs. With two of its cells fixed, the
// test on the third cell t reads "cost[r][col[t]] + (cost[row[t]][j] -
// cost of t) < K" for a row r, a column j and a K given by the fixed cells
// (for each way round). For blocks of kBlock consecutive occupied cells the
// table keeps the least first term per row and the least second term per
// column, and their minima over a block and all after it: where the two
// minima of a block reach K, no t of the block can gain and the sweep
// passes it by. The comparison carries a tolerance far above the rounding
// of the sums (a few units in the last place of the largest cost), so a
// block holding a t the exact test would take is never passed by.
class BlockBounds {
 public:
  static constexpr int kBlock = haul_triples::kTripleBlock;
  static constexpr std::size_t kBudget = std::size_t{256} << 20;

  explicit BlockBounds(VectorUnit unit) : unit_(unit) {}

  // Off when the costs are not all finite or the tables would not fit.
  template <class Lines>
  void Build(int rowCount, int colCount, const OccupiedCells& occ, const Lines& lines, double largestCost) {
    const std::size_t R = static_cast<std::size_t>(rowCount), C = static_cast<std::size_t>(colCount);
    const int n = occ.Count();
    blocks_ = (n + kBlock - 1) / kBlock;
    stride_ = static_cast<std::size_t>(blocks_) + 1;
    on_ = std::isfinite(largestCost) && n > 0 && 2 * (R + C) * stride_ <= kBudget / sizeof(double);
    if (!on_) return;
    tol_ = 1e-12 * largestCost + 1e-300;
    const double inf = std::numeric_limits<double>::infinity();
    // Every line writes its own blocks and the end past them.
    rows_.resize(R * stride_);
    cols_.resize(C * stride_);
    rowTail_.resize(R * stride_);
    colTail_.resize(C * stride_);
    const int threads = WorkerCount(double(R + C) * double(n));
    std::size_t stride = 1;
    lines.ColCosts(0, stride);
    if (stride == 1) {
      // Block by block: the cells of a block lower the minima of all rows
      // at once along their column of the transposed costs, and of all
      // columns along their row of the costs; the same terms as line by
      // line below, read in order.
      std::vector<std::vector<double>> acc(static_cast<std::size_t>(std::max(threads, 1)));
      ParallelFor(blocks_, threads, [&](int block, int w) {
        auto& mins = acc[static_cast<std::size_t>(w)];
        mins.assign(R + C, inf);
        double* rowMins = mins.data();
        double* colMins = mins.data() + R;
        for (int t = block * kBlock, end = std::min(n, t + kBlock); t < end; ++t) {
          std::size_t unit = 1;
          haul_lanes::LowerTo(unit_, rowMins, lines.ColCosts(occ.col[t], unit), 0.0, R);
          haul_lanes::LowerTo(unit_, colMins, lines.RowCosts(occ.row[t]), occ.cost[t], C);
        }
        for (std::size_t r = 0; r < R; ++r) rows_[r * stride_ + static_cast<std::size_t>(block)] = rowMins[r];
        for (std::size_t j = 0; j < C; ++j) cols_[j * stride_ + static_cast<std::size_t>(block)] = colMins[j];
      });
    }
    ParallelFor(static_cast<int>(R + C), stride == 1 ? 1 : threads, [&](int k, int) {
      const bool isRow = static_cast<std::size_t>(k) < R;
      const int line = isRow ? k : k - static_cast<int>(R);
      double* mins = (isRow ? rows_.data() : cols_.data()) + static_cast<std::size_t>(line) * stride_;
      double* tails = (isRow ? rowTail_.data() : colTail_.data()) + static_cast<std::size_t>(line) * stride_;
      if (stride != 1) {
        if (isRow) {
          BlockMinima(lines.RowCosts(line), 1, occ.col.data(), nullptr, n, kBlock, mins);
        } else {
          std::size_t colStride = 1;
          const double* costs = lines.ColCosts(line, colStride);
          BlockMinima(costs, colStride, occ.row.data(), occ.cost.data(), n, kBlock, mins);
        }
      }
      mins[blocks_] = tails[blocks_] = inf;
      for (int b = blocks_ - 1; b >= 0; --b) tails[b] = std::min(tails[b + 1], mins[b]);
    });
    secondRow_.resize(static_cast<std::size_t>(n));
    secondCol_.resize(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
      secondRow_[t] = RowTail(occ.row[t])[t / kBlock];
      secondCol_[t] = ColTail(occ.col[t])[t / kBlock];
    }
  }

  bool On() const { return on_; }
  double Tolerance() const { return tol_; }

  // Per block: the least term of row r or column j over the block and all
  // after it.
  const double* RowTail(int r) const { return &rowTail_[static_cast<std::size_t>(r) * stride_]; }
  const double* ColTail(int j) const { return &colTail_[static_cast<std::size_t>(j) * stride_]; }
  // Per occupied cell t: RowTail(row of t) and ColTail(column of t) at the
  // block holding t.
  const double* SecondRowTails() const { return secondRow_.data(); }
  const double* SecondColTails() const { return secondCol_.data(); }

  // Whether some t in the block holding `from` or a later block can meet
  // "row r1 + column j1 < k1" or "row r2 + column j2 < k2".
  bool TailMayGain(int from, int r1, int j1, double k1, int r2, int j2, double k2) const {
    if (!on_) return true;
    const std::size_t b = static_cast<std::size_t>(from / kBlock);
    return rowTail_[r1 * stride_ + b] + colTail_[j1 * stride_ + b] < k1 + tol_ ||
           rowTail_[r2 * stride_ + b] + colTail_[j2 * stride_ + b] < k2 + tol_;
  }

  // Calls scan(lo, hi) for the runs of [lo, hi), in order, made of the
  // blocks where the same tests may hold, until scan returns false.
  template <class Scan>
  void ForRunsThatMayGain(int lo, int hi, int r1, int j1, double k1, int r2, int j2, double k2, Scan&& scan) const {
    if (lo >= hi) return;
    if (!on_) {
      scan(lo, hi);
      return;
    }
    const double* row1 = &rows_[r1 * stride_];
    const double* col1 = &cols_[j1 * stride_];
    const double* row2 = &rows_[r2 * stride_];
    const double* col2 = &cols_[j2 * stride_];
    const double l1 = k1 + tol_, l2 = k2 + tol_;
    const int first = lo / kBlock, last = (hi - 1) / kBlock;
    const int end = last + 1;
    constexpr int kWords = 32;
    if (end - first <= 64 * kWords) {
      // All blocks tested at once, the runs read from their bits.
      uint64_t bits[kWords];
      const int count = end - first;
      haul_lanes::BlocksWhere(unit_, row1, col1, l1, row2, col2, l2, first, end, bits);
      for (int k = NextBit(bits, 0, count, true); k < count;) {
        const int e = NextBit(bits, k + 1, count, false);
        if (!scan(std::max(lo, (first + k) * kBlock), std::min(hi, (first + e) * kBlock)) || e >= count) return;
        k = NextBit(bits, e + 1, count, true);
      }
      return;
    }
    for (int b = haul_lanes::NextBlockWhere(unit_, true, row1, col1, l1, row2, col2, l2, first, end); b < end;) {
      const int e = haul_lanes::NextBlockWhere(unit_, false, row1, col1, l1, row2, col2, l2, b + 1, end);
      if (!scan(std::max(lo, b * kBlock), std::min(hi, e * kBlock)) || e >= end) return;
      b = haul_lanes::NextBlockWhere(unit_, true, row1, col1, l1, row2, col2, l2, e + 1, end);
    }
  }

 private:
  VectorUnit unit_;
  bool on_ = false;
  double tol_ = 0;
  int blocks_ = 0;
  std::size_t stride_ = 1;
  std::vector<double> rows_, cols_, rowTail_, colTail_, secondRow_, secondCol_;
};

// Scratch of one worker: four gathered lines and the hits of a scan.
struct Scratch {
  std::vector<double> line[4];
  std::vector<int> hits, seconds;
  // The row whose costs line[0] holds, from this place of the list on; -1
  // for none.
  int lineRow = -1, lineFrom = 0;
  std::vector<double> freshRA, freshCA;
  std::vector<int> candidates;
};

// The cells the rotation of the triple of occupied cells (a, b, c) moves
// volume to: the first way round (rotation 1) or the other (2).
inline TripleCells RotatedCells(const AutoHaulProblem& pr, const OccupiedCells& occ, int a, int b, int c,
                                int rotation) {
  const int ra = occ.row[a], ca = occ.col[a], rb = occ.row[b], cb = occ.col[b], rc = occ.row[c], cc = occ.col[c];
  if (rotation == 1) return {pr.Cell(ra, cb), pr.Cell(rb, cc), pr.Cell(rc, ca)};
  return {pr.Cell(ra, cc), pr.Cell(rb, ca), pr.Cell(rc, cb)};
}

// The rotation a triple of occupied cells takes: 0 none, 1 the first way
// round, 2 the other way.
int TripleRotation(const AutoHaulProblem& pr, const OccupiedCells& occ, int a, int b, int c) {
  const auto& cost = pr.HaulCosts;
  const int ra = occ.row[a], ca = occ.col[a], rb = occ.row[b], cb = occ.col[b], rc = occ.row[c], cc = occ.col[c];
  if ((ra == rb && rb == rc) || (ca == cb && cb == cc)) return 0;
  const auto sum = [&](const TripleCells& k) { return cost[k[0]] + cost[k[1]] + cost[k[2]]; };
  const TripleCells from = {occ.cell[a], occ.cell[b], occ.cell[c]};
  const double P = sum(from);
  for (const int rotation : {1, 2}) {
    const TripleCells to = RotatedCells(pr, occ, a, b, c, rotation);
    if (Cheaper(sum(to), P) && !SameCells(from, to)) return rotation;
  }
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

// Whether the cells occupied now, against those of the list (the last
// sweep's), hold few new ones: at most one in `ratio`.
bool FewChangesAhead(const AutoHaulProblem& pr, const OccupiedCells& occ, std::size_t ratio, VectorUnit unit) {
  const auto& X = pr.HaulVolumes;
  std::size_t occupied = 0, fresh = 0;
  int u = 0;
  const int n = occ.Count();
  for (std::size_t k = haul_lanes::NextAbove(unit, X.data(), 0, X.size()); k < X.size();
       k = haul_lanes::NextAbove(unit, X.data(), k + 1, X.size())) {
    ++occupied;
    while (u < n && occ.cell[u] < k) ++u;
    if (u >= n || occ.cell[u] != k) ++fresh;
  }
  return ratio * fresh <= occupied;
}

// ---- The triple sweeps --------------------------------------------------
//
// The rotations of a sweep happen only at triples of cells occupied when it
// starts whose rotation gains (TripleRotation), and whether a triple gains
// depends on its three cells alone: costs never change. Between two such
// triples no volume changes, so every test the full walk makes on the
// triples in between ends as it would have, and a sweep may pass them by.
// Most pairs and third cells cannot gain at all: block minima of the costs
// involved (BlockBounds) show it, and the scans pass them by.
// A sweep goes one of these ways:
// - as it comes, on this thread (SweepAsItComes): while many cells change
//   from sweep to sweep. For each live pair (a, b) the third cells that may
//   gain are scanned and the hits tested; for a pair both of whose cells
//   stayed occupied all through the last sweep, which saw it in full, only
//   the cells new since, beside the third cells it gained with then. (Lists
//   made ahead on other threads would have to hold the triples of second
//   and third cells that empty before the walk reaches them, and of first
//   cells after they emptied: twice the scans and seven times the tests.)
// - by updated lists (SweepByUpdatedLists): once few cells change, the last
//   sweep's lists of the gaining triples (a, b, c) of every first cell a,
//   in the sweep's order, without the triples of cells no longer occupied,
//   plus the triples with a newly occupied cell, each found once. The first
//   lists are what the last sweep as it comes learnt, with the pairs it did
//   not see in full scanned anew on all cores (ListForNextSweep).
// Row and column potentials do not pay as a further bound: with reduced
// costs d = cost - u[row] - v[col] >= 0, a triple gains only when the d of
// its cells exceed those of the cells it moves to, but even the potentials
// of an optimal allocation keep more pairs in the first sweeps, where the
// time goes, than the block minima do (37 000 to 101 000 a sweep against
// 35 000 to 57 000 at 400 x 400; both together 21 000 to 47 000), and
// finding them would cost about as much as the exact allocation itself.
class TripleSweeps {
 public:
  explicit TripleSweeps(AutoHaulProblem& pr)
      : pr_(pr),
        X_(pr.HaulVolumes),
        unit_(haul_lanes::UnitFor(pr.Tuning.lanes)),
        workers_(WorkerCount(std::numeric_limits<double>::infinity())),
        lines_(pr),
        bounds_(unit_),
        scratch_(static_cast<std::size_t>(workers_)),
        fewChanges_(std::max<std::size_t>(1, pr.Tuning.fewChangesRatio)),
        freshBounds_(unit_) {
    for (const double c : pr.HaulCosts) largestCost_ = std::max(largestCost_, std::fabs(c));
    if (std::any_of(pr.HaulCosts.begin(), pr.HaulCosts.end(), [](double c) { return !std::isfinite(c); })) {
      largestCost_ = std::numeric_limits<double>::infinity();
    }
  }

  void Run() {
    do {
      ++sweep_;
      ShowStep(platform::Format("自動運土の計算中です　[loop:%3d回]", sweep_));
      exchanges_ = 0;
      occ_.List(pr_, unit_);
      const int n = occ_.Count();
      lines_.Use(occ_);
      bounds_.Build(pr_.HaulSourceCount(), pr_.HaulSinkCount(), occ_, lines_, largestCost_);
      ListAdded();
      // The way through this sweep. While many cells change from sweep to
      // sweep, the sweep as it comes, which leaves a first cell as soon as
      // it is empty. Once few change, lists of the gaining triples: made
      // from what the sweep before learnt (it saw the few changes coming),
      // then only updated with the triples of the new cells.
      const bool fewChanges = sweep_ > 1 && fewChanges_ * added_.size() <= static_cast<std::size_t>(n);
      if (fewChanges && haveLastLists_) {
        SweepByUpdatedLists();
      } else {
        SweepAsItComes();
      }
      std::swap(lastOcc_, occ_);
    } while (exchanges_ > 0);
  }

 private:
  static constexpr int kStretch = 256;

  // The cells new since the last sweep (added_), and where the old ones
  // are now (lastToNow_, -1 for none).
  void ListAdded() {
    const int n = occ_.Count();
    added_.clear();
    lastToNow_.clear();
    if (sweep_ == 1) return;
    lastToNow_.assign(static_cast<std::size_t>(lastOcc_.Count()), -1);
    int u = 0;
    for (int t = 0; t < n; ++t) {
      while (u < lastOcc_.Count() && lastOcc_.cell[u] < occ_.cell[t]) ++u;
      if (u < lastOcc_.Count() && lastOcc_.cell[u] == occ_.cell[t]) {
        lastToNow_[u++] = t;
      } else {
        added_.push_back(t);
      }
    }
  }

  // The sweep as it comes, on this thread: it leaves a first cell as soon
  // as it is empty, and learns the gaining triples of each pair for the
  // next sweep.
  void SweepAsItComes() {
    ++pr_.SweepCounts.triplesAsTheyCome;  // counted as run, not as chosen
    const int n = occ_.Count();
    if (haveLastGains_) TakeWhatTheLastSweepLearnt();
    turnDone_.assign(static_cast<std::size_t>(n), 0);
    fellEmpty_.assign(static_cast<std::size_t>(n), 0);
    gains_.assign(static_cast<std::size_t>(n), {});
    Scratch& sc = scratch_[0];
    sc.lineRow = -1;
    for (int a = 0; a + 2 < n; ++a) {
      if (X_[occ_.cell[a]] < eps) continue;
      TurnHere(a, sc);
      turnDone_[a] = X_[occ_.cell[a]] >= eps;
    }
    haveLastLists_ = false;
    if (exchanges_ > 0 && FewChangesAhead(pr_, occ_, fewChanges_, unit_)) ListForNextSweep();
    lastTurnDone_.swap(turnDone_);
    lastFellEmpty_.swap(fellEmpty_);
    lastGains_.swap(gains_);
    haveLastGains_ = true;
  }

  // What the last sweep as it comes learnt, renumbered for this one; the
  // new cells with their block bounds.
  void TakeWhatTheLastSweepLearnt() {
    const int n = occ_.Count();
    aKnown_.assign(static_cast<std::size_t>(n), 0);
    bKnown_.assign(static_cast<std::size_t>(n), 0);
    knownGains_.assign(static_cast<std::size_t>(n), {});
    for (int u = 0; u < lastOcc_.Count(); ++u) {
      const int t = lastToNow_[u];
      if (t < 0) continue;
      bKnown_[t] = !lastFellEmpty_[u];
      if (!lastTurnDone_[u]) continue;
      aKnown_[t] = 1;
      AddRenumbered(lastGains_[u], knownGains_[t]);
    }
    fresh_.Clear();
    for (const int t : added_) fresh_.Add(occ_.cell[t], occ_.row[t], occ_.col[t], occ_.cost[t]);
    freshFrom_.assign(static_cast<std::size_t>(n), 0);
    for (int t = n - 1, f = fresh_.Count(); t >= 0; --t) {
      while (f > 0 && added_[f - 1] > t) --f;
      freshFrom_[t] = f;
    }
    freshBounds_.Build(pr_.HaulSourceCount(), pr_.HaulSinkCount(), fresh_, lines_, largestCost_);
  }

  // The next sweep goes by updated lists: the lists of this one are what it
  // learnt, with the pairs it did not see in full scanned. Only the triples
  // of cells occupied again now are kept from them.
  void ListForNextSweep() {
    const int n = occ_.Count();
    std::vector<int> emptied;
    for (int t = 0; t < n; ++t) {
      if (fellEmpty_[t] && X_[occ_.cell[t]] > eps) emptied.push_back(t);
    }
    lists_.assign(static_cast<std::size_t>(n), {});
    ParallelFor(n, WorkerCount(double(n) * n * (double(emptied.size()) + 1)), [&](int a, int w) {
      auto& out = lists_[a];
      if (!(X_[occ_.cell[a]] > eps)) return;
      if (!turnDone_[a]) {
        ListTriples(a, -1, out, scratch_[w]);
        return;
      }
      for (const uint64_t e : gains_[a]) {
        if (!fellEmpty_[TripleSecond(e)]) out.push_back(e);
      }
      const std::size_t kept = out.size();
      for (const int b : emptied) {
        if (b > a) ListTriples(a, b, out, scratch_[w]);
      }
      std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(kept), out.end());
    });
    lastLists_.swap(lists_);
    haveLastLists_ = true;
  }

  // The sweep by the last lists, updated: the kept triples renumbered, and
  // the triples with a new cell, each found once (from its first new cell)
  // on all cores.
  void SweepByUpdatedLists() {
    ++pr_.SweepCounts.triplesByLists;  // counted as run, not as chosen
    const int n = occ_.Count();
    std::vector<char> isAdded(static_cast<std::size_t>(n), 0);
    for (const int t : added_) isAdded[t] = 1;
    lists_.assign(static_cast<std::size_t>(n), {});
    // The kept triples, renumbered; renumbering keeps their order.
    ParallelFor(lastOcc_.Count(), WorkerCount(0), [&](int u, int) {
      const int a = lastToNow_[u];
      if (a >= 0) AddRenumbered(lastLists_[u], lists_[a]);
    });
    // Tasks: (new cell x, role): 0 x first, 1 x second, 2 x third.
    const int tasks = static_cast<int>(3 * added_.size());
    std::vector<std::vector<std::pair<int, uint64_t>>> found(static_cast<std::size_t>(workers_));
    ParallelFor(tasks, WorkerCount(double(added_.size()) * n * n / BlockBounds::kBlock), [&](int task, int w) {
      const int x = added_[task / 3];
      auto& out = found[w];
      std::vector<uint64_t> entries;
      switch (task % 3) {
        case 0:
          ListTriples(x, -1, entries, scratch_[w]);
          for (const uint64_t e : entries) out.emplace_back(x, e);
          break;
        case 1:
          for (int a = 0; a < x; ++a) {
            if (isAdded[a]) continue;
            entries.clear();
            ListTriples(a, x, entries, scratch_[w]);
            for (const uint64_t e : entries) out.emplace_back(a, e);
          }
          break;
        default: {
          std::vector<std::pair<int, uint64_t>> middles;
          for (int a = 0; a + 1 < x; ++a) {
            if (isAdded[a]) continue;
            middles.clear();
            ListTriplesEndingAt(a, x, isAdded, middles, scratch_[w]);
            for (const auto& m : middles) out.emplace_back(a, m.second);
          }
          break;
        }
      }
    });
    std::vector<std::pair<int, uint64_t>> newTriples;
    for (auto& f : found) newTriples.insert(newTriples.end(), f.begin(), f.end());
    std::sort(newTriples.begin(), newTriples.end());
    std::vector<uint64_t> merged;
    for (std::size_t k = 0; k < newTriples.size();) {
      const int a = newTriples[k].first;
      std::size_t end = k;
      while (end < newTriples.size() && newTriples[end].first == a) ++end;
      merged.clear();
      auto& kept = lists_[a];
      std::size_t u = 0;
      for (std::size_t f = k; f < end; ++f) {
        while (u < kept.size() && kept[u] < newTriples[f].second) merged.push_back(kept[u++]);
        merged.push_back(newTriples[f].second);
      }
      merged.insert(merged.end(), kept.begin() + static_cast<std::ptrdiff_t>(u), kept.end());
      kept.swap(merged);
      k = end;
    }
    for (int a = 0; a < n; ++a) Walk(a);
    haveLastGains_ = false;
    lastLists_.swap(lists_);
    haveLastLists_ = true;
  }

  // The entries of the last sweep's list `last` whose second and third
  // cells are still occupied, renumbered for this sweep and appended to
  // `out`; renumbering keeps their order.
  void AddRenumbered(const std::vector<uint64_t>& last, std::vector<uint64_t>& out) const {
    for (const uint64_t e : last) {
      const int b = lastToNow_[TripleSecond(e)], c = lastToNow_[TripleThird(e)];
      if (b >= 0 && c >= 0) out.push_back(PackTriple(b, c, TripleRotationOf(e)));
    }
  }

  // Moves the least volume of the triple (a, b, c) round it the way
  // `rotation` says; false, moving nothing, when a cell holds less than eps.
  bool Rotate(int a, int b, int c, int rotation) {
    const TripleCells from = {occ_.cell[a], occ_.cell[b], occ_.cell[c]};
    const double q = std::min({X_[from[0]], X_[from[1]], X_[from[2]]});
    if (q < eps) return false;
    for (const std::size_t k : from) X_[k] -= q;
    for (const std::size_t k : RotatedCells(pr_, occ_, a, b, c, rotation)) X_[k] += q;
    ++exchanges_;
    return true;
  }

  // The walk of the listed triples of first cell a.
  void Walk(int a) {
    const std::size_t ka = occ_.cell[a];
    for (const uint64_t e : lists_[a]) {
      if (X_[ka] < eps) return;
      Rotate(a, TripleSecond(e), TripleThird(e), TripleRotationOf(e));
    }
  }

  // The second cells b in [lo, hi) that may start a gaining triple with a,
  // ascending; RA and CA are a's row and column lines over [lo, n).
  int SecondsThatMayGain(int a, const double* RA, const double* CA, int lo, int hi, std::vector<int>& out) const {
    out.resize(static_cast<std::size_t>(occ_.Count()));
    if (!bounds_.On()) {
      int found = 0;
      for (int b = lo; b < hi; ++b) out[found++] = b;
      return found;
    }
    return haul_lanes::ScanSeconds(unit_, occ_.cost.data(), occ_.cost[a], RA, CA, bounds_.SecondRowTails(),
                                   bounds_.SecondColTails(), bounds_.RowTail(occ_.row[a]), bounds_.ColTail(occ_.col[a]),
                                   bounds_.Tolerance(), lo, hi, out.data());
  }

  // The cells of `cells` (occ_ or fresh_) in [lo, hi) that may gain as third
  // cells with the pair (a, b) of cost s, into `hits`; k1 and k2 are the
  // costs of (row a, column b) and (row b, column a), RA and CA a's lines.
  int ThirdsThatMayGain(const OccupiedCells& cells, int b, double s, double k1, double k2, const double* RA,
                        const double* CA, int lo, int hi, int* hits) const {
    std::size_t cbStride = 1;
    const double* cbLine = lines_.ColCosts(occ_.col[b], cbStride);
    return haul_lanes::ScanThirds(unit_, cells.cost.data(), lines_.RowCosts(occ_.row[b]), cells.col.data(), CA, RA,
                                  cbLine, cbStride, cells.row.data(), s, k1, k2, lo, hi, hits);
  }

  // Appends the gaining (a, b, c) for the c of the runs that may gain;
  // RA and CA hold a's lines over (b, n) or are gathered run by run.
  void ListThirds(int a, int b, double k1, double k2, const double* RA, const double* CA, std::vector<uint64_t>& out,
                  Scratch& sc) const {
    const int n = occ_.Count();
    const int ra = occ_.row[a], ca = occ_.col[a];
    const int rb = occ_.row[b], cb = occ_.col[b];
    const double s = occ_.cost[a] + occ_.cost[b];
    if (!bounds_.TailMayGain(b + 1, rb, ca, s - k1, ra, cb, s - k2)) return;
    bounds_.ForRunsThatMayGain(b + 1, n, rb, ca, s - k1, ra, cb, s - k2, [&](int lo, int hi) {
      const double* ra1 = RA ? RA : lines_.Row(ra, lo, hi, sc.line[0]);
      const double* ca1 = CA ? CA : lines_.Col(ca, lo, hi, sc.line[1]);
      const int found = ThirdsThatMayGain(occ_, b, s, k1, k2, ra1, ca1, lo, hi, sc.hits.data());
      for (int h = 0; h < found; ++h) {
        const int c = sc.hits[h];
        const int rotation = TripleRotation(pr_, occ_, a, b, c);
        if (rotation != 0) out.push_back(PackTriple(b, c, rotation));
      }
      return true;
    });
  }

  // Appends to `out` the gaining triples (a, b, c) with b < c in (a, n)
  // and, when bOnly >= 0, b = bOnly.
  void ListTriples(int a, int bOnly, std::vector<uint64_t>& out, Scratch& sc) const {
    const int n = occ_.Count();
    const int ra = occ_.row[a], ca = occ_.col[a];
    sc.hits.resize(static_cast<std::size_t>(n));
    if (bOnly >= 0) {
      ListThirds(a, bOnly, pr_.HaulCosts[pr_.Cell(ra, occ_.col[bOnly])], pr_.HaulCosts[pr_.Cell(occ_.row[bOnly], ca)],
                 nullptr, nullptr, out, sc);
      return;
    }
    const double* RA = lines_.Row(ra, a + 1, n, sc.line[0]);
    const double* CA = lines_.Col(ca, a + 1, n, sc.line[1]);
    const int seconds = SecondsThatMayGain(a, RA, CA, a + 1, n - 1, sc.seconds);
    for (int h2 = 0; h2 < seconds; ++h2) {
      const int b = sc.seconds[h2];
      ListThirds(a, b, RA[b], CA[b], RA, CA, out, sc);
    }
  }

  // Appends the gaining triples (a, b, c) with a < b < c and c = cOnly,
  // leaving out those whose b is marked in skipB, as (b, entry) pairs.
  void ListTriplesEndingAt(int a, int cOnly, const std::vector<char>& skipB, std::vector<std::pair<int, uint64_t>>& out,
                           Scratch& sc) const {
    if (cOnly - a < 2) return;
    const int ra = occ_.row[a], ca = occ_.col[a], rc = occ_.row[cOnly], cc = occ_.col[cOnly];
    const double sa = occ_.cost[a], sc2 = occ_.cost[cOnly];
    const double k1 = pr_.HaulCosts[pr_.Cell(rc, ca)], k2 = pr_.HaulCosts[pr_.Cell(ra, cc)];
    sc.hits.resize(static_cast<std::size_t>(occ_.Count()));
    bounds_.ForRunsThatMayGain(a + 1, cOnly, ra, cc, (sa + sc2) - k1, rc, ca, (sa + sc2) - k2, [&](int lo, int hi) {
      const double* RA = lines_.Row(ra, lo, hi, sc.line[0]);
      const double* CC = lines_.Col(cc, lo, hi, sc.line[1]);
      const double* CA = lines_.Col(ca, lo, hi, sc.line[2]);
      const double* RC = lines_.Row(rc, lo, hi, sc.line[3]);
      const int found =
          haul_lanes::ScanMiddles(unit_, occ_.cost.data(), RA, CC, CA, RC, sa, sc2, k1, k2, lo, hi, sc.hits.data());
      for (int h = 0; h < found; ++h) {
        const int b = sc.hits[h];
        if (skipB[b]) continue;
        const int rotation = TripleRotation(pr_, occ_, a, b, cOnly);
        if (rotation != 0) out.emplace_back(b, PackTriple(b, cOnly, rotation));
      }
      return true;
    });
  }

  // What the pair scans of one first cell a need: a's lines over (a, n)
  // and, for a pair seen in full last time, a's lines over the new cells.
  struct Turn {
    const double* RA = nullptr;
    const double* CA = nullptr;
    bool known = false;
    // In a's gains of the last sweep: the first entry whose second cell is
    // not before the pair scanned last (pairs come in order).
    std::size_t before = 0;
  };

  Turn BeginTurn(int a, Scratch& sc) const {
    const int n = occ_.Count();
    const int nFresh = fresh_.Count();
    const int ra = occ_.row[a], ca = occ_.col[a];
    Turn turn;
    // The first cells of a row follow each other: they share its line.
    if (sc.lineRow == ra && sc.lineFrom <= a + 1) {
      turn.RA = sc.line[0].data();
    } else {
      turn.RA = lines_.Row(ra, a + 1, n, sc.line[0]);
      sc.lineRow = ra;
      sc.lineFrom = a + 1;
    }
    turn.CA = lines_.Col(ca, a + 1, n, sc.line[1]);
    turn.known = haveLastGains_ && aKnown_[a];
    if (turn.known && nFresh > 0) {
      sc.freshRA.resize(static_cast<std::size_t>(nFresh));
      sc.freshCA.resize(static_cast<std::size_t>(nFresh));
      const double* rowLine = lines_.RowCosts(ra);
      std::size_t stride = 1;
      const double* colLine = lines_.ColCosts(ca, stride);
      for (int f = freshFrom_[a]; f < nFresh; ++f) {
        sc.freshRA[f] = rowLine[fresh_.col[f]];
        sc.freshCA[f] = colLine[static_cast<std::size_t>(fresh_.row[f]) * stride];
      }
    }
    const std::size_t hits = static_cast<std::size_t>(std::max({kStretch, nFresh, 1}));
    if (sc.hits.size() < hits) sc.hits.resize(hits);
    return turn;
  }

  // Calls emit(c, rotation) for the third cells c of the pair (a, b) whose
  // rotation gains, in order, until emit returns false. A pair seen in full
  // in the last sweep, with both cells occupied all through it, gains now
  // with the third cells it gained with then and with the new cells:
  // whether a triple gains depends on its cells alone. Only the new cells
  // are scanned for it.
  template <class Emit>
  void PairThirds(int a, int b, Turn& turn, Scratch& sc, Emit&& emit) const {
    const int n = occ_.Count();
    const int nFresh = fresh_.Count();
    const int ra = occ_.row[a], ca = occ_.col[a], rb = occ_.row[b], cb = occ_.col[b];
    const double s = occ_.cost[a] + occ_.cost[b];
    const double k1 = turn.RA[b], k2 = turn.CA[b];
    if (turn.known && bKnown_[b]) {
      const std::vector<uint64_t>& before = knownGains_[a];
      auto& candidates = sc.candidates;
      candidates.clear();
      while (turn.before < before.size() && TripleSecond(before[turn.before]) < b) ++turn.before;
      std::size_t e = turn.before;
      if ((e == before.size() || TripleSecond(before[e]) != b) &&
          !freshBounds_.TailMayGain(freshFrom_[b], rb, ca, s - k1, ra, cb, s - k2)) {
        return;  // it gained with none then, and no new cell may gain with it
      }
      freshBounds_.ForRunsThatMayGain(freshFrom_[b], nFresh, rb, ca, s - k1, ra, cb, s - k2, [&](int lo, int hi) {
        const int hits =
            ThirdsThatMayGain(fresh_, b, s, k1, k2, sc.freshRA.data(), sc.freshCA.data(), lo, hi, sc.hits.data());
        for (int h = 0; h < hits; ++h) {
          const int c = added_[sc.hits[h]];
          while (e < before.size() && TripleSecond(before[e]) == b && TripleThird(before[e]) < c) {
            candidates.push_back(TripleThird(before[e++]));
          }
          candidates.push_back(c);
        }
        return true;
      });
      while (e < before.size() && TripleSecond(before[e]) == b) candidates.push_back(TripleThird(before[e++]));
      for (const int c : candidates) {
        const int rotation = TripleRotation(pr_, occ_, a, b, c);
        if (rotation != 0 && !emit(c, rotation)) return;
      }
      return;
    }
    bounds_.ForRunsThatMayGain(b + 1, n, rb, ca, s - k1, ra, cb, s - k2, [&](int lo, int hi) {
      for (int from = lo; from < hi; from += kStretch) {
        const int to = std::min(hi, from + kStretch);
        const int hits = ThirdsThatMayGain(occ_, b, s, k1, k2, turn.RA, turn.CA, from, to, sc.hits.data());
        for (int h = 0; h < hits; ++h) {
          const int c = sc.hits[h];
          const int rotation = TripleRotation(pr_, occ_, a, b, c);
          if (rotation != 0 && !emit(c, rotation)) return false;
        }
      }
      return true;
    });
  }

  // The gaining triple (a, b, c) met by the walk: moves volume unless a cell
  // is empty; false once a or b is empty (the pair is done).
  bool Third(int a, int b, int c, int rotation) {
    if (X_[occ_.cell[a]] < eps || X_[occ_.cell[b]] < eps) return false;
    gains_[a].push_back(PackTriple(b, c, rotation));
    if (Rotate(a, b, c, rotation)) {
      for (const int t : {a, b, c}) {
        if (X_[occ_.cell[t]] < eps) fellEmpty_[t] = 1;
      }
    }
    return true;
  }

  // The turn of the first cell a, on this thread: the second cells that may
  // gain, each while it and a hold volume.
  void TurnHere(int a, Scratch& sc) {
    const int n = occ_.Count();
    const std::size_t ka = occ_.cell[a];
    Turn turn = BeginTurn(a, sc);
    const int seconds = SecondsThatMayGain(a, turn.RA, turn.CA, a + 1, n - 1, sc.seconds);
    for (int h2 = 0; h2 < seconds; ++h2) {
      const int b = sc.seconds[h2];
      if (X_[occ_.cell[b]] < eps) continue;
      PairThirds(a, b, turn, sc, [&](int c, int rotation) { return Third(a, b, c, rotation); });
      if (X_[ka] < eps) break;
    }
  }

  AutoHaulProblem& pr_;
  std::vector<double>& X_;
  const VectorUnit unit_;
  const int workers_;
  OccupiedCells occ_, lastOcc_;  // this sweep's occupied cells and the last one's
  CostLines lines_;
  BlockBounds bounds_;
  double largestCost_ = 0;
  std::vector<Scratch> scratch_;  // one a worker
  // At most one new cell in this many occupied ones: few changes.
  const std::size_t fewChanges_;
  int sweep_ = 0;
  int exchanges_ = 0;
  std::vector<int> added_, lastToNow_;
  // The lists of the gaining triples of each first cell, this sweep's and
  // the last one's.
  std::vector<std::vector<uint64_t>> lists_, lastLists_;
  bool haveLastLists_ = false;
  // What a sweep as it comes learnt, for the next one: per first cell
  // (by its place in that sweep's list) whether its turn ran to the end,
  // and then the gaining triples (a, b, c) of all its pairs; per cell
  // whether it fell empty at some time in the sweep.
  std::vector<char> turnDone_, fellEmpty_, lastTurnDone_, lastFellEmpty_;
  std::vector<std::vector<uint64_t>> gains_, lastGains_;
  bool haveLastGains_ = false;
  // For this sweep: the gaining triples last time, renumbered (for first
  // cells whose turn ran to the end); whether a pair (a, b) was seen in full
  // last time; the cells new since then with their block bounds.
  std::vector<std::vector<uint64_t>> knownGains_;
  std::vector<char> aKnown_, bKnown_;
  OccupiedCells fresh_;
  BlockBounds freshBounds_;
  std::vector<int> freshFrom_;  // per t: the first new cell after t, as its place in `fresh_`
};

}  // namespace

int ImproveHaulByTriples(AutoHaulProblem& pr) {
  TripleSweeps(pr).Run();
  return 0;
}

double HaulTotalCost(const AutoHaulProblem& pr) {
  double sum = 0;
  const std::size_t n = std::min(pr.HaulVolumes.size(), pr.HaulCosts.size());
  for (std::size_t k = 0; k < n; ++k) sum += pr.HaulVolumes[k] * pr.HaulCosts[k];
  return sum;
}

}  // namespace brasko
