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
//   walk takes the next rectangle of all streams from a small heap.
// - A stream pauses while its cell is empty (none of its rectangles can
//   exchange then) and goes on from the walk's place when the cell is
//   occupied again. A cell below that becomes occupied during the walk
//   adds its pairs with row i's cells ahead of the walk; rows below list it
//   when the walk reaches them.
// - A rectangle that exchanged leaves a cell of its pair empty, and one that
//   did not had a cell of its pair empty, so it can exchange in the next
//   sweep only once that cell has become occupied again. From the second
//   sweep on, a top cell occupied before the last sweep pairs only with
//   cells below that became occupied since.
//
// The streams read a copy of the costs made column by column, so that the
// costs of column c in the rows below lie in order.
//
// The pair sweeps of mode 2 (ImproveHaulByPairsFast) are here too.
#include "brasko/calc/AutoHaulPairs.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "brasko/calc/AutoHaulData.h"
#include "brasko/calc/AutoHaulSolver.h"
#include "brasko/calc/AutoHaulWorkers.h"
#include "platform/core/Format.h"
#include "platform/core/Progress.h"

namespace brasko {

namespace {

constexpr double eps = kHaulEps;

std::atomic<std::size_t> gColumnCopyBudget{std::size_t{256} << 20};

// A rectangle of the row being walked: its left column, lower row and right
// column, in the sweep's order.
struct Rect {
  int j, i2, j2;
  friend bool operator<(const Rect& a, const Rect& b) {
    if (a.j != b.j) return a.j < b.j;
    if (a.i2 != b.i2) return a.i2 < b.i2;
    return a.j2 < b.j2;
  }
  friend bool operator>(const Rect& a, const Rect& b) { return b < a; }
  friend bool operator==(const Rect& a, const Rect& b) = default;
};

// The rectangle spanned by (i, c) and (i2, c2), c != c2.
Rect Spanned(int c, int i2, int c2) { return c < c2 ? Rect{c, i2, c2} : Rect{c2, i2, c}; }

// Whether the rectangle of (i, c) with cost cp and (i2, c2) with cost cq
// would empty exactly these two cells; g1 = cost (i, c2), g2 = cost (i2, c).
// The two sums are those of the sweep's test (A and B in one order or the
// other), so this is that test.
bool Empties(double cp, double cq, double g1, double g2) { return cp + cq > g1 + g2 + eps; }

typedef double PairV4 __attribute__((vector_size(32), aligned(8)));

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
      : pr_(pr), X_(pr.HaulVolumes), cost_(pr.HaulCosts), R_(pr.HaulSourceCount()), C_(pr.HaulSinkCount()),
        rows_(static_cast<std::size_t>(R_)), streamOf_(static_cast<std::size_t>(C_), -1) {
    for (int i = 0; i < R_; ++i) {
      const double* x = &X_[pr_.Cell(i, 0)];
      for (int j = 0; j < C_; ++j) {
        if (x[j] >= eps) rows_[i].push_back({j, 0, cost_[pr_.Cell(i, j)]});
      }
    }
    CopyCostsByColumn();
  }

  // The costs column by column, when the copy fits the budget (and memory):
  // the streams then read a column's costs in order instead of a row apart.
  void CopyCostsByColumn() {
    const std::size_t cells = static_cast<std::size_t>(R_) * static_cast<std::size_t>(C_);
    if (cells == 0 || cells > gColumnCopyBudget / sizeof(double)) return;
    try {
      byColumnCost_.reset(new double[cells]);  // every element is written below
    } catch (const std::bad_alloc&) {
      return;
    }
    constexpr int kTile = 32;
    const int tiles = (C_ + kTile - 1) / kTile;
    haul_workers::ParallelFor(tiles, haul_workers::WorkerCount(2.0 * double(cells)), [&](int tile, int) {
      const int j0 = tile * kTile, j1 = std::min(C_, j0 + kTile);
      for (int i0 = 0; i0 < R_; i0 += kTile) {
        const int i1 = std::min(R_, i0 + kTile);
        for (int j = j0; j < j1; ++j) {
          double* to = &byColumnCost_[static_cast<std::size_t>(j) * R_];
          for (int i = i0; i < i1; ++i) to[i] = cost_[pr_.Cell(i, j)];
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
      ListNewlyOccupied();
      for (int i = 0; i + 1 < R_; ++i) WalkRow(i);
      exchanges = exchanges_;
    } while (exchanges > 0);
  }

 private:
  const double* CostRow(int i) const { return &cost_[pr_.Cell(i, 0)]; }
  bool Recent(const Occupied& o) const { return o.since >= sweep_ - 1; }

  // The occupied cells that became occupied since the start of the last
  // sweep, row by row; cells occupied during this sweep are added as they
  // come.
  void ListNewlyOccupied() {
    recent_.clear();
    for (int i = 0; i < R_; ++i) {
      for (const Occupied& o : rows_[i]) {
        if (Recent(o)) recent_.push_back({i, o.col, o.cost});
      }
    }
    recentInOrder_ = recent_.size();
  }

  // A cell below the row being walked.
  struct Below {
    int row, col;
    double cost;  // of the cell
    double top;   // of row i in its column
  };

  // The occupied cells below row i as the walk of row i found them, with
  // their costs and the costs of row i in their columns, in row-major order
  // and again in column-major order; cells occupied later are kept apart. A
  // cell emptied since stays listed: its rectangles fail when visited.
  void ListCellsBelow(int i) {
    if (belowListed_) return;
    belowListed_ = true;
    laterBelow_.clear();
    byRow_.clear();
    const double* ci = CostRow(i);
    columnStart_.assign(static_cast<std::size_t>(C_) + 1, 0);
    for (int i2 = i + 1; i2 < R_; ++i2) {
      for (const Occupied& q : rows_[i2]) {
        byRow_.push_back({i2, q.col, q.cost, ci[q.col]});
        ++columnStart_[q.col + 1];
      }
    }
    for (int c = 0; c < C_; ++c) columnStart_[c + 1] += columnStart_[c];
    byColumn_.resize(byRow_.size());
    columnFill_.assign(columnStart_.begin(), columnStart_.end() - 1);
    for (const Below& b : byRow_) byColumn_[static_cast<std::size_t>(columnFill_[b.col]++)] = b;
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
    bool left = true;           // in the column-major part
    int pos = 0;                // next cell to look at in that part
    bool waiting = false;       // its next rectangle is in the heap
    std::size_t laterSeen = 0;  // cells of laterBelow_ looked at
    std::size_t column = 0;     // costs of column col in the rows below, in columnPool_
    std::size_t blocks = 0;     // which blocks of them are looked up, in blockKnown_
  };

  // The costs of a stream's column below row i are looked up a block of
  // rows at a time (a fixed stride the hardware sees ahead), when a cell in
  // the block is first looked at.
  static constexpr int kBlockRows = 16;

  double CostInColumn(int i, const Stream& st, int row) {
    if (byColumnCost_) return byColumnCost_[static_cast<std::size_t>(st.col) * R_ + static_cast<std::size_t>(row)];
    const int rel = row - i - 1;
    const std::size_t block = st.blocks + static_cast<std::size_t>(rel / kBlockRows);
    if (!blockKnown_[block]) {
      blockKnown_[block] = 1;
      const int first = rel - rel % kBlockRows;
      const int last = std::min(first + kBlockRows, R_ - i - 1);
      const std::size_t stride = static_cast<std::size_t>(C_);
      const double* from = &cost_[pr_.Cell(i + 1 + first, st.col)];
      double* to = &columnPool_[st.column + static_cast<std::size_t>(first)];
      for (int k = 0; k < last - first; ++k) to[k] = from[static_cast<std::size_t>(k) * stride];
    }
    return columnPool_[st.column + static_cast<std::size_t>(rel)];
  }

  Stream& StreamOf(int i, int c) {
    int& slot = streamOf_[c];
    if (slot >= 0) return streams_[slot];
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

  // Puts the stream at its first rectangle after `after`.
  void Seek(Stream& st, const Rect& after) const {
    const int c = st.col;
    const auto leftBegin = byColumn_.begin(), leftEnd = byColumn_.begin() + columnStart_[c];
    const auto l = std::partition_point(leftBegin, leftEnd, [&](const Below& b) {
      return !(after < Rect{b.col, b.row, c});
    });
    if (l != leftEnd) {
      st.left = true;
      st.pos = static_cast<int>(l - leftBegin);
      return;
    }
    st.left = false;
    st.pos = static_cast<int>(std::partition_point(byRow_.begin(), byRow_.end(), [&](const Below& b) {
                                return !(after < Rect{c, b.row, b.col});
                              }) -
                              byRow_.begin());
  }

  // What a stream found: its next rectangle, nothing more, or only that its
  // rectangles before `next` do not empty its cells (it looks at a few
  // cells at a time, and goes on only when the walk gets there while
  // (i, c) is still occupied).
  enum class Found { Rect, Nothing, LookedUpTo };
  static constexpr int kLookAhead = 32;

  // Moves the stream to its next rectangle from its position on.
  Found Advance(int i, Stream& st, Rect& next) {
    const int c = st.col;
    const double cp = CostRow(i)[c];
    int budget = kLookAhead;
    if (st.left) {
      const int end = columnStart_[c];
      const int to = std::min(end, st.pos + budget);
      const int hit = FirstEmptying(i, st, byColumn_.data(), st.pos, to, cp, -1);
      if (hit < to || to < end) {
        const Below& b = byColumn_[hit];
        st.pos = hit;
        next = Rect{b.col, b.row, c};
        return hit < to ? Found::Rect : Found::LookedUpTo;
      }
      budget -= to - st.pos;
      st.left = false;
      st.pos = 0;
    }
    // The cells left of c are looked at too (their keys keep the order) and
    // never pass: a test is cheaper than a branch that goes either way.
    const int end = static_cast<int>(byRow_.size());
    const int to = std::min(end, st.pos + std::max(budget, 1));
    const int hit = FirstEmptying(i, st, byRow_.data(), st.pos, to, cp, c);
    if (hit < to || to < end) {
      const Below& b = byRow_[hit];
      st.pos = hit;
      next = Rect{c, b.row, b.col};
      return hit < to ? Found::Rect : Found::LookedUpTo;
    }
    st.pos = end;
    return Found::Nothing;
  }

  // The first t in [from, to) whose cell b[t] (right of column `right` when
  // that is not -1) empties with (i, st.col) of cost cp, or `to`. With the
  // costs by column at hand, four cells at a time; the sums are formed as
  // Empties forms them.
  int FirstEmptying(int i, const Stream& st, const Below* b, int from, int to, double cp, int right) {
    int t = from;
    if (byColumnCost_) {
      const double* g2 = &byColumnCost_[static_cast<std::size_t>(st.col) * static_cast<std::size_t>(R_)];
      const PairV4 cpv = {cp, cp, cp, cp}, epsv = {eps, eps, eps, eps};
      for (; t + 4 <= to; t += 4) {
        const Below* q = b + t;
        const PairV4 cq = {q[0].cost, q[1].cost, q[2].cost, q[3].cost};
        const PairV4 top = {q[0].top, q[1].top, q[2].top, q[3].top};
        const PairV4 other = {g2[q[0].row], g2[q[1].row], g2[q[2].row], g2[q[3].row]};
        const auto m = (cpv + cq) > (top + other) + epsv;
        if (m[0] | m[1] | m[2] | m[3]) {
          for (int k = 0; k < 4; ++k) {
            if (m[k] && q[k].col > right) return t + k;
          }
        }
      }
    }
    for (; t < to; ++t) {
      if ((b[t].col > right) & Empties(cp, b[t].cost, b[t].top, CostInColumn(i, st, b[t].row))) return t;
    }
    return to;
  }

  // Lets the stream of (i, c) go on from its position: its next rectangle,
  // or the place to look further, waits in the heap.
  void Resume(int i, Stream& st, int stream) {
    Rect next;
    const Found found = Advance(i, st, next);
    st.waiting = found != Found::Nothing;
    if (st.waiting) Push(next, st.col, stream, found == Found::LookedUpTo);
  }

  // (i, c) is occupied at rectangle `after`: its rectangles after that one
  // join the walk.
  void AddWithCellsBelow(int i, int c, const Rect& after) {
    Stream& st = StreamOf(i, c);
    if (!st.waiting) {
      Seek(st, after);
      Resume(i, st, streamOf_[c]);
    }
    // The cells below occupied since the lists were made and since (i, c)
    // was last occupied; those before were added then, or when they came
    // while (i, c) was occupied.
    const double cp = CostRow(i)[c];
    for (; st.laterSeen < laterBelow_.size(); ++st.laterSeen) {
      const Below& b = laterBelow_[st.laterSeen];
      if (!Empties(cp, b.cost, b.top, CostInColumn(i, st, b.row))) continue;
      const Rect r = Spanned(c, b.row, b.col);
      if (after < r) Push(r, c);
    }
  }

  // Adds the rectangles of top row i that would empty an occupied cell of
  // row i and (i2, c2), and come after `after`.
  void AddWithCellsOfRow(int i, int i2, int c2, const Rect& after) {
    const double* ci = CostRow(i);
    const double* c2row = CostRow(i2);
    const double cq = c2row[c2];
    for (const Occupied& p : rows_[i]) {
      if (!Empties(ci[p.col], cq, ci[c2], c2row[p.col])) continue;
      const Rect r = Spanned(p.col, i2, c2);
      if (after < r) Push(r, p.col);
    }
  }

  // A rectangle waiting in the heap, alone or as the next of a stream. It
  // was found by the test of its dearer diagonal, so which diagonal that is
  // is known: the main one when the top cell found is its left one.
  struct Waiting {
    Rect rect;
    int stream;        // -1 alone
    bool lookFurther;  // not a rectangle to visit: the stream looks on from here
    bool mainDearer;
    friend bool operator>(const Waiting& a, const Waiting& b) { return a.rect > b.rect; }
  };

  // Adds rectangle r found from its top cell in column topCol.
  void Push(const Rect& r, int topCol, int stream = -1, bool lookFurther = false) {
    heap_.push_back({r, stream, lookFurther, r.j == topCol});
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
  }

  void WalkRow(int i) {
    walkRow_ = i;
    heap_.clear();
    belowListed_ = false;
    for (const int c : slottedColumns_) streamOf_[c] = -1;
    slottedColumns_.clear();
    streamsUsed_ = 0;
    columnPoolUsed_ = 0;
    blockKnown_.clear();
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
      const double* columnP =
          !byColumnCost_ ? nullptr : &byColumnCost_[static_cast<std::size_t>(p.col) * static_cast<std::size_t>(R_)];
      const auto first = std::partition_point(recent_.begin(), recent_.begin() + static_cast<std::ptrdiff_t>(recentInOrder_),
                                              [&](const RecentCell& r) { return r.row <= i; });
      for (auto it = first; it != recent_.end(); ++it) {
        const RecentCell& q = *it;
        if (q.row <= i) continue;
        const double g2 = columnP ? columnP[q.row] : cost_[pr_.Cell(q.row, p.col)];
        if (Empties(cp, q.cost, ci[q.col], g2) && X_[pr_.Cell(q.row, q.col)] >= eps) {
          Push(Spanned(p.col, q.row, q.col), p.col);
        }
      }
    }
    Rect last = before;
    while (!heap_.empty()) {
      std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
      const auto [r, stream, lookFurther, mainDearer] = heap_.back();
      heap_.pop_back();
      if (!lookFurther && !(r == last)) {
        last = r;
        Visit(i, r, mainDearer);
      }
      if (stream < 0) continue;
      Stream& st = streams_[stream];
      if (X_[pr_.Cell(i, st.col)] < eps) {
        st.waiting = false;
        continue;
      }
      if (!lookFurther) ++st.pos;
      Resume(i, st, stream);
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
      const double q = std::min(X_[pr_.Cell(i, j2)], X_[pr_.Cell(i2, j)]);
      if (q >= eps) Move(i, r, q, {i, j}, {i2, j2}, {i, j2}, {i2, j});
    } else {
      const double q = std::min(X_[pr_.Cell(i, j)], X_[pr_.Cell(i2, j2)]);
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
    const bool topWas = X_[pr_.Cell(toTop.i, toTop.j)] >= eps;
    const bool bottomWas = X_[pr_.Cell(toBottom.i, toBottom.j)] >= eps;
    X_[pr_.Cell(toTop.i, toTop.j)] += q;
    X_[pr_.Cell(toBottom.i, toBottom.j)] += q;
    X_[pr_.Cell(fromTop.i, fromTop.j)] -= q;
    X_[pr_.Cell(fromBottom.i, fromBottom.j)] -= q;
    for (const At& a : {fromTop, fromBottom}) {
      if (X_[pr_.Cell(a.i, a.j)] < eps) Vacate(a);
    }
    const bool topIs = X_[pr_.Cell(toTop.i, toTop.j)] >= eps;
    const bool bottomIs = X_[pr_.Cell(toBottom.i, toBottom.j)] >= eps;
    if (!topWas && topIs) Occupy(toTop);
    if (!bottomWas && bottomIs) Occupy(toBottom);
    if (!topWas && topIs) AddWithCellsBelow(i, toTop.j, r);
    if (!bottomWas && bottomIs) AddWithCellsOfRow(i, toBottom.i, toBottom.j, r);
  }

  // Rows keep their occupied cells in column order.
  void Occupy(At a) {
    auto& row = rows_[a.i];
    const auto at = std::partition_point(row.begin(), row.end(), [&](const Occupied& o) { return o.col < a.j; });
    row.insert(at, {a.j, sweep_, cost_[pr_.Cell(a.i, a.j)]});
    recent_.push_back({a.i, a.j, cost_[pr_.Cell(a.i, a.j)]});
    if (belowListed_ && a.i > walkRow_) {
      laterBelow_.push_back({a.i, a.j, cost_[pr_.Cell(a.i, a.j)], CostRow(walkRow_)[a.j]});
    }
  }

  void Vacate(At a) {
    auto& row = rows_[a.i];
    const auto at = std::partition_point(row.begin(), row.end(), [&](const Occupied& o) { return o.col < a.j; });
    if (at != row.end() && at->col == a.j) row.erase(at);
  }

  AutoHaulProblem& pr_;
  std::vector<double>& X_;
  const std::vector<double>& cost_;
  const int R_, C_;
  std::vector<std::vector<Occupied>> rows_;
  struct RecentCell {
    int row, col;
    double cost;
  };
  std::vector<RecentCell> recent_;
  std::size_t recentInOrder_ = 0;  // the first ones, listed row by row
  std::vector<Waiting> heap_;
  int walkRow_ = 0;
  bool belowListed_ = false;
  std::vector<Below> byRow_, byColumn_;
  std::vector<int> columnStart_, columnFill_;
  std::vector<Below> laterBelow_;
  std::unique_ptr<double[]> byColumnCost_;  // cost (i, j) at j * R + i, or none
  std::vector<double> columnPool_;
  std::size_t columnPoolUsed_ = 0;
  std::vector<unsigned char> blockKnown_;
  std::vector<Stream> streams_;
  std::size_t streamsUsed_ = 0;
  std::vector<int> streamOf_, slottedColumns_;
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
  std::vector<std::size_t> received;      // cells that received volume in the last sweep
  std::vector<char> fresh;                // per listed cell: received in the last sweep
  std::vector<int> freshAt;               // positions of those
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

namespace haul_detail {
std::size_t SetColumnCopyBudget(std::size_t bytes) { return gColumnCopyBudget.exchange(bytes); }
}  // namespace haul_detail

int ImproveHaulByPairs(AutoHaulProblem& pr) {
  RectangleSweeps(pr).Run();
  return 0;
}

}  // namespace brasko
