#include "brasko/calc/MeshVolume.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "brasko/calc/CellClip.h"
#include "brasko/calc/ConvertedTables.h"
#include "brasko/calc/MeshFormulas.h"
#include "brasko/calc/MeshVolumePasses.h"
#include "brasko/model/BoundaryTrace.h"
#include "brasko/model/ConditionChecks.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "brasko/model/ValueLimits.h"
#include "platform/core/Format.h"
#include "platform/core/Memory.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Progress.h"

namespace brasko {
namespace {

// Every number of a computed mesh is finite: its volumes, totals, area and
// centroids.
bool AllFinite(const MeshRecord& m) {
  // A sum of finite values is finite unless it overflows, so the usual
  // case costs one addition a value; only a sum that is not finite needs
  // each value looked at.
  const double head[] = {m.CutTotal, m.FillTotal, m.Area, m.Xc, m.Yc, m.Zc, m.Xb, m.Yb, m.Zb};
  static_assert(kSoilItemSlots % 4 == 0);
  double s0 = head[0] + head[1], s1 = head[2] + head[3], s2 = head[4] + head[5], s3 = head[6] + head[7] + head[8];
  for (int k = 0; k < kSoilItemSlots; k += 4) {
    s0 += m.Volume[k];
    s1 += m.Volume[k + 1];
    s2 += m.Volume[k + 2];
    s3 += m.Volume[k + 3];
  }
  if (std::isfinite((s0 + s1) + (s2 + s3))) return true;
  bool ok = true;
  for (double v : head) ok = ok && std::isfinite(v);
  for (double v : m.Volume) ok = ok && std::isfinite(v);
  return ok;
}

constexpr int32_t kFreeMesh = -999;

// The centroid, head totals and area of a kept record, as stored
// (RoundCentroids and the area rounded as an area).
void RoundStoredFields(const KindRounding& round, MeshRecord& r) {
  // The centroid of a side without volume is 0, which rounds to +0: no
  // branch on which side is empty, which varies from cell to cell.
  r.Xc = round.Round(r.Xc, kCoordinate);
  r.Yc = round.Round(r.Yc, kCoordinate);
  r.Xb = round.Round(r.Xb, kCoordinate);
  r.Yb = round.Round(r.Yb, kCoordinate);
  r.Zc = round.Round(r.Zc, kHeight);
  r.Zb = round.Round(r.Zb, kHeight);
  r.Area = round.Round(r.Area, kArea);
  r.CutTotal = r.Volume[kCutTotal];
  r.FillTotal = r.Volume[kFillTotal];
}

// Adds the other part of a cell of a section in two parts to the record
// already stored for it: volumes and areas add, centroids are weighted by
// the cut and by the fill of each part.
void MergeParts(const KindRounding& round, MeshRecord& a, const MeshRecord& b) {
  const double cutA = a.Volume[kCutTotal], cutB = b.Volume[kCutTotal];
  const double fillA = a.Volume[kFillTotal], fillB = b.Volume[kFillTotal];
  for (int k = 0; k < kSoilItemSlots; ++k) a.Volume[k] += b.Volume[k];
  SumCellTotals(a);
  if (cutA + cutB > 0) {
    a.Xc = (a.Xc * cutA + b.Xc * cutB) / (cutA + cutB);
    a.Yc = (a.Yc * cutA + b.Yc * cutB) / (cutA + cutB);
    a.Zc = (a.Zc * cutA + b.Zc * cutB) / (cutA + cutB);
  }
  if (fillA + fillB > 0) {
    a.Xb = (a.Xb * fillA + b.Xb * fillB) / (fillA + fillB);
    a.Yb = (a.Yb * fillA + b.Yb * fillB) / (fillA + fillB);
    a.Zb = (a.Zb * fillA + b.Zb * fillB) / (fillA + fillB);
  }
  a.Area += b.Area;
  RoundStoredFields(round, a);
}

// Orders MeshIndex by (I, J, Section). A run stores every key once, so
// the order is the one SortMeshIndex gives; the records come mostly in key
// order already, and a library sort spares the comb sort's passes over a
// table of up to 64,200 meshes.
void SortStoredMeshIndex(Project& p) {
  struct Key {
    int32_t I, J, Section, slot;
    bool operator<(const Key& o) const { return std::tie(I, J, Section) < std::tie(o.I, o.J, o.Section); }
  };
  std::vector<Key> keys;
  keys.reserve(std::size_t(p.MeshCount));
  for (int32_t s = 0; s < p.MeshCount; ++s) {
    const MeshRecord& r = p.MeshGroundTable[std::size_t(s)];
    keys.push_back({r.I, r.J, r.Section, s});
  }
  if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
  for (std::size_t k = 0; k < keys.size(); ++k) p.MeshIndex.Position[k] = keys[k].slot;
  p.MeshIndex.Count = p.MeshCount;
}

}  // namespace

int32_t ComputeMeshRecords(const Project& p, TableArray<MeshRecord>& out, bool clipShortcut) {
  out.clear();
  const int32_t formula = p.Calc.VolumeFormula;
  if (formula < 1 || formula > 4) return -1;
  if (!CheckMeshWidths(p.Design).empty()) return -1;
  const PreparedGrid grid(p);
  if (grid.Empty()) return -1;

  out.reserve(std::size_t(std::min<int64_t>(kMaxIndexedRecords, int64_t(grid.Count()) + 1024)));
  // The records are formed in these slots: backed at once, not page by page.
  platform::PrepareForWriting(out.data(), out.capacity() * sizeof(MeshRecord));
  CellClipper clipper;
  clipper.SetAcceleration(clipShortcut);
  SetCellRowHint(p, clipper);
  MeshCellCalculator calc(p, grid, clipper);
  calc.SetRecordsBlank(true);  // each cell is formed in a fresh slot of `out`
  const KindRounding round(p);
  // The formulas sum the totals; only a topsoil mode that moves the topsoil
  // changes the items after them.
  const bool topsoilMoves =
      p.SoilLayers.ItemUsed[kTopsoil] == 1 && (p.Calc.TopsoilMode == 2 || p.Calc.TopsoilMode == 3);

  const bool whole = p.SectionCount <= 0;
  const int32_t passes = whole ? 1 : std::min<int32_t>(p.SectionCount, kSectionSlots);

  // Section numbers held by more than one slot, and where the records of
  // their cells are, so that a later part of such a section adds to them.
  std::map<int32_t, int> slotsOfNumber;
  for (int32_t k = 0; !whole && k < passes; ++k) {
    if (p.SectionTable[k].SectionNumber >= 1) ++slotsOfNumber[p.SectionTable[k].SectionNumber];
  }
  std::map<std::tuple<int32_t, int32_t, int32_t>, std::size_t> partsStored;
  struct DonePass {
    int32_t number;
    std::vector<double> x, y;
  };
  std::vector<DonePass> done;

  for (int32_t pass = 0; pass < passes; ++pass) {
    int32_t clipSection = kWholeGridPass;
    int32_t number = 0;
    bool inParts = false;
    CellRange range = LivePointRange(grid);
    if (!whole) {
      const SectionRecord& s = p.SectionTable[pass];
      if (s.SectionNumber < 1) continue;
      clipSection = number = s.SectionNumber;
      TracedPolygon traced;
      if (TraceSectionPolygon(p, s.X, s.Y, traced) < 0) traced = TracedPolygon{};
      if (!LoadSectionPolygon(p, traced, clipper, range)) continue;  // no boundary: no mesh
      inParts = slotsOfNumber[number] > 1;
      if (inParts) {
        bool sameArea = false;
        for (const DonePass& d : done) sameArea = sameArea || (d.number == number && SameRing(clipper, d.x, d.y));
        if (sameArea) continue;  // the same area named twice
        done.push_back({number, clipper.X(), clipper.Y()});
      }
    }

    bool full = false;
    bool notFinite = false;
    ForEachWalkCell(grid, formula, range, [&](int32_t I, int32_t J) {
      if (full || notFinite) return;
      // The cell is computed where it will be kept: the slot after the
      // records stored so far, given up when the cell gives no record.
      const std::size_t stored = out.size();
      MeshRecord& cell = out.emplace_back();
      if (calc.CalcCell(formula, I, J, clipSection, cell) < 0) {
        out.pop_back();
        return;
      }
      if (!AllFinite(cell)) {
        cell.Section = number;
        notFinite = true;
        return;
      }
      if (whole && !(cell.Volume[kCutTotal] > 0) && !(cell.Volume[kFillTotal] > 0)) {
        out.pop_back();
        return;
      }
      cell.Section = number;
      if (topsoilMoves) ApplyTopsoilMode(p, cell);
      RoundStoredFields(round, cell);
      if (inParts) {
        const auto key = std::make_tuple(I, J, number);
        const auto it = partsStored.find(key);
        if (it != partsStored.end()) {
          MergeParts(round, out[it->second], cell);
          out.pop_back();
          return;
        }
        if (int32_t(stored) < kMaxIndexedRecords) partsStored.emplace(key, stored);
      }
      if (int32_t(stored) >= kMaxIndexedRecords) {
        out.pop_back();
        full = true;
      }
    });
    if (notFinite) return -3;
    if (full) return -2;
  }
  return int32_t(out.size());
}

namespace {

// Whether every value of a point is usable. The sum of the magnitudes bounds
// each of them and is not a number (or infinite) when one of them is, so a
// point whose sum is within the limit needs no value looked at alone.
bool AllUsable(const GridPointRecord& r) {
  static_assert(std::size(GridPointRecord{}.Value) % 4 == 0);
  double s[4] = {};
  for (std::size_t k = 0; k < std::size(r.Value); k += 4) {
    for (int lane = 0; lane < 4; ++lane) s[lane] += std::fabs(r.Value[k + std::size_t(lane)]);
  }
  if ((s[0] + s[1]) + (s[2] + s[3]) <= kValueLimit) return true;
  for (double v : r.Value) {
    if (!IsUsableValue(v)) return false;
  }
  return true;
}

// One pass over the grid table for what a run checks first: whether any
// point is live (false: none), and the first live point with an unusable
// value (unusable true, with its I and J).
bool ScanLiveGridPoints(const Project& p, bool& unusable, int32_t& I, int32_t& J) {
  unusable = false;
  bool live = false;
  const int32_t n = std::min<int32_t>(p.GridPointCount, int32_t(p.GridPointTable.size()));
  for (int32_t s = 0; s < n; ++s) {
    const GridPointRecord& r = p.GridPointTable[std::size_t(s)];
    if (r.Status < 0) continue;
    live = true;
    if (!AllUsable(r)) {
      unusable = true;
      I = r.I;
      J = r.J;
      return true;
    }
  }
  return live;
}

}  // namespace

bool FindUnusableGridPoint(const Project& p, int32_t& I, int32_t& J) {
  bool unusable = false;
  ScanLiveGridPoints(p, unusable, I, J);
  return unusable;
}

int32_t CalcMeshVolumes(Project& p) {
  if (p.Calc.MeshCalcAllowed != 1) return -1;
  if (p.Calc.VolumeFormula < 1 || p.Calc.VolumeFormula > 4) return -1;
  bool unusable = false;
  int32_t badI = 0, badJ = 0;
  if (!ScanLiveGridPoints(p, unusable, badI, badJ)) {
    platform::ShowMessage(kMeshNoGridPointMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return -1;
  }
  const std::string widths = CheckMeshWidths(p.Design);
  if (!widths.empty()) {
    platform::ShowMessage(widths, platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    return -1;
  }
  if (unusable) {
    platform::ShowMessage(platform::Format(kGridPointUnusableFormat, badI, badJ), platform::kCaptionError,
                          platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    return -1;
  }

  TableArray<MeshRecord> meshes;
  int32_t n;
  {
    platform::ProgressScope progress("メッシュ土量の計算中です");
    n = ComputeMeshRecords(p, meshes);
    if (n >= 0) {
      // Clear what depends on the meshes, then store.
      const int32_t old = std::min<int32_t>(p.MeshCount, int32_t(p.MeshGroundTable.size()));
      for (int32_t s = 0; s < old; ++s) p.MeshGroundTable[std::size_t(s)].Section = kFreeMesh;
      p.MeshCount = 0;
      p.MeshIndex.Count = 0;
      p.MeshInnerHaulCount = 0;
      if (p.Calc.BlockCalcAllowed == 1) {
        p.BlockCount = 0;
        p.BlockInnerHaulCount = 0;
        p.AutoHaulCount = 0;
      }
      // The capacity the appends would grow the table to, set at once.
      // (A table shorter than its capacity, which only a damaged project
      // holds, is given its capacity too: the copy below fills n slots.)
      bool formedInPlace = false;
      if (n > p.MeshCapacity || p.MeshGroundTable.size() < std::size_t(n)) {
        const int32_t capacity = int32_t(GrownCapacity(p.MeshCapacity, n, kIndexedTableGrowth, INT32_MAX));
        if (capacity >= n) {
          // The table grows: the storage the records were formed in becomes
          // the ground table, holding beyond them what the old table held
          // there (then zero), as the old table grown and overwritten would.
          TableArray<MeshRecord>& old = p.MeshGroundTable;
          // The slots the table will have (SetMeshCapacity stops at the
          // index size), so that the formed records are not moved again.
          const std::size_t slots = std::size_t(std::min(capacity, kMaxIndexedRecords));
          for (std::size_t s = std::size_t(n); s < std::min(old.size(), slots); ++s) meshes.push_back(old[s]);
          meshes.resize(slots);
          old.swap(meshes);
          formedInPlace = true;
          // The converted stages are built again from the ground table below,
          // every slot of them: the grown tables need none of the old records.
          p.MeshConvertedTable = TableArray<MeshRecord>();
          p.MeshAfterHaulTable = TableArray<MeshRecord>();
        }
        SetMeshCapacity(p, capacity);
      }
      // The table is empty: the records take slots 0 to n - 1, as appending
      // them one by one would give.
      if (!formedInPlace) std::copy(meshes.begin(), meshes.end(), p.MeshGroundTable.begin());
      platform::PrepareForWriting(p.MeshIndex.Position.data(), std::size_t(n) * sizeof(int32_t));
      for (int32_t k = 0; k < n; ++k) p.MeshIndex.Position[std::size_t(k)] = k;
      p.MeshIndex.Count = p.MeshCount = n;
      SortStoredMeshIndex(p);
      BuildConvertedMeshTables(p);
    }
  }
  if (n == -2) {
    platform::ShowMessage(kMeshLimitMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return -1;
  }
  if (n == -3) {
    const MeshRecord& bad = meshes.back();
    platform::ShowMessage(platform::Format(kMeshNotFiniteFormat, bad.I, bad.J), platform::kCaptionError,
                          platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    return -1;
  }
  return n;
}

}  // namespace brasko
