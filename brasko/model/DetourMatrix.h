// One matrix of the detour network: a value for each pair [i][j] of the
// kDetourPointSlots detour-point slots, in one block.
//
// A project that never computes its detour network never holds the block:
// every cell reads T{} until the first write through the non-const row
// access, which gives the matrix its cells (all T{}).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "brasko/model/Records.h"

namespace brasko {

template <class T>
class DetourMatrix {
 public:
  static constexpr std::size_t kSide = std::size_t(kDetourPointSlots);
  using Row = std::span<T, kSide>;
  using ConstRow = std::span<const T, kSide>;

  // Row i (below kSide) for writing; the cells are made on the first call.
  Row operator[](std::size_t i) {
    if (cells_.empty()) cells_.resize(kSide * kSide);
    return Row(cells_.data() + i * kSide, kSide);
  }
  ConstRow operator[](std::size_t i) const {
    if (cells_.empty()) return ConstRow(EmptyRow());
    return ConstRow(cells_.data() + i * kSide, kSide);
  }
  // Every cell row by row: none while the matrix is untouched.
  std::span<T> Cells() { return cells_; }
  // The number of rows, as many as columns.
  std::size_t size() const { return kSide; }
  // True while no cell was ever written (every cell T{}).
  bool Untouched() const { return cells_.empty(); }

  // Every cell back to T{}, the block given back.
  void Clear() { std::vector<T>().swap(cells_); }
  void swap(DetourMatrix& other) noexcept { cells_.swap(other.cells_); }

 private:
  static const std::array<T, kSide>& EmptyRow() {
    static const std::array<T, kSide> row{};
    return row;
  }

  std::vector<T> cells_;  // kSide x kSide row by row, or none
};

}  // namespace brasko
