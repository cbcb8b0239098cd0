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
// - For each top row i, the pairs of an occupied cell of row i and an
//   occupied cell below it whose rectangle would empty them are listed when
//   the sweep reaches row i, and walked in order from a small heap.
// - A cell that becomes occupied during the walk of row i adds the pairs it
//   forms with row i's rectangles still ahead; rows below list it when the
//   sweep reaches them.
// - A rectangle that exchanged leaves a cell of its pair empty, and one that
//   did not had a cell of its pair empty, so it can exchange in the next
//   sweep only once that cell has become occupied again. From the second
//   sweep on, only pairs with a cell that became occupied since the start of
//   the last sweep are listed.
#include <algorithm>
#include <functional>
#include <string_view>
#include <tuple>
#include <vector>

#include "brasko/calc/AutoHaulData.h"
#include "brasko/calc/AutoHaulSolver.h"
#include "platform/core/Format.h"
#include "platform/core/Progress.h"

namespace brasko {

namespace {

constexpr double eps = kHaulEps;

// A rectangle of the row being walked: its left column, lower row and right
// column, in the sweep's order.
struct Rect {
  int j, i2, j2;
  friend bool operator<(const Rect& a, const Rect& b) {
    return std::tie(a.j, a.i2, a.j2) < std::tie(b.j, b.i2, b.j2);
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

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define KELVARO_PAIR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KELVARO_PAIR_CLONES
#endif

typedef double PairV4 __attribute__((vector_size(32), aligned(8), may_alias));

// Lists the t in [lo, hi) with col[t] >= minCol and Empties(cp, cq[t],
// g1[t], g2[t]), four at a time, each sum formed as Empties forms it.
KELVARO_PAIR_CLONES int ScanEmptying(double cp, double minCol, const double* col, const double* cq,
                                     const double* g1, const double* g2, int lo, int hi, int* out) {
  int found = 0;
  int t = lo;
  const PairV4 cpv = {cp, cp, cp, cp}, minv = {minCol, minCol, minCol, minCol}, epsv = {eps, eps, eps, eps};
  for (; t + 4 <= hi; t += 4) {
    const PairV4 lhs = cpv + *reinterpret_cast<const PairV4*>(cq + t);
    const PairV4 rhs = (*reinterpret_cast<const PairV4*>(g1 + t) + *reinterpret_cast<const PairV4*>(g2 + t)) + epsv;
    const auto m = (lhs > rhs) & (*reinterpret_cast<const PairV4*>(col + t) >= minv);
    if (m[0] | m[1] | m[2] | m[3]) {
      for (int k = 0; k < 4; ++k) {
        if (m[k]) out[found++] = t + k;
      }
    }
  }
  for (; t < hi; ++t) {
    if (col[t] >= minCol && Empties(cp, cq[t], g1[t], g2[t])) out[found++] = t;
  }
  return found;
}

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
        if (Recent(o)) recent_.push_back({i, o.col});
      }
    }
  }

  // The occupied cells below row i as the walk of row i found them, row by
  // row, with their costs and the costs of row i in their columns; cells
  // occupied later are kept apart. A cell emptied since stays listed: its
  // rectangles fail when visited.
  void ListCellsBelow(int i) {
    if (belowListed_) return;
    belowListed_ = true;
    belowCol_.clear();
    belowColumn_.clear();
    belowRow_.clear();
    belowCost_.clear();
    belowTop_.clear();
    belowRowStart_.clear();
    laterBelow_.clear();
    const double* ci = CostRow(i);
    for (int i2 = i + 1; i2 < R_; ++i2) {
      belowRowStart_.push_back(static_cast<int>(belowCol_.size()));
      for (const Occupied& q : rows_[i2]) {
        belowCol_.push_back(q.col);
        belowColumn_.push_back(q.col);
        belowRow_.push_back(i2);
        belowCost_.push_back(q.cost);
        belowTop_.push_back(ci[q.col]);
      }
    }
    belowRowStart_.push_back(static_cast<int>(belowCol_.size()));
  }

  // The rectangles of top row i that would empty (i, c) and a cell of the
  // list below, in the sweep's order: built once per walk of row i, the
  // first time (i, c) is occupied during it. While (i, c) stays occupied its
  // next rectangle waits in the heap; once it is empty the rest wait for it
  // to be occupied again (they cannot exchange without it).
  struct Stream {
    int col = 0;
    std::vector<Rect> rects;
    std::size_t next = 0;
    bool waiting = false;      // its next rectangle is in the heap
    std::size_t laterSeen = 0;  // cells of laterBelow_ looked at
  };

  // The stream of (i, c), made when (i, c) is first occupied during the walk
  // of row i, at rectangle `after`: the walk never comes back to rectangles
  // before that one, so only cells in columns from after.j on, and when
  // c = after.j in rows from after.i2 on, can span one it still needs.
  Stream& StreamOf(int i, int c, const Rect& after) {
    int& slot = streamOf_[c];
    if (slot >= 0) return streams_[slot];
    slot = static_cast<int>(streamsUsed_++);
    if (streams_.size() < streamsUsed_) streams_.emplace_back();
    slottedColumns_.push_back(c);
    Stream& st = streams_[slot];
    st.col = c;
    st.rects.clear();
    st.next = 0;
    st.waiting = false;
    ListCellsBelow(i);
    st.laterSeen = 0;
    const double cp = CostRow(i)[c];
    const int minCol = std::max(after.j, 0);
    const int firstRow = c == after.j ? after.i2 : i + 1;
    // The costs of column c in the rows of the cells, one look-up per row.
    const int* start = belowRowStart_.data();  // cells of row i2 from start[i2 - i - 1]
    const int lo = start[firstRow - i - 1], hi = start[R_ - i - 1];
    belowG2_.resize(belowCol_.size());
    hits_.resize(belowCol_.size());
    for (int i2 = firstRow; i2 < R_; ++i2) {
      const int end = start[i2 - i];
      int t = start[i2 - i - 1];
      if (t == end) continue;
      const double g2 = cost_[pr_.Cell(i2, c)];
      for (; t < end; ++t) belowG2_[t] = g2;
    }
    const int found = ScanEmptying(cp, minCol, belowColumn_.data(), belowCost_.data(), belowTop_.data(),
                                   belowG2_.data(), lo, hi, hits_.data());
    for (int h = 0; h < found; ++h) {
      const int t = hits_[h];
      st.rects.push_back(Spanned(c, belowRow_[t], belowCol_[t]));
    }
    std::sort(st.rects.begin(), st.rects.end());
    return st;
  }

  // (i, c) is occupied at rectangle `after`: its rectangles after that one
  // join the walk.
  void AddWithCellsBelow(int i, int c, const Rect& after) {
    Stream& st = StreamOf(i, c, after);
    if (!st.waiting) {
      st.next = static_cast<std::size_t>(std::upper_bound(st.rects.begin(), st.rects.end(), after) - st.rects.begin());
      if (st.next < st.rects.size()) {
        st.waiting = true;
        Push(st.rects[st.next], streamOf_[c]);
      }
    }
    // The cells below occupied since the list was made and since (i, c) was
    // last occupied; those before were added then, or when they came while
    // (i, c) was occupied.
    const double* ci = CostRow(i);
    const double cp = ci[c];
    for (; st.laterSeen < laterBelow_.size(); ++st.laterSeen) {
      const auto [i2, c2] = laterBelow_[st.laterSeen];
      if (!Empties(cp, cost_[pr_.Cell(i2, c2)], ci[c2], cost_[pr_.Cell(i2, c)])) continue;
      const Rect r = Spanned(c, i2, c2);
      if (after < r) Push(r);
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
      if (after < r) Push(r);
    }
  }

  // A rectangle waiting in the heap, alone or as the next of a stream.
  struct Waiting {
    Rect rect;
    int stream;  // -1 alone
    friend bool operator>(const Waiting& a, const Waiting& b) { return a.rect > b.rect; }
  };

  void Push(const Rect& r, int stream = -1) {
    heap_.push_back({r, stream});
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
  }

  void WalkRow(int i) {
    walkRow_ = i;
    heap_.clear();
    belowListed_ = false;
    for (const int c : slottedColumns_) streamOf_[c] = -1;
    slottedColumns_.clear();
    streamsUsed_ = 0;
    const Rect before{-1, -1, -1};
    const double* ci = CostRow(i);
    for (const Occupied& p : rows_[i]) {
      if (Recent(p)) {
        AddWithCellsBelow(i, p.col, before);
        continue;
      }
      const double cp = ci[p.col];
      for (const auto& [i2, c2] : recent_) {
        if (i2 <= i || X_[pr_.Cell(i2, c2)] < eps) continue;
        const double* c2row = CostRow(i2);
        if (Empties(cp, c2row[c2], ci[c2], c2row[p.col])) Push(Spanned(p.col, i2, c2));
      }
    }
    Rect last = before;
    while (!heap_.empty()) {
      std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
      const auto [r, stream] = heap_.back();
      heap_.pop_back();
      if (!(r == last)) {
        last = r;
        Visit(i, r);
      }
      if (stream < 0) continue;
      Stream& st = streams_[stream];
      if (++st.next < st.rects.size() && X_[pr_.Cell(i, st.col)] >= eps) {
        Push(st.rects[st.next], stream);
      } else {
        st.waiting = false;
      }
    }
  }

  // The sweep's step at rectangle (i, r.j, r.i2, r.j2).
  void Visit(int i, const Rect& r) {
    const int j = r.j, i2 = r.i2, j2 = r.j2;
    const double A = cost_[pr_.Cell(i, j)] + cost_[pr_.Cell(i2, j2)];  // main diagonal
    const double B = cost_[pr_.Cell(i, j2)] + cost_[pr_.Cell(i2, j)];  // cross diagonal
    if (B > A + eps) {
      const double q = std::min(X_[pr_.Cell(i, j2)], X_[pr_.Cell(i2, j)]);
      if (q >= eps) Move(i, r, q, {i, j}, {i2, j2}, {i, j2}, {i2, j});
    } else if (A > B + eps) {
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

  void Occupy(At a) {
    rows_[a.i].push_back({a.j, sweep_, cost_[pr_.Cell(a.i, a.j)]});
    recent_.push_back({a.i, a.j});
    if (belowListed_ && a.i > walkRow_) laterBelow_.push_back({a.i, a.j});
  }

  void Vacate(At a) {
    auto& row = rows_[a.i];
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (row[k].col == a.j) {
        row[k] = row.back();
        row.pop_back();
        return;
      }
    }
  }

  AutoHaulProblem& pr_;
  std::vector<double>& X_;
  const std::vector<double>& cost_;
  const int R_, C_;
  std::vector<std::vector<Occupied>> rows_;
  std::vector<std::pair<int, int>> recent_;
  std::vector<Waiting> heap_;
  int walkRow_ = 0;
  bool belowListed_ = false;
  std::vector<int> belowCol_, belowRow_, belowRowStart_, hits_;
  std::vector<double> belowColumn_, belowCost_, belowTop_, belowG2_;
  std::vector<std::pair<int, int>> laterBelow_;
  std::vector<Stream> streams_;
  std::size_t streamsUsed_ = 0;
  std::vector<int> streamOf_, slottedColumns_;
  int sweep_ = 0;
  int exchanges_ = 0;
};

}  // namespace

int ImproveHaulByPairs(AutoHaulProblem& pr) {
  RectangleSweeps(pr).Run();
  return 0;
}

}  // namespace brasko
