/*
 * Copies the in-use records of each remaining table for a run, and gives or frees the five R x C
 * matrices of one section's problem.
 */
#include "brasko/calc/AutoHaulData.h"

#include <algorithm>

#include "brasko/model/Project.h"

namespace brasko {

namespace {

template <typename Record>
TableArray<Record> CopyInUse(const TableArray<Record>& table, int32_t count) {
  // A negative count gives an empty copy, and a count beyond the array is cut to its size: a count
  // of 7 on 5 records copies all 5.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max<int32_t>(count, 0)), table.size());
  return TableArray<Record>(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

HaulTableCopies CopyRemainingTables(const Project& p) {
  HaulTableCopies c;
  c.Blocks = CopyInUse(p.BlockRemainingTable, p.BlockCount);
  c.CarryIn = CopyInUse(p.CarryInRemainingTable, p.CarryInCount);
  c.CarryOut = CopyInUse(p.CarryOutRemainingTable, p.CarryOutCount);
  c.Accumulation = CopyInUse(p.AccumulationRemainingTable, p.AccumulationCount);
  return c;
}

void AutoHaulProblem::AllocateMatrices() {
  const std::size_t cells = HaulSources.size() * HaulSinks.size();
  HaulVolumes.assign(cells, 0.0);
  HaulCosts.assign(cells, 0.0);
  HaulRawDistances.assign(cells, 0.0);
  // -1 marks a cell without a detour route until SetHaulDistances fills in each cell.
  HaulRouteFirst.assign(cells, -1);
  HaulRouteLast.assign(cells, -1);
}

void AutoHaulProblem::ReleaseMatrices() {
  // Swapping with an empty vector gives the memory back, which clear() would keep as capacity.
  std::vector<double>().swap(HaulVolumes);
  std::vector<double>().swap(HaulCosts);
  std::vector<double>().swap(HaulRawDistances);
  std::vector<int32_t>().swap(HaulRouteFirst);
  std::vector<int32_t>().swap(HaulRouteLast);
}

}  // namespace brasko
