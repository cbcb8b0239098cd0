#include "brasko/calc/InnerHaul.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "brasko/calc/BlockResultsGuard.h"
#include "brasko/calc/ConvertedTables.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "brasko/model/ValueLimits.h"
#include "platform/core/Format.h"
#include "platform/core/Progress.h"

namespace brasko {
namespace {

constexpr double kPi = 3.14159265358979323846;

void Identify(const MeshRecord& m, MeshInnerHaulRecord& h) {
  h.I = m.I;
  h.J = m.J;
}

void Identify(const BlockRecord& b, BlockInnerHaulRecord& h) {
  h.BlockNumber = b.BlockNumber;
  h.Imin = b.Imin;
  h.Jmin = b.Jmin;
  h.Imax = b.Imax;
  h.Jmax = b.Jmax;
}

// The slope from the cut centroid up to the fill centroid over the plan
// distance d, in degrees (GradientUnit 1) or percent.
double HaulSlope(const Project& p, double dz, double d) {
  if (d < 1e-7) return 0.0;
  if (p.Calc.GradientUnit == 1) {
    if (std::fabs(dz) < 1e-6 && d < 1e-6) return 0.0;
    return std::atan2(dz, d) * 180.0 * (1.0 / kPi);
  }
  return dz / d * 100.0;
}

template <class Rec, class Haul>
int32_t HaulWithin(const Project& p, Rec& r, Haul& h) {
  double cut = 0, fill = 0;
  for (int k = kSand; k <= kStructure; ++k) cut += r.Volume[k];
  for (int k = kTreadSettlement; k <= kFill; ++k) fill += r.Volume[k];
  if (!(cut > 0) || !(fill > 0)) return -1;
  const double hauled = fill < cut ? fill : cut;

  const double dx = r.Xc - r.Xb, dy = r.Yc - r.Yb;
  const double d = std::sqrt(dx * dx + dy * dy);

  h = Haul{};
  Identify(r, h);
  h.Section = r.Section;
  h.Xc = r.Xc;
  h.Yc = r.Yc;
  h.Zc = r.Zc;
  h.Xb = r.Xb;
  h.Yb = r.Yb;
  h.Zb = r.Zb;
  h.Distance = d;
  h.Slope = HaulSlope(p, r.Zb - r.Zc, d);

  // Each item gives its share of what is still to be hauled; the last item
  // with volume takes the remainder.
  auto split = [&](int first, int last, double total) {
    double rest = hauled;
    for (int k = first; k <= last; ++k) {
      if (rest < 1e-7 || total <= 0) break;
      const double item = r.Volume[k];
      const double part = RoundValue(p, rest * item / total, kVolume);
      total -= item;
      r.Volume[k] = item - part;
      rest -= part;
      h.ItemVolume[k] = part;
      h.ItemWork[k] = RoundValue(p, part * d, kWork);
    }
  };
  split(kSand, kStructure, cut);
  split(kTreadSettlement, kFill, fill);
  RecomputeMeshTotals(r);

  double volume = 0, work = 0;
  for (int k = kSand; k <= kStructure; ++k) {
    volume += h.ItemVolume[k];
    work += h.ItemWork[k];
  }
  h.ItemVolume[kCutTotal] = volume;
  h.ItemWork[kCutTotal] = work;
  volume = work = 0;
  for (int k = kTreadSettlement; k <= kFill; ++k) {
    volume += h.ItemVolume[k];
    work += h.ItemWork[k];
  }
  h.ItemVolume[kFillTotal] = volume;
  h.ItemWork[kFillTotal] = work;
  h.Volume = h.ItemVolume[kCutTotal];
  h.Work = h.ItemWork[kCutTotal];
  return 0;
}

// What a driver stores of a haul: section, centroids, work, distance and
// slope rounded by their kinds.
template <class Haul>
void RoundHaul(const Project& p, int32_t section, Haul& h) {
  h.Section = section;
  RoundCentroids(p, h);
  h.Work = RoundValue(p, h.Work, kWork);
  h.Distance = RoundValue(p, h.Distance, kDistance);
  h.Slope = RoundValue(p, h.Slope, kGradient);
}

// A haul and the record it reduced fit the project file (DerivedValuesFit of
// both) when the record's values from Xc on and the haul's item volumes 1 to
// 18 (its parts and the cut total) lie within kInnerHaulBound = 1e48, the
// square root of kDerivedValueLimit over 100, as their sum of squares within
// its square shows. Every other value then lies within kDerivedValueLimit:
// - the record's CutTotal is its item 15;
// - the haul's fill total sums 3 parts, below 3.1e48, and its item volumes
//   without an item are 0;
// - its centroids are the record's, rounded, which adds at most 1;
// - its distance is the plan distance between them, below 2.9e48, and its
//   slope at most 180 degrees, or in percent |Zb - Zc| / 1e-7 x 100 = 2e57,
//   as no slope is taken over less than 1e-7;
// - a work is a part times that distance, below 2.9e96, and a work total
//   sums at most 13 of them, below 3.8e97.
// A site within the entry limits derives at most about 1e42 (ValueLimits.h):
// only a run over values that a file holds near its limit is looked at value
// by value.
static_assert(kInnerHaulBound == 1e48 && 13 * 2.9 * kInnerHaulBound * kInnerHaulBound < kDerivedValueLimit &&
              2e9 * kInnerHaulBound < kDerivedValueLimit);

// The values of a mesh or block record from Xc to its last volume lie one
// after another.
template <class Record>
constexpr std::size_t kValuesFromXc = (offsetof(Record, Volume) + sizeof(Record::Volume) - offsetof(Record, Xc)) /
                                      sizeof(double);
static_assert(kValuesFromXc<MeshRecord> == 8 + kSoilItemSlots && kValuesFromXc<BlockRecord> == 8 + kSoilItemSlots);

// Whether the project file can hold a haul and the record it reduced: by the
// bound above, or value by value beyond it.
template <class Record, class Haul>
bool FitsTheFile(const Haul& h, const Record& r) {
  const double squares =
      SumOfSquares(reinterpret_cast<const unsigned char*>(&r) + offsetof(Record, Xc), kValuesFromXc<Record>) +
      SumOfSquares(reinterpret_cast<const unsigned char*>(&h.ItemVolume[kSand]), kFill - kSand + 1);
  return squares <= kInnerHaulBound * kInnerHaulBound || (DerivedValuesFit(h) && DerivedValuesFit(r));
}

// Capacity the appends of n records would grow a table to, from `capacity`
// in steps of kTableGrowth.
int32_t AppendedCapacity(int32_t capacity, std::size_t n) {
  return int32_t(GrownCapacity(capacity, int64_t(n), kTableGrowth, INT32_MAX));
}

int32_t InUse(int32_t count, std::size_t size) { return std::clamp<int32_t>(count, 0, int32_t(size)); }

// One run of the mesh- or block-internal haul: each record balanced within
// itself gives a haul record and its reduced self.
template <class Record, class Haul>
class InnerHaulRun {
 public:
  // For a table of `capacity` slots and up to `records` hauls: the staged
  // hauls get the room the table may have to grow to, so that they can
  // become the table without moving; their storage may be the one a run
  // before gave back, as every haul of a run is written whole.
  InnerHaulRun(int32_t records, int32_t capacity) {
    const std::size_t n = std::size_t(std::max(records, 0));
    hauls_.ReserveForOverwrite(std::size_t(AppendedCapacity(capacity, n)), n);
    reduced_.reserve(n);
  }

  // Balances a copy of the record of slot s; kept when it has soil to haul.
  void Balance(const Project& p, int32_t s, Record r) {
    Haul h;
    if (HaulWithin(p, r, h) != 0) return;
    RoundHaul(p, r.Section, h);
    if (!unfit_ && !FitsTheFile(h, r)) unfit_ = std::pair{h, r};
    hauls_.push_back(h);
    reduced_.emplace_back(s, r);
  }

  // The first haul, with its reduced record, holding a value the project
  // file cannot hold (the record held values near the file's limit), or
  // null when every one fits.
  const std::optional<std::pair<Haul, Record>>& Unfit() const { return unfit_; }

  // The new haul records become the table (count and capacity grown as
  // appends would grow them), the reduced records replace theirs in
  // `afterHaul`.
  void Store(TableArray<Haul>& table, int32_t& count, int32_t& capacity, TableArray<Record>& afterHaul) {
    capacity = AppendedCapacity(capacity, hauls_.size());
    if (table.capacity() >= std::size_t(capacity)) {
      // The table's storage has the room already: filled in place, without
      // fresh memory for every run of the calculation.
      table.assign(hauls_.begin(), hauls_.end());
      table.resize(std::size_t(capacity));
    } else {
      hauls_.resize(std::size_t(capacity));
      std::swap(table, hauls_);
    }
    count = int32_t(reduced_.size());
    for (const auto& [s, r] : reduced_) afterHaul[std::size_t(s)] = r;
  }

 private:
  TableArray<Haul> hauls_;
  std::vector<std::pair<int32_t, Record>> reduced_;
  std::optional<std::pair<Haul, Record>> unfit_;
};

}  // namespace

int32_t HaulWithinMesh(const Project& p, MeshRecord& mesh, MeshInnerHaulRecord& haul) {
  return HaulWithin(p, mesh, haul);
}

int32_t BalanceBlockInnerHaul(const Project& p, BlockRecord& block, BlockInnerHaulRecord& haul) {
  return HaulWithin(p, block, haul);
}

int32_t CalcMeshInnerHaul(Project& p) {
  if (p.Calc.MeshCalcAllowed != 1) return -1;
  // What depends on the mesh-internal haul is cleared with it.
  auto clearResults = [&p] {
    p.MeshInnerHaulCount = 0;
    if (p.Calc.BlockCalcAllowed == 1) {
      p.BlockCount = 0;
      p.BlockInnerHaulCount = 0;
      p.AutoHaulCount = 0;
    }
  };
  const int32_t meshes = InUse(
      p.MeshCount, std::min({p.MeshGroundTable.size(), p.MeshConvertedTable.size(), p.MeshAfterHaulTable.size()}));
  if (p.Calc.MeshHaulOn != 1) {
    clearResults();
    // Without the haul the plan works on the meshes as converted.
    std::copy(p.MeshConvertedTable.begin(), p.MeshConvertedTable.begin() + meshes, p.MeshAfterHaulTable.begin());
    return -1;
  }
  int32_t maxI, minI, maxJ, minJ;
  if (MeshRange(p, 0, maxI, minI, maxJ, minJ) < 0) {
    clearResults();
    return -1;
  }

  // The run is formed apart from the project and stored only when the file
  // can hold all of it.
  std::optional<InnerHaulRun<MeshRecord, MeshInnerHaulRecord>> run;
  {
    platform::ProgressScope progress(kMeshInnerHaulProgressText);
    run.emplace(meshes, p.MeshInnerHaulCapacity);
    for (int32_t s = 0; s < meshes; ++s) {
      if (p.MeshGroundTable[std::size_t(s)].Section < 0) continue;  // a free record
      run->Balance(p, s, p.MeshConvertedTable[std::size_t(s)]);
    }
    if (!run->Unfit()) {
      clearResults();
      run->Store(p.MeshInnerHaulTable, p.MeshInnerHaulCount, p.MeshInnerHaulCapacity, p.MeshAfterHaulTable);
      return 0;
    }
  }
  const MeshInnerHaulRecord& h = run->Unfit()->first;
  ShowResultBeyondTheFile(kResultBeyondTheFileFormat, "ﾒｯｼｭ内運土", UnusableMeshLine(h.I, h.J));
  return kRunUndone;
}

int32_t CalcBlockInnerHaul(Project& p) {
  if (p.Calc.BlockCalcAllowed != 1) return -1;
  // The manual hauls are taken out of what this run leaves: with values near
  // the file's limit, that can give one beyond it, and the run is undone.
  std::optional<BlockResultsGuard> guard;
  if (p.Calc.ManualHaulOn == 1 && p.ManualHaulCount > 0)
    guard.emplace(p, kBlockStageTables | kRemainingTables | kBlockInnerHaulTable);
  const int32_t blocks =
      InUse(p.BlockCount,
            std::min({p.BlockConvertedTable.size(), p.BlockAfterHaulTable.size(), p.BlockRemainingTable.size()}));
  if (p.Calc.BlockInnerHaulOn != 1) {
    p.BlockInnerHaulCount = 0;
    p.AutoHaulCount = 0;
    // Without the haul the plan works on the blocks as converted.
    std::copy(p.BlockConvertedTable.begin(), p.BlockConvertedTable.begin() + blocks, p.BlockAfterHaulTable.begin());
    std::copy(p.BlockAfterHaulTable.begin(), p.BlockAfterHaulTable.begin() + blocks, p.BlockRemainingTable.begin());
    RecomputeManualHaul(p);
    if (guard && !guard->AcceptOrRestore(p, "ﾌﾞﾛｯｸ内運土")) return kRunUndone;
    return -1;
  }
  if (blocks == 0) {
    p.BlockInnerHaulCount = 0;
    p.AutoHaulCount = 0;
    return -1;
  }

  // The run is formed apart from the project and stored only when the file
  // can hold all of it.
  std::optional<InnerHaulRun<BlockRecord, BlockInnerHaulRecord>> run;
  {
    platform::ProgressScope progress(kBlockInnerHaulProgressText);
    run.emplace(blocks, p.BlockInnerHaulCapacity);
    for (int32_t s = 0; s < blocks; ++s) {
      const BlockRecord& b = p.BlockConvertedTable[std::size_t(s)];
      if (b.Section < 0) continue;  // not in use
      run->Balance(p, s, b);
    }
    if (!run->Unfit()) {
      p.BlockInnerHaulCount = 0;
      p.AutoHaulCount = 0;
      run->Store(p.BlockInnerHaulTable, p.BlockInnerHaulCount, p.BlockInnerHaulCapacity, p.BlockAfterHaulTable);
      std::copy(p.BlockAfterHaulTable.begin(), p.BlockAfterHaulTable.begin() + blocks, p.BlockRemainingTable.begin());
      RecomputeManualHaul(p);
    }
  }
  if (run->Unfit()) {
    const BlockRecord& b = run->Unfit()->second;
    ShowResultBeyondTheFile(kResultBeyondTheFileFormat, "ﾌﾞﾛｯｸ内運土", UnusableBlockLine(b));
    return kRunUndone;
  }
  if (guard && !guard->AcceptOrRestore(p, "ﾌﾞﾛｯｸ内運土")) return kRunUndone;
  return 0;
}

}  // namespace brasko
