// The exchange test and the cell lists of the rectangle sweeps
// (AutoHaulPairs.cpp), as their lane kernels (AutoHaulLanes.h) read them.
// Internal to brasko/calc.
#pragma once

#include <cstddef>
#include <memory_resource>

#include "brasko/calc/AutoHaulArena.h"
#include "brasko/calc/AutoHaulData.h"

namespace brasko::haul_pairs {

using haul_arena::WorkVector;

// A rectangle of the row being walked: its left column, lower row and right
// column, in the sweep's order.
struct Rect {
  int j, i2, j2;
  friend bool operator<(const Rect& a, const Rect& b) {
    if (a.j != b.j) return a.j < b.j;
    if (a.i2 != b.i2) return a.i2 < b.i2;
    return a.j2 < b.j2;
  }
  friend bool operator==(const Rect& a, const Rect& b) = default;
};

// The rectangle spanned by (i, c) and (i2, c2), c != c2.
inline Rect Spanned(int c, int i2, int c2) { return c < c2 ? Rect{c, i2, c2} : Rect{c2, i2, c}; }

// Whether the rectangle of (i, c) with cost cp and (i2, c2) with cost cq
// would empty exactly these two cells; g1 = cost (i, c2), g2 = cost (i2, c).
// The two sums are those of the sweep's test (A and B in one order or the
// other), so this is that test.
inline bool Empties(double cp, double cq, double g1, double g2) { return cp + cq > g1 + g2 + kHaulEps; }

// Cells below the row walked: row, column, own cost and the cost of the
// walked row in the cell's column.
struct BelowCells {
  explicit BelowCells(std::pmr::memory_resource* m) : row(m), col(m), cost(m), top(m) {}
  WorkVector<int> row, col;
  WorkVector<double> cost, top;
  int size() const { return static_cast<int>(row.size()); }
  void resize(std::size_t n) { row.resize(n), col.resize(n), cost.resize(n), top.resize(n); }
  void Set(std::size_t k, int r, int c, double own, double t) { row[k] = r, col[k] = c, cost[k] = own, top[k] = t; }
  void clear() { row.clear(), col.clear(), cost.clear(), top.clear(); }
  void push_back(int r, int c, double own, double t) {
    row.push_back(r), col.push_back(c), cost.push_back(own), top.push_back(t);
  }
  // The four lists as plain pointers, for the kernels' loops.
  struct Lists {
    const int *row, *col;
    const double *cost, *top;
  };
  Lists Data() const { return {row.data(), col.data(), cost.data(), top.data()}; }
};

// Cells occupied since the start of the last sweep: row, column and cost.
struct RecentCells {
  explicit RecentCells(std::pmr::memory_resource* m) : row(m), col(m), cost(m) {}
  WorkVector<int> row, col;
  WorkVector<double> cost;
  int size() const { return static_cast<int>(row.size()); }
  void clear() { row.clear(), col.clear(), cost.clear(); }
  void push_back(int r, int c, double own) { row.push_back(r), col.push_back(c), cost.push_back(own); }
};

}  // namespace brasko::haul_pairs
