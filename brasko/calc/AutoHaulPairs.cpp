// The rectangle sweeps of the automatic haul (mode 0, ImproveHaulByPairs).
//
// A sweep visits the rectangles (i, j, i2, j2), i < i2 and j < j2, in that
// lexicographic order. Which diagonal a rectangle would empty is fixed by
// the costs: the main one (i, j), (i2, j2) when A > B + eps, the cross one
// (i, j2), (i2, j) when B > A + eps, neither otherwise. Volumes never go
// below 0, so the occupancy tests of the sweep pass whenever both cells of
// that dearer diagonal hold at least eps, and that is exactly when the
// rectangle exchanges. So the rectangles that can exchange are those whose
// dearer diagonal is a pair of occupied cells (at least eps), and the sweep
// needs only to walk those pairs in the rectangles' order:
//
// - For each top row i, every occupied cell (i, c) has a stream: its pairs
//   with the occupied cells below whose rectangle would empty them, found
//   in the rectangles' order as the walk gets to them (the cells left of c
//   in column-major order, then those right of c in row-major order). The
//   walk takes the next rectangle of all streams from a small heap, and
//   that of the rectangles found alone (below) from another.
// - A stream pauses while its cell is empty (none of its rectangles can
//   exchange then) and goes on from the walk's place, or from the rectangle
//   it waited for when that still lies ahead, when the cell is occupied
//   again. A cell below that becomes occupied during the walk
//   adds its pairs with row i's cells ahead of the walk; rows below list it
//   when the walk reaches them.
// - A rectangle that exchanged leaves a cell of its pair empty, and one that
//   did not had a cell of its pair empty, so it can exchange in the next
//   sweep only once that cell has become occupied again. From the second
//   sweep on, a top cell occupied before the last sweep pairs only with
//   cells below that became occupied since. Those are listed row by row as the
//   sweep starts, and those occupied during it in the order they come, the
//   ones the walk has passed being dropped once they are the greater part.
//
// The streams read a copy of the costs made column by column, so that the
// costs of column c in the rows below lie in order, and test the cells
// below eight or four at a time where the processor has AVX-512 or AVX2
// (the kernels of AutoHaulLanes.h, chosen at run time; their plain twins,
// one at a time, elsewhere). The sums of the test are formed lane by lane
// exactly as the plain test forms them, so the cells found are the same.
// The settings of the problem's tuning (HaulTuning) cap the lanes and set
// the budget of the copy, how far a stream looks and how long the lists
// are carried. The cells below a row are listed from the lists of
// an earlier row of the sweep where their rows have not changed since; while
// few cells have been occupied below since the lists were made, a later
// row takes them on as they are instead (the rows it has left behind
// passed over, the cells occupied since kept apart). The copy lies on
// large pages and the lists in one block of a large page (AutoHaulArena.h):
// a run touches few fresh pages.
//
// The pair sweeps of mode 2 (ImproveHaulByPairsFast) are here too.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <memory_resource>
#include <new>
#include <vector>

#include "brasko/calc/AutoHaulArena.h"
#include "brasko/calc/AutoHaulData.h"
#include "brasko/calc/AutoHaulKernelTypes.h"
#include "brasko/calc/AutoHaulLanes.h"
#include "brasko/calc/AutoHaulSolver.h"
#include "brasko/calc/AutoHaulWorkers.h"
#include "platform/core/Format.h"
#include "platform/core/Memory.h"
#include "platform/core/Progress.h"

namespace brasko {

namespace {

constexpr double eps = kHaulEps;

using haul_arena::WorkVector;
using haul_lanes::VectorUnit;
using namespace haul_pairs;

// An occupied cell of a row: its column, its cost and the sweep in which
// it last became occupied (0: before the first).
struct Occupied {
  int col;
  int since;
  double cost;
};

class RectangleSweeps {
 public:
  explicit RectangleSweeps(AutoHaulProblem& pr)
      : arena_(pr.HaulVolumes.size() * sizeof(double), ColumnCopyBytes(pr)),
        pr_(pr),
        X_(pr.HaulVolumes),
        cost_(pr.HaulCosts),
        R_(pr.HaulSourceCount()),
        C_(pr.HaulSinkCount()),
        rows_(static_cast<std::size_t>(R_), Mem()),
        rowChanged_(static_cast<std::size_t>(R_), 0, Mem()),
        streamOf_(static_cast<std::size_t>(C_), -1, Mem()) {
    for (int i = 0; i < R_; ++i) {
      const double* x = &X_[Cell(i, 0)];
      for (int j = 0; j < C_; ++j) {
        if (x[j] >= eps) rows_[i].push_back({j, 0, cost_[Cell(i, j)]});
      }
    }
    CopyCostsByColumn();
  }

  // The costs column by column, when the copy fits the budget (and memory):
  // the streams then read a column's costs in order instead of a row apart.
  // The bytes of the copy by column, or 0 when it would exceed its budget.
  // The copy is followed by kColumnPad zeros: the eight-lane tests read up
  // to seven costs past a column's last row.
  static constexpr std::size_t kColumnPad = 8;
  static std::size_t ColumnCopyBytes(const AutoHaulProblem& pr) {
    const std::size_t cells =
        static_cast<std::size_t>(pr.HaulSourceCount()) * static_cast<std::size_t>(pr.HaulSinkCount());
    return cells == 0 || cells > pr.Tuning.columnCopyBudget / sizeof(double) ? 0
                                                                             : (cells + kColumnPad) * sizeof(double);
  }

  void CopyCostsByColumn() {
    const std::size_t bytes = ColumnCopyBytes(pr_);
    if (bytes == 0) return;
    const std::size_t cells = static_cast<std::size_t>(R_) * static_cast<std::size_t>(C_);
    // Every element is written below, at once: on large pages, backed in
    // one step, that costs a fault per 2 MiB instead of one per 4 KiB. The
    // copy lies in front of the lists' block where there is one.
    if (arena_.head() != nullptr) {
      byColumnCost_ = ColumnCopy(static_cast<double*>(arena_.head()), FreeCopy{0});
    } else {
      byColumnCost_ = ColumnCopy(static_cast<double*>(platform::AllocateLargePaged(bytes)), FreeCopy{bytes});
    }
    if (!byColumnCost_) return;
    platform::PrepareForWriting(byColumnCost_.get(), bytes);
    std::fill_n(byColumnCost_.get() + cells, kColumnPad, 0.0);
    constexpr int kTile = 32;
    const int tiles = (C_ + kTile - 1) / kTile;
    haul_workers::ParallelFor(tiles, haul_workers::WorkerCount(2.0 * double(cells)), [&](int tile, int) {
      const int j0 = tile * kTile, j1 = std::min(C_, j0 + kTile);
      for (int i0 = 0; i0 < R_; i0 += kTile) {
        const int i1 = std::min(R_, i0 + kTile);
        for (int j = j0; j < j1; ++j) {
          double* to = CopiedColumn(j);
          for (int i = i0; i < i1; ++i) to[i] = cost_[Cell(i, j)];
        }
      }
    });
  }

  void Run() {
    int exchanges = 0;
    do {
      ++sweep_;
      platform::Progress().SetLine1(platform::Format("自動運土の計算中です [loop:%3d回]", sweep_));
      platform::Progress().Refresh();
      exchanges_ = 0;
      listedFor_ = -1;
      ListNewlyOccupied();
      for (int i = 0; i + 1 < R_; ++i) WalkRow(i);
      exchanges = exchanges_;
    } while (exchanges > 0);
  }

 private:
  // The place of cell (i, j) in the matrices, as AutoHaulProblem::Cell
  // finds it, without asking the problem for the number of sinks.
  std::size_t Cell(int i, int j) const {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(C_) + static_cast<std::size_t>(j);
  }
  const double* CostRow(int i) const { return &cost_[Cell(i, 0)]; }
  // The costs of column c, row by row, in the copy by column (when there
  // is one).
  double* CopiedColumn(int c) const {
    return byColumnCost_.get() + static_cast<std::size_t>(c) * static_cast<std::size_t>(R_);
  }
  bool Recent(const Occupied& o) const { return o.since >= sweep_ - 1; }

  // The occupied cells that became occupied since the start of the last
  // sweep, row by row; cells occupied during this sweep are added as they
  // come.
  void ListNewlyOccupied() {
    recent_.clear();
    recentInOrder_ = 0;
    addedBelow_.assign(static_cast<std::size_t>(R_), 0);
    addedPassed_ = 0;
    // In the first sweep every occupied cell is recent: no top cell looks
    // at the list.
    if (sweep_ == 1) return;
    for (int i = 0; i < R_; ++i) {
      for (const Occupied& o : rows_[i]) {
        if (Recent(o)) recent_.push_back(i, o.col, o.cost);
      }
    }
    recentInOrder_ = recent_.size();
  }

  // The recent cells added during the sweep lie in no order; those not
  // below the walked row can no longer pair with a top cell. They are
  // dropped (the others keeping their order) once they are the greater part.
  void DropAddedAbove(int i) {
    addedPassed_ += addedBelow_[i];
    addedBelow_[i] = 0;
    const int n = recent_.size(), from = static_cast<int>(recentInOrder_);
    if (addedPassed_ < 64 || 2 * addedPassed_ < n - from) return;
    int kept = from;
    for (int k = from; k < n; ++k) {
      if (recent_.row[k] <= i) continue;
      recent_.row[kept] = recent_.row[k], recent_.col[kept] = recent_.col[k], recent_.cost[kept] = recent_.cost[k];
      ++kept;
    }
    recent_.row.resize(kept), recent_.col.resize(kept), recent_.cost.resize(kept);
    addedPassed_ = 0;
  }

  // The occupied cells below row i as the walk of row i found them, with
  // their costs and the costs of row i in their columns, in row-major order
  // and again in column-major order; cells occupied later are kept apart. A
  // cell emptied since stays listed: its rectangles fail when visited.
  //
  // Rows whose occupied cells have not changed since an earlier row of the
  // sweep listed them are copied from those lists, a run of such rows at a
  // time; the others are read from their rows.
  void ListCellsBelow(int i) {
    if (belowListed_) return;
    belowListed_ = true;
    if (listedFor_ >= 0 && CarryLists(i)) return;
    laterBelow_.clear();
    const double* ci = CostRow(i);
    const bool fromLast = listedFor_ >= 0;
    listedFor_ = i;
    std::swap(byRow_, lastByRow_);
    std::swap(rowStart_, lastRowStart_);
    std::size_t n = 0;
    for (int i2 = i + 1; i2 < R_; ++i2) n += rows_[i2].size();
    byRow_.resize(n);
    byColumn_.resize(n);
    n = 0;
    rowStart_.resize(static_cast<std::size_t>(R_) + 1);
    for (int i2 = i + 1; i2 < R_;) {
      if (fromLast && !rowChanged_[i2]) {
        int end = i2 + 1;
        while (end < R_ && !rowChanged_[end]) ++end;
        const int from = lastRowStart_[i2], count = lastRowStart_[end] - from;
        haul_lanes::CopyCells(unit_, lastByRow_, from, count, byRow_, static_cast<int>(n));
        for (int r = i2; r < end; ++r) rowStart_[r] = static_cast<int>(n) + lastRowStart_[r] - from;
        n += static_cast<std::size_t>(count);
        i2 = end;
        continue;
      }
      rowChanged_[i2] = 0;
      rowStart_[i2] = static_cast<int>(n);
      for (const Occupied& q : rows_[i2]) {
        byRow_.row[n] = i2, byRow_.col[n] = q.col, byRow_.cost[n] = q.cost;
        ++n;
      }
      ++i2;
    }
    rowStart_[R_] = static_cast<int>(n);
    columnStart_.assign(static_cast<std::size_t>(C_) + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
      byRow_.top[k] = ci[byRow_.col[k]];
      ++columnStart_[byRow_.col[k] + 1];
    }
    for (int c = 0; c < C_; ++c) columnStart_[c + 1] += columnStart_[c];
    columnFill_.assign(columnStart_.begin(), columnStart_.end() - 1);
    for (std::size_t k = 0; k < n; ++k) {
      const int c = byRow_.col[k];
      byColumn_.Set(static_cast<std::size_t>(columnFill_[c]++), byRow_.row[k], c, byRow_.cost[k], byRow_.top[k]);
    }
  }

  // Takes the lists an earlier row of the sweep made on for row i, when the
  // cells occupied below since are few: they stay apart, as those occupied
  // during a walk do, and the lists' rows down to i are passed over (their
  // cells are never below i). Only the costs of row i in the cells' columns
  // change. False when the lists are to be made again.
  //
  // Of the cells kept apart, those empty again are dropped: none of their
  // rectangles can exchange while they are empty, and a cell occupied again
  // comes back as a cell occupied since, with its rectangles then.
  bool CarryLists(int i) {
    int kept = 0;
    const int n = laterBelow_.size();
    for (int k = 0; k < n; ++k) {
      if (laterBelow_.row[k] <= i || X_[Cell(laterBelow_.row[k], laterBelow_.col[k])] < eps) continue;
      laterBelow_.Set(static_cast<std::size_t>(kept++), laterBelow_.row[k], laterBelow_.col[k], laterBelow_.cost[k],
                      0.0);
    }
    laterBelow_.resize(static_cast<std::size_t>(kept));
    if (kept > carriedCells_) return false;
    const double* ci = CostRow(i);
    for (int k = 0; k < kept; ++k) laterBelow_.top[k] = ci[laterBelow_.col[k]];
    haul_lanes::TakeCosts(unit_, ci, byRow_.col.data(), byRow_.top.data(), rowStart_[i + 1], byRow_.size());
    haul_lanes::TakeColumnCosts(unit_, ci, C_, byColumn_.col.data(), byColumn_.top.data(), 0, byColumn_.size());
    return true;
  }

  // The rectangles of top row i that would empty (i, c) and a cell of the
  // lists below, in the sweep's order, found as the walk needs them: first
  // those with the other cell left of c (key (col, row, c): column-major
  // order), then those with it right of c (key (c, row, col): row-major
  // order). While (i, c) stays occupied its next rectangle waits in the
  // heap; once it is empty the stream waits for it to be occupied again
  // (its rectangles cannot exchange without it) and then goes on from there.
  struct Stream {
    int col = 0;
    bool left = true;        // in the column-major part
    int pos = 0;             // next cell to look at in that part
    bool waiting = false;    // its next rectangle is in the heap
    int laterSeen = 0;       // cells of laterBelow_ looked at
    std::size_t column = 0;  // costs of column col in the rows below, in columnPool_
    std::size_t blocks = 0;  // which blocks of them are looked up, in blockKnown_
    // The rectangle it waited for when its cell emptied (hi and lo of the
    // heap's entry), if it left the heap for that.
    bool parked = false;
    uint64_t parkedHi = 0, parkedLo = 0;
  };

  // The costs of a stream's column below row i are looked up a block of
  // rows at a time (a fixed stride the hardware sees ahead), when a cell in
  // the block is first looked at.
  static constexpr int kBlockRows = 16;

  double CostInColumn(int i, const Stream& st, int row) {
    if (byColumnCost_) return CopiedColumn(st.col)[row];
    const int rel = row - i - 1;
    const std::size_t block = st.blocks + static_cast<std::size_t>(rel / kBlockRows);
    if (!blockKnown_[block]) {
      blockKnown_[block] = 1;
      const int first = rel - rel % kBlockRows;
      const int last = std::min(first + kBlockRows, R_ - i - 1);
      const std::size_t stride = static_cast<std::size_t>(C_);
      const double* from = &cost_[Cell(i + 1 + first, st.col)];
      double* to = &columnPool_[st.column + static_cast<std::size_t>(first)];
      for (int k = 0; k < last - first; ++k) to[k] = from[static_cast<std::size_t>(k) * stride];
    }
    return columnPool_[st.column + static_cast<std::size_t>(rel)];
  }

  Stream& StreamOf(int i, int c) {
    int& slot = streamOf_[c];
    if (slot >= 0) return streams_[slot];
    // The stream reads the costs of its column in the rows below, in no
    // order the hardware foresees: they are asked for at once.
    if (byColumnCost_) {
      const double* column = CopiedColumn(c);
      const char* from = reinterpret_cast<const char*>(column + i + 1);
      const char* to = reinterpret_cast<const char*>(column + R_);
      for (; from < to; from += 64) __builtin_prefetch(from);
    }
    ListCellsBelow(i);
    slot = static_cast<int>(streamsUsed_++);
    if (streams_.size() < streamsUsed_) streams_.emplace_back();
    slottedColumns_.push_back(c);
    Stream& st = streams_[slot];
    st = Stream{};
    st.col = c;
    if (byColumnCost_) return st;
    // The pool only grows: a block's costs are written before they are read.
    st.column = columnPoolUsed_;
    columnPoolUsed_ += static_cast<std::size_t>(R_ - i - 1);
    if (columnPool_.size() < columnPoolUsed_) columnPool_.resize(std::max(columnPoolUsed_, 2 * columnPool_.size()));
    st.blocks = blockKnown_.size();
    blockKnown_.resize(blockKnown_.size() + static_cast<std::size_t>((R_ - i - 1 + kBlockRows - 1) / kBlockRows), 0);
    return st;
  }

  // Puts the stream at its first rectangle after `after`, a rectangle of
  // the walk or one before all. Only the cells of after's left column (in
  // the column-major part) or of its lower row (in the row-major part) can
  // go either way; those before them come before it, those after after it.
  void Seek(int i, Stream& st, const Rect& after) const {
    const int c = st.col;
    const int leftEnd = columnStart_[c];
    int l = leftEnd;
    if (after.j < 0) {
      l = 0;
    } else if (after.j < c) {
      l = columnStart_[after.j];
      const int end = columnStart_[after.j + 1];
      while (l < end && !(after < Rect{after.j, byColumn_.row[l], c})) ++l;
    }
    if (l != leftEnd) {
      st.left = true;
      st.pos = l;
      return;
    }
    st.left = false;
    if (after.j != c) {
      st.pos = after.j < c ? rowStart_[i + 1] : byRow_.size();
      return;
    }
    int k = rowStart_[after.i2];
    const int end = rowStart_[after.i2 + 1];
    while (k < end && !(after < Rect{c, after.i2, byRow_.col[k]})) ++k;
    st.pos = k;
  }

  // The first k in [lo, hi) where `is` holds, `is` being false before it
  // and true from it on; hi when none.
  template <class Pred>
  static int FirstWhere(int lo, int hi, Pred is) {
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (is(mid))
        hi = mid;
      else
        lo = mid + 1;
    }
    return lo;
  }

  // What a stream found: its next rectangle, nothing more, or only that its
  // rectangles before `next` do not empty its cells (it looks at up to
  // lookAhead_ cells at a time, and goes on only when the walk gets there
  // while (i, c) is still occupied).
  enum class Found { Rect, Nothing, LookedUpTo };

  // Moves the stream to its next rectangle from its position on.
  Found Advance(int i, Stream& st, Rect& next) {
    const int c = st.col;
    const double cp = CostRow(i)[c];
    int budget = lookAhead_;
    if (st.left) {
      const int end = columnStart_[c];
      const int to = std::min(end, st.pos + budget);
      const int hit = FirstEmptying<true>(i, st, byColumn_, st.pos, to, cp, -1);
      if (hit < to || to < end) {
        st.pos = hit;
        next = Rect{byColumn_.col[hit], byColumn_.row[hit], c};
        return hit < to ? Found::Rect : Found::LookedUpTo;
      }
      budget -= to - st.pos;
      st.left = false;
      st.pos = rowStart_[i + 1];
    }
    // The cells left of c are looked at too (their keys keep the order) and
    // never pass: a test is cheaper than a branch that goes either way.
    const int end = byRow_.size();
    const int to = std::min(end, st.pos + std::max(budget, 1));
    const int hit = FirstEmptying<false>(i, st, byRow_, st.pos, to, cp, c);
    if (hit < to || to < end) {
      st.pos = hit;
      next = Rect{c, byRow_.row[hit], byRow_.col[hit]};
      return hit < to ? Found::Rect : Found::LookedUpTo;
    }
    st.pos = end;
    return Found::Nothing;
  }

  // The first t in [from, to) whose cell (right of column `right` when
  // that is not -1) lies below row i and empties with (i, st.col) of cost
  // cp, or `to`. With the
  // costs by column at hand, several cells at a time where the processor
  // can.
  // The cells of b come row by row unless `Scattered`.
  template <bool Scattered>
  int FirstEmptying(int i, const Stream& st, const BelowCells& b, int from, int to, double cp, int right) {
    if (byColumnCost_) {
      return haul_lanes::FirstEmptying<Scattered>(unit_, b, from, to, cp, right, i, CopiedColumn(st.col));
    }
    for (int t = from; t < to; ++t) {
      if (b.row[t] <= i) continue;
      if ((b.col[t] > right) & Empties(cp, b.cost[t], b.top[t], CostInColumn(i, st, b.row[t]))) return t;
    }
    return to;
  }

  // The t in [from, to), in order, whose cell of laterBelow_ lies below row i,
  // empties with (i, st.col) of cost cp and spans with it a rectangle after
  // `after`: written to laterHits_, their number returned.
  int LaterEmptying(int i, const Stream& st, int from, int to, double cp, const Rect& after) {
    if (laterHits_.size() < static_cast<std::size_t>(to)) laterHits_.resize(static_cast<std::size_t>(to));
    int* hits = laterHits_.data();
    if (byColumnCost_) {
      return haul_lanes::EmptyingAfter(unit_, laterBelow_, from, to, cp, st.col, i, CopiedColumn(st.col), after, hits);
    }
    int found = 0;
    for (int t = FirstEmptying<true>(i, st, laterBelow_, from, to, cp, -1); t < to;
         t = FirstEmptying<true>(i, st, laterBelow_, t + 1, to, cp, -1)) {
      if (after < Spanned(st.col, laterBelow_.row[t], laterBelow_.col[t])) hits[found++] = t;
    }
    return found;
  }

  // Lets the stream of (i, c) go on from its position: its next rectangle,
  // or the place to look further, waits in the heap.
  void Resume(int i, Stream& st, int stream) {
    Waiting next;
    if (NextOf(i, st, stream, next)) PushWaiting(next);
  }

  // (i, c) is occupied at rectangle `after`: its rectangles after that one
  // join the walk.
  void AddWithCellsBelow(int i, int c, const Rect& after) {
    Stream& st = StreamOf(i, c);
    if (!st.waiting) {
      // A stream that left the heap when its cell emptied takes up again
      // the rectangle it waited for, when that still lies ahead: it had
      // found nothing before it.
      const Waiting parked{st.parkedHi, st.parkedLo};
      if (st.parked && after < parked.rect()) {
        st.waiting = true;
        PushWaiting(parked);
      } else {
        Seek(i, st, after);
        Resume(i, st, streamOf_[c]);
      }
      st.parked = false;
    }
    // The cells below occupied since the lists were made and since (i, c)
    // was last occupied; those before were added then, or when they came
    // while (i, c) was occupied. Those empty again are passed over: a cell
    // occupied again comes with its rectangles with the occupied cells of
    // row i then.
    const double cp = CostRow(i)[c];
    const int end = laterBelow_.size();
    const int found = LaterEmptying(i, st, st.laterSeen, end, cp, after);
    for (int k = 0; k < found; ++k) {
      const int t = laterHits_[k];
      const int row = laterBelow_.row[t], col = laterBelow_.col[t];
      if (X_[Cell(row, col)] >= eps) Push(Spanned(c, row, col), c);
    }
    st.laterSeen = end;
  }

  // Adds the rectangles of top row i that would empty an occupied cell of
  // row i and (i2, c2), and come after `after`.
  void AddWithCellsOfRow(int i, int i2, int c2, const Rect& after) {
    const double* ci = CostRow(i);
    const double* c2row = CostRow(i2);
    const double cq = byColumnCost_ ? CopiedColumn(c2)[i2] : c2row[c2];
    // The costs of row i2 in the columns of row i come from the copy by
    // column when there is one: the streams of row i read those columns.
    const double* byColumn = byColumnCost_ ? &byColumnCost_[static_cast<std::size_t>(i2)] : nullptr;
    const std::size_t R = static_cast<std::size_t>(R_);
    // (i2, c2) is the last of laterBelow_ when the lists were made before:
    // the streams of row i that have looked at all the cells before it need
    // not look at it when their cells are occupied again (what they would
    // add then, this adds now).
    const int last = laterBelow_.size() - 1;
    const bool listedLast = last >= 0 && laterBelow_.row[last] == i2 && laterBelow_.col[last] == c2;
    for (const Occupied& p : rows_[i]) {
      if (listedLast && streamOf_[p.col] >= 0 && streams_[streamOf_[p.col]].laterSeen == last) {
        streams_[streamOf_[p.col]].laterSeen = last + 1;
      }
      const double g2 = byColumn ? byColumn[static_cast<std::size_t>(p.col) * R] : c2row[p.col];
      if (!Empties(ci[p.col], cq, ci[c2], g2)) continue;
      const Rect r = Spanned(p.col, i2, c2);
      if (after < r) Push(r, p.col);
    }
  }

  // A rectangle waiting in the heap, alone or as the next of a stream. It
  // was found by the test of its dearer diagonal, so which diagonal that is
  // is known: the main one when the top cell found is its left one.
  // Its 128 bits are j, i2, j2 and a tag, 32 each from the top, so that one
  // unsigned comparison orders rectangles as the sweep does (entries of the
  // same rectangle in any order among themselves) and the heap moves 16
  // bytes a step. The tag is 2 * stream + 1 for a stream that looks on from
  // here, 2 * stream for a stream's rectangle, kAlone + 1 for a rectangle
  // alone whose dearer diagonal is the main one, kAlone for one whose is
  // the cross one. Columns and streams (fewer than the columns) are ints, so
  // 2 * stream + 1 stays below kAlone.
  static constexpr uint32_t kAlone = 0xFFFFFFFEu;
  struct Waiting {
    uint64_t hi;  // j << 32 | i2
    uint64_t lo;  // j2 << 32 | tag
    unsigned __int128 Order() const { return static_cast<unsigned __int128>(hi) << 64 | lo; }
    friend bool operator<(const Waiting& a, const Waiting& b) { return a.Order() < b.Order(); }
    Rect rect() const {
      return {static_cast<int>(hi >> 32), static_cast<int>(static_cast<uint32_t>(hi)), static_cast<int>(lo >> 32)};
    }
    uint32_t tag() const { return static_cast<uint32_t>(lo); }
  };

  // Adds rectangle r found from its top cell in column topCol.
  // The rectangle is visited only once the walk gets there; the volumes of
  // its lower cells (rows apart in memory) are asked for now so that they
  // are at hand then.
  // What the stream of (i, c) waits for next, if anything.
  bool NextOf(int i, Stream& st, int stream, Waiting& w) {
    Rect next;
    const Found found = Advance(i, st, next);
    st.waiting = found != Found::Nothing;
    if (st.waiting) w = Entry(next, st.col, stream, found == Found::LookedUpTo);
    return st.waiting;
  }

  Waiting Entry(const Rect& r, int topCol, int stream = -1, bool lookFurther = false) {
    if (!lookFurther) {
      __builtin_prefetch(&X_[Cell(r.i2, r.j)]);
      __builtin_prefetch(&X_[Cell(r.i2, r.j2)]);
    }
    const uint32_t tag =
        stream >= 0 ? 2 * static_cast<uint32_t>(stream) + (lookFurther ? 1 : 0) : kAlone + (r.j == topCol ? 1 : 0);
    return {static_cast<uint64_t>(static_cast<uint32_t>(r.j)) << 32 | static_cast<uint32_t>(r.i2),
            static_cast<uint64_t>(static_cast<uint32_t>(r.j2)) << 32 | tag};
  }
  void Push(const Rect& r, int topCol) { PushWaiting(Entry(r, topCol)); }
  // The rectangles alone and the streams wait in two heaps: a stream's next
  // rectangle, which takes the place of the one just visited, then sinks
  // only among the few streams. The first of the walk is the lesser of
  // their firsts.
  void PushWaiting(const Waiting& w) { HeapPush(w.tag() >= kAlone ? alone_ : heap_, w); }
  static void HeapPush(WorkVector<Waiting>& heap, const Waiting& w) {
    heap.push_back(w);
    RiseFrom(heap, heap.size() - 1, w);
  }
  // w takes place `hole` and rises above the parents greater than it.
  static void RiseFrom(WorkVector<Waiting>& heap, std::size_t hole, const Waiting& w) {
    Waiting* h = heap.data();
    while (hole > 0) {
      const std::size_t parent = (hole - 1) / 2;
      if (!(w < h[parent])) break;
      h[hole] = h[parent];
      hole = parent;
    }
    h[hole] = w;
  }

  // Puts w in the place of the first of the heap (removed) and lets it sink
  // to its place. The lesser child is chosen without a branch: which one it
  // is cannot be foreseen.
  static void ReplaceFirst(WorkVector<Waiting>& heap, const Waiting& w) { SinkFrom(heap, 0, w); }
  // w takes place `hole` and sinks below the lesser of its children.
  static void SinkFrom(WorkVector<Waiting>& heap, std::size_t hole, const Waiting& w) {
    const std::size_t n = heap.size();
    Waiting* h = heap.data();
    for (;;) {
      std::size_t child = 2 * hole + 1;
      if (child >= n) break;
      if (child + 1 < n) child += h[child + 1] < h[child];
      if (!(h[child] < w)) break;
      h[hole] = h[child];
      hole = child;
    }
    h[hole] = w;
  }
  static void PopFirst(WorkVector<Waiting>& heap) {
    const Waiting last = heap.back();
    heap.pop_back();
    if (!heap.empty()) ReplaceFirst(heap, last);
  }

  void WalkRow(int i) {
    walkRow_ = i;
    // The costs and volumes of the next row are asked for now: the walk of
    // this one takes long enough for them to arrive, and the next walk
    // reads them all over, its lists first.
    if (i + 1 < R_) {
      const char* costs = reinterpret_cast<const char*>(CostRow(i + 1));
      const char* volumes = reinterpret_cast<const char*>(&X_[Cell(i + 1, 0)]);
      for (std::size_t b = 0; b < static_cast<std::size_t>(C_) * sizeof(double); b += 64) {
        __builtin_prefetch(costs + b);
        __builtin_prefetch(volumes + b);
      }
    }
    heap_.clear();
    alone_.clear();
    belowListed_ = false;
    for (const int c : slottedColumns_) streamOf_[c] = -1;
    slottedColumns_.clear();
    streamsUsed_ = 0;
    columnPoolUsed_ = 0;
    blockKnown_.clear();
    if (sweep_ > 1) DropAddedAbove(i);
    const Rect before{-1, -1, -1};
    const double* ci = CostRow(i);
    for (const Occupied& p : rows_[i]) {
      if (Recent(p)) {
        AddWithCellsBelow(i, p.col, before);
        continue;
      }
      // The recent cells below: those listed at the start from row i + 1 on,
      // and those added since.
      const double cp = ci[p.col];
      // The costs of column p.col come from the copy by column when there
      // is one (the rows listed at the start come in order).
      const double* columnP = byColumnCost_ ? CopiedColumn(p.col) : nullptr;
      const int n = recent_.size();
      const int first = FirstWhere(0, static_cast<int>(recentInOrder_), [&](int k) { return recent_.row[k] > i; });
      for (int k = first; k < n; ++k) {
        if (columnP) {
          k = haul_lanes::NextRecentEmptying(unit_, recent_, k, n, i, cp, ci, columnP);
          if (k == n) break;
        } else if (recent_.row[k] <= i ||
                   !Empties(cp, recent_.cost[k], ci[recent_.col[k]], cost_[Cell(recent_.row[k], p.col)])) {
          continue;
        }
        if (X_[Cell(recent_.row[k], recent_.col[k])] >= eps)
          Push(Spanned(p.col, recent_.row[k], recent_.col[k]), p.col);
      }
    }
    Rect last = before;
    // The first of the heap stays there while it is visited: whatever the
    // visit adds comes after it. A stream that goes on then takes its place.
    for (;;) {
      const bool fromAlone = heap_.empty() || (!alone_.empty() && alone_.front() < heap_.front());
      if (fromAlone && alone_.empty()) break;
      WorkVector<Waiting>& heap = fromAlone ? alone_ : heap_;
      streamAtFront_ = !fromAlone;
      const Rect r = heap.front().rect();
      const uint32_t tag = heap.front().tag();
      const bool alone = tag >= kAlone;
      const int stream = alone ? -1 : static_cast<int>(tag >> 1);
      const bool lookFurther = !alone && (tag & 1) != 0;
      const bool mainDearer = alone ? tag == kAlone + 1 : r.j == streams_[stream].col;
      if (!lookFurther && !(r == last)) {
        last = r;
        Visit(i, r, mainDearer);
      }
      if (stream >= 0) {
        Stream& st = streams_[stream];
        if (X_[Cell(i, st.col)] < eps) {
          st.waiting = false;
        } else {
          if (!lookFurther) ++st.pos;
          Waiting next;
          if (NextOf(i, st, stream, next)) {
            ReplaceFirst(heap_, next);
            continue;
          }
        }
      }
      PopFirst(heap);
    }
  }

  // The sweep's step at rectangle (i, r.j, r.i2, r.j2).
  // With main diagonal A = cost (i, j) + cost (i2, j2) and cross diagonal
  // B = cost (i, j2) + cost (i2, j): when B > A + eps the cross cells give
  // the smaller of their volumes to the main ones, when A > B + eps the other
  // way round. Which of the two holds came with the rectangle.
  void Visit(int i, const Rect& r, bool mainDearer) {
    const int j = r.j, i2 = r.i2, j2 = r.j2;
    if (!mainDearer) {
      const double q = std::min(X_[Cell(i, j2)], X_[Cell(i2, j)]);
      if (q >= eps) Move(i, r, q, {i, j}, {i2, j2}, {i, j2}, {i2, j});
    } else {
      const double q = std::min(X_[Cell(i, j)], X_[Cell(i2, j2)]);
      if (q >= eps) Move(i, r, q, {i, j2}, {i2, j}, {i, j}, {i2, j2});
    }
  }

  struct At {
    int i, j;
  };

  // Moves q from the cells `from` (top, bottom) to the cells `to` (top,
  // bottom) and keeps the occupancy and the rectangles ahead up to date.
  void Move(int i, const Rect& r, double q, At toTop, At toBottom, At fromTop, At fromBottom) {
    ++exchanges_;
    const bool topWas = X_[Cell(toTop.i, toTop.j)] >= eps;
    const bool bottomWas = X_[Cell(toBottom.i, toBottom.j)] >= eps;
    X_[Cell(toTop.i, toTop.j)] += q;
    X_[Cell(toBottom.i, toBottom.j)] += q;
    X_[Cell(fromTop.i, fromTop.j)] -= q;
    X_[Cell(fromBottom.i, fromBottom.j)] -= q;
    for (const At& a : {fromTop, fromBottom}) {
      if (X_[Cell(a.i, a.j)] < eps) Vacate(a);
    }
    const bool topIs = X_[Cell(toTop.i, toTop.j)] >= eps;
    const bool bottomIs = X_[Cell(toBottom.i, toBottom.j)] >= eps;
    if (!topWas && topIs) Occupy(toTop);
    if (!bottomWas && bottomIs) Occupy(toBottom);
    if (!topWas && topIs) AddWithCellsBelow(i, toTop.j, r);
    if (!bottomWas && bottomIs) AddWithCellsOfRow(i, toBottom.i, toBottom.j, r);
  }

  // Rows keep their occupied cells in column order.
  void Occupy(At a) {
    // Rows are short: the cell goes in from the end, the cells right of it
    // moving up one by one.
    auto& row = rows_[a.i];
    // A cell below the walked row that becomes occupied lies in the column
    // of a top cell whose stream has just read that column's costs in the
    // copy by column: its cost is taken from there, not from a row of the
    // matrix far from the walk.
    const double own = byColumnCost_ && a.i > walkRow_ ? CopiedColumn(a.j)[a.i] : cost_[Cell(a.i, a.j)];
    const Occupied cell{a.j, sweep_, own};
    row.push_back(cell);
    std::size_t k = row.size() - 1;
    for (; k > 0 && row[k - 1].col > a.j; --k) row[k] = row[k - 1];
    row[k] = cell;
    rowChanged_[a.i] = 1;
    if (sweep_ > 1) {
      recent_.push_back(a.i, a.j, own);
      if (a.i > walkRow_)
        ++addedBelow_[a.i];
      else
        ++addedPassed_;
    }
    if (listedFor_ >= 0 && a.i > walkRow_) {
      laterBelow_.push_back(a.i, a.j, own, CostRow(walkRow_)[a.j]);
    }
  }

  void Vacate(At a) {
    auto& row = rows_[a.i];
    const std::size_t n = row.size();
    std::size_t k = 0;
    while (k < n && row[k].col < a.j) ++k;
    if (k < n && row[k].col == a.j) {
      for (; k + 1 < n; ++k) row[k] = row[k + 1];
      row.pop_back();
    }
    rowChanged_[a.i] = 1;
    if (a.i == walkRow_) StopStream(a.j);
  }

  // The top cell in column c is empty: none of its stream's rectangles can
  // exchange until it is occupied again, and then the stream goes on from
  // there. Its next rectangle leaves the heap now rather than be visited
  // in vain (unless it is the one being visited). The streams are few.
  void StopStream(int c) {
    const int stream = streamOf_[c];
    if (stream < 0 || !streams_[stream].waiting) return;
    const std::size_t n = heap_.size();
    std::size_t k = 0;
    while (k < n && (heap_[k].tag() >> 1) != static_cast<uint32_t>(stream)) ++k;
    if (k == n || (k == 0 && streamAtFront_)) return;
    streams_[stream].waiting = false;
    streams_[stream].parked = true;
    streams_[stream].parkedHi = heap_[k].hi;
    streams_[stream].parkedLo = heap_[k].lo;
    const Waiting last = heap_.back();
    heap_.pop_back();
    if (k == heap_.size()) return;
    // The last takes the place of the one removed and rises or sinks (never
    // to the first place: that one is the least).
    if (k > 0 && last < heap_[(k - 1) / 2]) {
      RiseFrom(heap_, k, last);
    } else {
      SinkFrom(heap_, k, last);
    }
  }

  std::pmr::memory_resource* Mem() { return arena_.get(); }

  haul_arena::WorkArena arena_;  // first: the lists below live in it
  AutoHaulProblem& pr_;
  std::vector<double>& X_;
  const std::vector<double>& cost_;
  const int R_, C_;
  WorkVector<WorkVector<Occupied>> rows_;
  RecentCells recent_{Mem()};
  std::size_t recentInOrder_ = 0;  // the first ones, listed row by row
  // Of the recent cells added since: how many lie in each row below the
  // walked one, and how many lie no lower than it.
  WorkVector<int> addedBelow_{Mem()};
  int addedPassed_ = 0;
  WorkVector<Waiting> heap_{Mem()}, alone_{Mem()};  // the streams', the rectangles alone
  int walkRow_ = 0;
  bool streamAtFront_ = false;  // the rectangle being visited is a stream's
  bool belowListed_ = false;
  BelowCells byRow_{Mem()}, byColumn_{Mem()};
  // The row-major lists an earlier row of this sweep made (listedFor_, -1
  // for none), and which rows have changed since.
  BelowCells lastByRow_{Mem()};
  WorkVector<int> lastRowStart_{Mem()};
  int listedFor_ = -1;
  WorkVector<unsigned char> rowChanged_;
  WorkVector<int> columnStart_{Mem()}, columnFill_{Mem()};
  WorkVector<int> rowStart_{Mem()};  // in byRow_: the first cell of each row below the walked one
  BelowCells laterBelow_{Mem()};
  WorkVector<int> laterHits_{Mem()};  // what LaterEmptying found
  struct FreeCopy {
    std::size_t bytes;  // 0: the copy is the head of the lists' block
    void operator()(double* p) const {
      if (bytes > 0) platform::FreeLargePaged(p, bytes);
    }
  };
  using ColumnCopy = std::unique_ptr<double[], FreeCopy>;
  ColumnCopy byColumnCost_{nullptr, FreeCopy{0}};  // cost (i, j) at j * R + i, or none
  WorkVector<double> columnPool_{Mem()};
  std::size_t columnPoolUsed_ = 0;
  WorkVector<unsigned char> blockKnown_{Mem()};
  WorkVector<Stream> streams_{Mem()};
  std::size_t streamsUsed_ = 0;
  WorkVector<int> streamOf_, slottedColumns_{Mem()};
  const int lookAhead_ = std::max(1, pr_.Tuning.lookAhead);
  const int carriedCells_ = pr_.Tuning.carriedCells;
  const VectorUnit unit_ = haul_lanes::UnitFor(pr_.Tuning.lanes);
  int sweep_ = 0;
  int exchanges_ = 0;
};

}  // namespace

// Mode 2 walks the pairs (a, b), a < b, of the cells holding more than eps
// when a sweep starts. A cell only loses volume unless it receives some, so
// a pair of cells that received nothing during a sweep and are still listed
// after it were both occupied at their visit: had the pair gained it would
// have exchanged and emptied one of them. So a later sweep needs only the
// pairs with a cell that received volume during the sweep before; the
// others are passed over without changing what the walk does, as a first
// cell leaves the walk only once it is empty.
int ImproveHaulByPairsFast(AutoHaulProblem& pr) {
  auto& X = pr.HaulVolumes;
  const auto& cost = pr.HaulCosts;
  const int R = pr.HaulSourceCount(), C = pr.HaulSinkCount();
  std::vector<std::size_t> cells, next;  // the listed cells, row-major
  std::vector<std::size_t> received;     // cells that received volume in the last sweep
  std::vector<char> fresh;               // per listed cell: received in the last sweep
  std::vector<int> freshAt;              // positions of those
  for (int i = 0; i < R; ++i) {
    for (int j = 0; j < C; ++j) {
      if (X[pr.Cell(i, j)] > eps) cells.push_back(pr.Cell(i, j));
    }
  }
  const std::size_t width = static_cast<std::size_t>(C);
  int sweep = 0;
  int exchanges = 0;
  do {
    ++sweep;
    platform::Progress().SetLine1(platform::Format("自動運土の計算中です　[loop:%3d回]", sweep));
    platform::Progress().Refresh();
    exchanges = 0;
    if (sweep > 1) {
      // Only the cells listed before and those that received can hold more
      // than eps now.
      std::sort(received.begin(), received.end());
      received.erase(std::unique(received.begin(), received.end()), received.end());
      next.clear();
      std::merge(cells.begin(), cells.end(), received.begin(), received.end(), std::back_inserter(next));
      next.erase(std::unique(next.begin(), next.end()), next.end());
      cells.clear();
      for (const std::size_t k : next) {
        if (X[k] > eps) cells.push_back(k);
      }
    }
    const int n = static_cast<int>(cells.size());
    fresh.assign(static_cast<std::size_t>(n), sweep == 1 ? 1 : 0);
    freshAt.clear();
    if (sweep > 1) {
      std::size_t u = 0;
      for (int t = 0; t < n; ++t) {
        while (u < received.size() && received[u] < cells[t]) ++u;
        if (u < received.size() && received[u] == cells[t]) {
          fresh[t] = 1;
          freshAt.push_back(t);
        }
      }
    }
    received.clear();
    auto tryPair = [&](std::size_t ka, int ra, int ca, int b) {
      const std::size_t kb = cells[b];
      const int rb = static_cast<int>(kb / width), cb = static_cast<int>(kb % width);
      if (X[kb] < eps || rb == ra || cb == ca) return;
      const std::size_t kab = pr.Cell(ra, cb), kba = pr.Cell(rb, ca);
      const double l = cost[ka] + cost[kb];
      const double o = cost[kab] + cost[kba];
      if (o + eps < l) {
        const double q = std::min(X[ka], X[kb]);
        if (q >= eps) {
          X[ka] -= q;
          X[kb] -= q;
          X[kab] += q;
          X[kba] += q;
          received.push_back(kab);
          received.push_back(kba);
          ++exchanges;
        }
      }
    };
    for (int a = 0; a + 1 < n; ++a) {
      const std::size_t ka = cells[a];
      if (X[ka] < eps) continue;
      const int ra = static_cast<int>(ka / width), ca = static_cast<int>(ka % width);
      if (fresh[a]) {
        for (int b = a + 1; b < n && X[ka] >= eps; ++b) tryPair(ka, ra, ca, b);
      } else {
        auto it = std::upper_bound(freshAt.begin(), freshAt.end(), a);
        for (; it != freshAt.end() && X[ka] >= eps; ++it) tryPair(ka, ra, ca, *it);
      }
    }
  } while (exchanges > 0);
  return 0;
}

int ImproveHaulByPairs(AutoHaulProblem& pr) {
  RectangleSweeps(pr).Run();
  return 0;
}

}  // namespace brasko
