// The improvement sweeps of the automatic haul as straightforward loops:
// every pair and triple of occupied cells, and every rectangle but those
// whose cells hold nothing, visited in the sweep's order and tested as it
// comes. The solver finds the same exchanges by shorter ways, on several
// threads; the tests hold its allocations to these, cell for cell.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "brasko/calc/AutoHaulData.h"
#include "brasko/calc/AutoHaulSolver.h"

namespace haul_reference {

using brasko::AutoHaulProblem;

constexpr double eps = brasko::kHaulEps;
constexpr double kRelativeGainMargin = 1e-12;

class Occupancy {
 public:
  Occupancy(std::vector<double>& x, int rows, int cols) : x_(x), cols_(cols), rowCols_(rows), colRows_(cols) {
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < cols; ++j) {
        if (x_[Cell(i, j)] != 0.0) {
          rowCols_[i].push_back(j);
          colRows_[j].push_back(i);
        }
      }
    }
  }

  double Get(int i, int j) const { return x_[Cell(i, j)]; }

  void Set(int i, int j, double value) {
    double& cell = x_[Cell(i, j)];
    const bool was = cell != 0.0;
    const bool is = value != 0.0;
    cell = value;
    if (was == is) return;
    if (is) {
      Insert(rowCols_[i], j);
      Insert(colRows_[j], i);
    } else {
      Erase(rowCols_[i], j);
      Erase(colRows_[j], i);
    }
  }

  // The first row at or after `from` whose cell in column j is not 0, or -1.
  int NextRowInColumn(int j, int from) const {
    const auto& rows = colRows_[j];
    const auto it = std::lower_bound(rows.begin(), rows.end(), from);
    return it == rows.end() ? -1 : *it;
  }

  // The columns after j whose cell in row a or row b is not 0, ascending.
  void ColumnsAfter(int a, int b, int j, std::vector<int>& out) const {
    out.clear();
    const auto& ra = rowCols_[a];
    const auto& rb = rowCols_[b];
    auto ia = std::upper_bound(ra.begin(), ra.end(), j);
    auto ib = std::upper_bound(rb.begin(), rb.end(), j);
    while (ia != ra.end() || ib != rb.end()) {
      if (ib == rb.end() || (ia != ra.end() && *ia < *ib)) {
        out.push_back(*ia++);
      } else if (ia == ra.end() || *ib < *ia) {
        out.push_back(*ib++);
      } else {
        out.push_back(*ia);
        ++ia;
        ++ib;
      }
    }
  }

 private:
  std::size_t Cell(int i, int j) const {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(j);
  }
  static void Insert(std::vector<int>& v, int k) { v.insert(std::lower_bound(v.begin(), v.end(), k), k); }
  static void Erase(std::vector<int>& v, int k) {
    const auto it = std::lower_bound(v.begin(), v.end(), k);
    if (it != v.end() && *it == k) v.erase(it);
  }

  std::vector<double>& x_;
  int cols_;
  std::vector<std::vector<int>> rowCols_;
  std::vector<std::vector<int>> colRows_;
};

// The cells holding more than eps, row-major: their positions and coordinates.
struct OccupiedCells {
  std::vector<std::size_t> cell;
  std::vector<int> row, col;

  void List(const AutoHaulProblem& pr) {
    cell.clear();
    row.clear();
    col.clear();
    const int R = pr.HaulSourceCount(), C = pr.HaulSinkCount();
    for (int i = 0; i < R; ++i) {
      for (int j = 0; j < C; ++j) {
        const std::size_t k = pr.Cell(i, j);
        if (pr.HaulVolumes[k] > eps) {
          cell.push_back(k);
          row.push_back(i);
          col.push_back(j);
        }
      }
    }
  }
  int Count() const { return static_cast<int>(cell.size()); }
};

// Whether the three target cells are the three source cells in some order:
// such a rotation moves nothing.
inline bool SameCells(const std::size_t (&from)[3], const std::size_t (&to)[3]) {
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

inline bool Cheaper(double candidate, double current) {
  const double margin =
      std::max(eps, kRelativeGainMargin * std::max(std::fabs(candidate), std::fabs(current)));
  return candidate + margin < current;
}

inline void ReferencePairs(AutoHaulProblem& pr) {
  const int R = pr.HaulSourceCount(), C = pr.HaulSinkCount();
  const auto& cost = pr.HaulCosts;
  auto c = [&](int i, int j) { return cost[pr.Cell(i, j)]; };
  Occupancy X(pr.HaulVolumes, R, C);
  std::vector<int> columns;
  int exchanges = 0;
  do {
    exchanges = 0;
    for (int i = 0; i + 1 < R; ++i) {
      for (int j = 0; j + 1 < C; ++j) {
        for (int i2 = i + 1; i2 < R; ++i2) {
          if (X.Get(i, j) == 0.0) {
            // Only rows holding volume in column j can pass the test below.
            i2 = X.NextRowInColumn(j, i2);
            if (i2 < 0) break;
          }
          if (X.Get(i, j) + X.Get(i2, j) < eps) continue;
          // A column where both rows hold 0 fails the second test below.
          // Exchanges here change only columns j and j2, so the later
          // candidates stay exactly those that could pass.
          X.ColumnsAfter(i, i2, j, columns);
          for (const int j2 : columns) {
            if (X.Get(i, j) + X.Get(i, j2) < eps || X.Get(i2, j2) + X.Get(i, j2) < eps ||
                X.Get(i2, j2) + X.Get(i2, j) < eps) {
              continue;
            }
            const double A = c(i, j) + c(i2, j2);   // main diagonal
            const double B = c(i, j2) + c(i2, j);   // cross diagonal
            if (B > A + eps) {
              const double q = std::min(X.Get(i, j2), X.Get(i2, j));
              if (q >= eps) {
                X.Set(i, j, X.Get(i, j) + q);
                X.Set(i2, j2, X.Get(i2, j2) + q);
                X.Set(i, j2, X.Get(i, j2) - q);
                X.Set(i2, j, X.Get(i2, j) - q);
                ++exchanges;
              }
            } else if (A > B + eps) {
              const double q = std::min(X.Get(i, j), X.Get(i2, j2));
              if (q >= eps) {
                X.Set(i, j, X.Get(i, j) - q);
                X.Set(i2, j2, X.Get(i2, j2) - q);
                X.Set(i, j2, X.Get(i, j2) + q);
                X.Set(i2, j, X.Get(i2, j) + q);
                ++exchanges;
              }
            }
          }
        }
      }
    }
  } while (exchanges > 0);
}

inline void ReferencePairsFast(AutoHaulProblem& pr) {
  auto& X = pr.HaulVolumes;
  const auto& cost = pr.HaulCosts;
  OccupiedCells occ;
  int exchanges = 0;
  do {
    exchanges = 0;
    occ.List(pr);  // cells occupied later in the sweep wait for the next one
    const int n = occ.Count();
    for (int a = 0; a + 1 < n; ++a) {
      const std::size_t ka = occ.cell[a];
      if (X[ka] < eps) continue;
      const int ra = occ.row[a], ca = occ.col[a];
      for (int b = a + 1; b < n && X[ka] >= eps; ++b) {
        const std::size_t kb = occ.cell[b];
        const int rb = occ.row[b], cb = occ.col[b];
        if (X[kb] < eps || rb == ra || cb == ca) continue;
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
            ++exchanges;
          }
        }
      }
    }
  } while (exchanges > 0);
}

inline void ReferenceTriples(AutoHaulProblem& pr) {
  auto& X = pr.HaulVolumes;
  const auto& cost = pr.HaulCosts;
  OccupiedCells occ;
  int exchanges = 0;
  // Moves q from the three cells `from` to the three cells `to`.
  auto rotate = [&](const std::size_t (&from)[3], const std::size_t (&to)[3]) {
    const double q = std::min({X[from[0]], X[from[1]], X[from[2]]});
    if (q < eps) return;
    for (const std::size_t k : from) X[k] -= q;
    for (const std::size_t k : to) X[k] += q;
    ++exchanges;
  };
  do {
    exchanges = 0;
    occ.List(pr);
    const int n = occ.Count();
    for (int a = 0; a + 2 < n; ++a) {
      const std::size_t ka = occ.cell[a];
      if (X[ka] < eps) continue;
      const int ra = occ.row[a], ca = occ.col[a];
      for (int b = a + 1; b + 1 < n; ++b) {
        const std::size_t kb = occ.cell[b];
        if (X[kb] < eps) continue;
        const int rb = occ.row[b], cb = occ.col[b];
        for (int c = b + 1; c < n; ++c) {
          if (X[ka] < eps || X[kb] < eps) break;
          const std::size_t kc = occ.cell[c];
          if (X[kc] < eps) continue;
          const int rc = occ.row[c], cc = occ.col[c];
          if ((ra == rb && rb == rc) || (ca == cb && cb == cc)) continue;
          const double P = cost[ka] + cost[kb] + cost[kc];
          const std::size_t from[3] = {ka, kb, kc};
          const std::size_t to1[3] = {pr.Cell(ra, cb), pr.Cell(rb, cc), pr.Cell(rc, ca)};
          const double Q1 = cost[to1[0]] + cost[to1[1]] + cost[to1[2]];
          if (Cheaper(Q1, P) && !SameCells(from, to1)) {
            rotate(from, to1);
            continue;
          }
          const std::size_t to2[3] = {pr.Cell(ra, cc), pr.Cell(rb, ca), pr.Cell(rc, cb)};
          const double Q2 = cost[to2[0]] + cost[to2[1]] + cost[to2[2]];
          if (Cheaper(Q2, P) && !SameCells(from, to2)) rotate(from, to2);
        }
        if (X[ka] < eps) break;
      }
    }
  } while (exchanges > 0);
}

}  // namespace haul_reference
