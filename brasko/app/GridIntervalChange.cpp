#include "brasko/app/GridIntervalChange.h"

#include <cmath>

#include "brasko/app/ConditionFields.h"
#include "brasko/io/CsvGrid.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/ValueLimits.h"
#include "platform/core/Format.h"
#include "platform/core/Progress.h"

namespace brasko {

GridIntervalShown GridIntervalOnShow(const Project& p) {
  GridIntervalShown s;
  s.oldI = platform::Format("%3.2f", p.Design.MeshWidthI);
  s.oldJ = platform::Format("%3.2f", p.Design.MeshWidthJ);
  int32_t count = 0, minI = 99999, minJ = 99999;
  const int32_t n = std::min<int32_t>(p.GridPointCount, int32_t(p.GridPointTable.size()));
  for (int32_t k = 0; k < n; ++k) {
    const GridPointRecord& r = p.GridPointTable[std::size_t(k)];
    if (r.Status < 0) continue;
    ++count;
    minI = std::min(minI, r.I);
    minJ = std::min(minJ, r.J);
  }
  s.points = platform::Format("%d", count);
  s.refI = platform::Format("%d", minI);
  s.refJ = platform::Format("%d", minJ);
  return s;
}

GridIntervalChange::GridIntervalChange(Project& p, std::string startFolder)
    : p_(p), startFolder_(std::move(startFolder)) {}

std::string GridIntervalChange::Path() const {
  if (startFolder_.empty()) return kGridIntervalFile;
  const char last = startFolder_.back();
  return startFolder_ + (last == '/' || last == '\\' ? "" : "/") + kGridIntervalFile;
}

namespace {

// A grid number typed as a number, truncated toward zero: "" and the
// number, or the message when it is no number or no grid number.
std::string ReadGridNumber(std::string_view text, int32_t& out) {
  double v = 0;
  if (!platform::ParseDouble(text, v)) return NotNumberMessage("基準の格子点番号");
  v = std::trunc(v);
  if (!(v >= kLeastGridNumber && v <= kGreatestGridNumber)) return kGridReferenceRangeMessage;
  out = int32_t(v);
  return "";
}

// Whether the numbers of the finer grid stay grid numbers: the lowest and
// the highest come from the live extent's ends (a point at the highest
// number has no cell above it, so it is the last point along I and J).
bool FinerNumbersInRange(const Project& p, const GridResampleFactors& f, int32_t refI, int32_t refJ) {
  if (f.coarser) return true;  // kept numbers lie between the reference and the point
  int32_t maxI, minI, maxJ, minJ;
  if (GridPointRange(p, maxI, minI, maxJ, minJ) < 0) return true;
  const auto renumber = [](int32_t number, int32_t ref, int32_t factor) {
    return (int64_t(number) - ref) * factor + ref;
  };
  for (int64_t v :
       {renumber(minI, refI, f.m), renumber(maxI, refI, f.m), renumber(minJ, refJ, f.n), renumber(maxJ, refJ, f.n)})
    if (!GridNumberInRange(v)) return false;
  return true;
}

}  // namespace

std::string GridIntervalChange::Compute(std::string_view newI, std::string_view newJ, std::string_view refI,
                                        std::string_view refJ) {
  points_ = 0;
  double wI = 0, wJ = 0;
  if (!platform::ParseDouble(newI, wI) || !platform::ParseDouble(newJ, wJ))
    return NotNumberMessage("新しい格子点間隔");
  int32_t rI = 0, rJ = 0;
  if (std::string refused = ReadGridNumber(refI, rI); !refused.empty()) return refused;
  if (std::string refused = ReadGridNumber(refJ, rJ); !refused.empty()) return refused;
  const double oldI = p_.Design.MeshWidthI, oldJ = p_.Design.MeshWidthJ;
  GridResampleFactors f;
  if (std::string refused = DecideGridResample(oldI, oldJ, wI, wJ, f); !refused.empty()) return refused;
  // 確定 stores the new widths, the new grid numbers and the reference point
  // at its site position: each within what the file holds.
  if (!IsUsableValue(wI) || !IsUsableValue(wJ)) return kIntervalTooLargeMessage;
  if (!FinerNumbersInRange(p_, f, rI, rJ)) return kGridNumbersRangeMessage;
  double x = 0, y = 0;
  GridToModel(p_.Design, rI, rJ, x, y);
  if (!IsUsableValue(x) || !IsUsableValue(y)) return platform::Format(kGridReferenceFarMessage, int(rI), int(rJ));

  platform::ProgressScope progress(
      platform::Format("格子点間隔(%3.2f,%3.2f)→(%3.2f,%3.2f)変換中", oldI, oldJ, wI, wJ));
  std::size_t count = 0;
  const TableArray<GridPointRecord> grid = ResampleGrid(p_, f, rI, rJ, kMaxIndexedRecords, &count);
  if (count > std::size_t(kMaxIndexedRecords))
    return platform::Format(kIntervalTooManyMessage, static_cast<long long>(count));
  const int32_t written = WriteGridCsvRecords(p_, grid, Path());
  if (written < 0) return kGridIntervalWriteMessage;
  points_ = written;
  newI_ = wI, newJ_ = wJ, refI_ = rI, refJ_ = rJ;
  return "";
}

std::string GridIntervalChange::Replace() {
  if (points_ <= 0) return kGridIntervalNoResultMessage;
  // The grid as it stands, put back when the file does not give every point.
  TableArray<GridPointRecord> table = p_.GridPointTable;
  const int32_t count = p_.GridPointCount, capacity = p_.GridPointCapacity;
  const SortedIndex index = p_.GridIndex;
  const int32_t read = ReadGridCsv(p_, Path(), kCsvReplace, kCsvEarlierWins);
  if (read != points_) {
    p_.GridPointTable = std::move(table);
    p_.GridPointCount = count;
    p_.GridPointCapacity = capacity;
    p_.GridIndex = index;
    return platform::Format(kGridIntervalReadMessage, int(points_), int(read));
  }
  // The reference point keeps its grid numbers and its site position.
  double x = 0, y = 0;
  GridToModel(p_.Design, refI_, refJ_, x, y);
  p_.Design.RefGridI = refI_;
  p_.Design.RefGridJ = refJ_;
  p_.Design.RefX = x;
  p_.Design.RefY = y;
  p_.Design.MeshWidthI = newI_;
  p_.Design.MeshWidthJ = newJ_;
  // The region list named slots of the old table.
  p_.PlanRegionPoints.Count = 0;
  p_.ModifiedFlag = 1;
  points_ = 0;
  return "";
}

}  // namespace brasko
