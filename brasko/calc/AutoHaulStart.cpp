// The least-cost start of the automatic haul (InitHaulVolumes).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "brasko/calc/AutoHaulData.h"
#include "brasko/calc/AutoHaulKernelTypes.h"
#include "brasko/calc/AutoHaulLanes.h"
#include "brasko/calc/AutoHaulSolver.h"
#include "brasko/calc/AutoHaulWorkers.h"
#include "platform/core/Progress.h"

namespace brasko {

namespace {

constexpr double eps = kHaulEps;

using haul_lanes::VectorUnit;
using haul_start::RowBatch;
using haul_start::RowEntry;

// The cells of one row in (cost, column) order, found a batch at a time:
// each batch holds the cheapest cells after the last one handed out, so a
// row that closes early never orders the rest of its cells. A batch leaves
// out the columns already closed; they would only be passed over.
class RowCursor {
 public:
  // Fills the next batch of up to `want` cells; false when none are left.
  bool Refill(VectorUnit unit, const double* line, const std::vector<double>& demand, std::size_t want) {
    const bool first = !started_;
    started_ = true;
    batch_.cells.clear();
    next_ = 0;
    haul_lanes::FillRowBatch(unit, batch_, line, demand, want, first);
    return !batch_.cells.empty();
  }
  bool Empty() const { return next_ == batch_.cells.size(); }
  const RowEntry& Head() const { return batch_.cells[next_]; }
  void Pop() { batch_.last = batch_.cells[next_++]; }
  std::size_t BatchSize() const { return batch_.cells.size(); }

 private:
  RowBatch batch_;
  std::size_t next_ = 0;
  bool started_ = false;
};

}  // namespace

int InitHaulVolumes(AutoHaulProblem& pr) {
  platform::Progress().SetLine1("運搬土量の初期設定をしています");
  platform::Progress().Refresh();
  const int R = pr.HaulSourceCount(), C = pr.HaulSinkCount();
  const std::size_t cells = static_cast<std::size_t>(R) * static_cast<std::size_t>(C);
  if (cells > std::numeric_limits<uint32_t>::max()) return -1;  // far beyond kMaxHaulCells
  std::vector<double> s(R), t(C);
  for (int i = 0; i < R; ++i) s[i] = pr.HaulSources[i].volume;
  for (int j = 0; j < C; ++j) t[j] = pr.HaulSinks[j].volume;
  auto& X = pr.HaulVolumes;
  std::fill(X.begin(), X.end(), 0.0);
  double supply = pr.HaulSupplyTotal;
  double demand = pr.HaulDemandTotal;
  if (cells == 0) return 0;

  // Repeatedly choosing the cheapest open cell (the first in row-major order
  // among equals) is one pass over the cells in (cost, row-major) order: a
  // cell passed over had a closed row or column, and a closed row or column
  // stays closed. The pass merges the rows, each ordered a batch at a time,
  // and leaves a row as soon as it closes, so most cells are never ordered.
  constexpr std::size_t kFirstBatch = 8;
  const auto& cost = pr.HaulCosts;
  const VectorUnit unit = haul_lanes::UnitFor(pr.Tuning.lanes);
  std::vector<RowCursor> cursors(static_cast<std::size_t>(R));
  haul_workers::ParallelFor(R, haul_workers::WorkerCount(4.0 * double(cells)), [&](int i, int) {
    if (s[i] >= eps) cursors[i].Refill(unit, &cost[pr.Cell(i, 0)], t, kFirstBatch);
  });

  // The rows still open, by their cheapest cell left (cost key, then row),
  // in a heap whose top is replaced in place when its row goes on.
  using Head = std::pair<uint64_t, int>;
  std::vector<Head> rows;
  rows.reserve(static_cast<std::size_t>(R));
  for (int i = 0; i < R; ++i) {
    if (s[i] >= eps && !cursors[i].Empty()) rows.emplace_back(cursors[i].Head().key, i);
  }
  std::make_heap(rows.begin(), rows.end(), std::greater<Head>());
  auto replaceTop = [&rows](Head h) { haul_start::ReplaceHeapTop(rows, h, std::greater<Head>()); };
  while (!rows.empty() && supply >= eps && demand >= eps) {
    const int i = rows.front().second;
    RowCursor& row = cursors[i];
    const int j = static_cast<int>(row.Head().col);
    row.Pop();
    if (t[j] >= eps) {
      const double q = s[i] >= t[j] ? t[j] : s[i];
      X[pr.Cell(i, j)] = q;
      supply -= q;
      demand -= q;
      if (s[i] >= t[j]) {
        s[i] -= q;
        t[j] = 0;
      } else {
        t[j] -= q;
        s[i] = 0;
      }
    }
    if (s[i] < eps || (row.Empty() && !row.Refill(unit, &cost[pr.Cell(i, 0)], t, 4 * row.BatchSize()))) {
      const Head last = rows.back();
      rows.pop_back();
      if (!rows.empty()) replaceTop(last);
      continue;
    }
    replaceTop(Head{row.Head().key, i});
  }
  return 0;
}

}  // namespace brasko
