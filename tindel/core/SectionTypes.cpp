/*
 * Implements the bounded edits of LayerLine, the renumbering and delta recomputation of a line,
 * and the search for a negative road thickness. Each growing edit checks position and capacity
 * before it touches the vector, so a refused call leaves the line as it was.
 */
#include "tindel/core/SectionTypes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tindel {

// Entry j names line j of LayerLineIndex, so the order here must follow the enum.
const char* const kLayerLineNames[kLayerLineCount] = {
    "計 画 高", "現 況 高", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬    岩", "予 備 １", "予 備 ２",
    "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６", "表 土 厚", "構 造 物", "踏込沈下", "圧密沈下",
};

bool LayerLine::Insert(int pos, const SectionPoint& p) {
  if (pos < 0 || pos > Count() || !CanAdd(1)) return false;
  points_.insert(points_.begin() + pos, p);
  return true;
}

bool LayerLine::Insert(int pos, const std::vector<SectionPoint>& pts) {
  // The size test comes before CanAdd so that a huge vector cannot wrap when its size is cast to
  // int.
  if (pos < 0 || pos > Count() || pts.size() > static_cast<std::size_t>(kMaxLinePoints) ||
      !CanAdd(static_cast<int>(pts.size())))
    return false;
  points_.insert(points_.begin() + pos, pts.begin(), pts.end());
  return true;
}

bool LayerLine::Assign(std::vector<SectionPoint> pts) {
  if (pts.size() > static_cast<std::size_t>(kMaxLinePoints)) return false;
  points_ = std::move(pts);
  return true;
}

void LayerLine::Erase(int pos, int n) {
  if (pos < 0 || pos >= Count() || n <= 0) return;
  // Example: Count 5, pos 3, n 10 erases positions 3 and 4 only.
  int end = std::min(Count(), pos + n);
  points_.erase(points_.begin() + pos, points_.begin() + end);
}

void LayerLine::Truncate(int n) {
  if (n < 0) n = 0;
  if (n < Count()) points_.resize(static_cast<std::size_t>(n));
}

void RecomputeDeltas(LayerLine& line) {
  const int n = line.Count();
  for (int k = 0; k < n; ++k) {
    SectionPoint& p = line[k];
    // Example: an invalid point now at position 2 gets -3, a valid one 3.
    p.Number = p.Number >= 0 ? k + 1 : -(k + 1);
    if (k == 0) {
      p.DL = 0.0;
      p.DH = 0.0;
    } else {
      const SectionPoint& q = line[k - 1];
      // Phi is in degrees: a point with Phi 60 and an L step of 2.0 gets DL 1.0.
      p.DL = (p.L - q.L) * std::cos(p.Phi * std::numbers::pi / 180.0);
      p.DH = p.H - q.H;
    }
  }
}

int FirstNegativeRoad(const LayerLine& line) {
  for (int k = 0; k < line.Count(); ++k)
    if (line[k].Road < 0.0) return k;
  return -1;
}

}  // namespace tindel
