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

// An occupied cell of a row: its column and the sweep in which it last
// became occupied (0: before the first).
struct Occupied {
  int col;
  int since;
};

class RectangleSweeps {
 public:
  explicit RectangleSweeps(AutoHaulProblem& pr)
      : pr_(pr), X_(pr.HaulVolumes), cost_(pr.HaulCosts), R_(pr.HaulSourceCount()), C_(pr.HaulSinkCount()),
        rows_(static_cast<std::size_t>(R_)) {
    for (int i = 0; i < R_; ++i) {
      const double* x = &X_[pr_.Cell(i, 0)];
      for (int j = 0; j < C_; ++j) {
        if (x[j] >= eps) rows_[i].push_back({j, 0});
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

  // Adds the rectangles of top row i that would empty (i, c) and an
  // occupied cell in a row below, and come after `after`.
  void AddWithCellsBelow(int i, int c, const Rect& after) {
    const double* ci = CostRow(i);
    const double cp = ci[c];
    for (int i2 = i + 1; i2 < R_; ++i2) {
      const double* c2 = CostRow(i2);
      const double g2 = c2[c];
      for (const Occupied& q : rows_[i2]) {
        if (!Empties(cp, c2[q.col], ci[q.col], g2)) continue;
        const Rect r = Spanned(c, i2, q.col);
        if (after < r) Push(r);
      }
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

  void Push(const Rect& r) {
    heap_.push_back(r);
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
  }

  void WalkRow(int i) {
    heap_.clear();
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
      const Rect r = heap_.back();
      heap_.pop_back();
      if (r == last) continue;
      last = r;
      Visit(i, r);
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
    rows_[a.i].push_back({a.j, sweep_});
    recent_.push_back({a.i, a.j});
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
  std::vector<Rect> heap_;
  int sweep_ = 0;
  int exchanges_ = 0;
};

}  // namespace

int ImproveHaulByPairs(AutoHaulProblem& pr) {
  RectangleSweeps(pr).Run();
  return 0;
}

}  // namespace brasko
