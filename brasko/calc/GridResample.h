// A new grid of points at another interval: coarser by whole multiples of
// the current widths (every m-th point in I and n-th in J, counted from a
// reference grid point, is kept) or finer by whole fractions (new points
// interpolated bilinearly inside the cells whose corners are live). The
// reference point keeps its grid numbers; the others are renumbered around it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brasko/model/Records.h"

namespace brasko {

struct Project;

inline constexpr const char* kIntervalZeroMessage = "格子点間隔が、0.0となっています。計算できません。";
inline constexpr const char* kIntervalSameMessage = "指定した間隔が、現在の格子点間隔と同じです。";
inline constexpr const char* kIntervalNotMultipleMessage =
    "指定した間隔が、現在の格子点間隔の整数倍/整数分の１ではありません。";
// An interval whose factor is beyond the greatest a resampling takes: the
// text of a new interval beyond the value limit.
inline constexpr const char* kIntervalTooLargeMessage = "新しい格子点間隔の値が大きすぎます。";
// "%lld": the number of points of the whole new grid.
inline constexpr const char* kIntervalTooManyMessage =
    "新しい格子点の数が%lld点となり、上限(64200点)を超えます。計算できません。";

struct GridResampleFactors {
  bool coarser = true;
  int32_t m = 1;  // along I
  int32_t n = 1;  // along J
};

// Decides the factors for the widths (oldI, oldJ) -> (newI, newJ): "" and
// the factors, or the message to show. A direction whose width stays has
// factor 1 either way; one coarser and the other finer is refused, and so
// is a coarser factor beyond 999,999 (kIntervalTooLargeMessage). A finer
// factor beyond it is taken as 999,999, which makes the same grid.
std::string DecideGridResample(double oldI, double oldJ, double newI, double newJ, GridResampleFactors& out);

// The records of the new grid, in the order the cells are walked (I of the
// old grid, then J, then the new points inside the cell). Values 0..23 of a
// kept point are its own; an interpolated point's are interpolated. The
// walk stops as soon as more than `limit` records are made; `count`, when
// given, receives the number of records of the whole new grid all the same.
TableArray<GridPointRecord> ResampleGrid(const Project& p, const GridResampleFactors& f, int32_t refI,
                                          int32_t refJ, std::size_t limit = kMaxIndexedRecords,
                                          std::size_t* count = nullptr);

}  // namespace brasko
