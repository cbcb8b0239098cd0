#include "brasko/model/ValueLimits.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

constexpr const char* kUnusableTail = kUnusableValueTail;

// Every value is looked at, without stopping at the first bad one: the
// usual record has none, and a loop without early exits runs in vector
// registers over the tens of megabytes a full project holds.
template <bool (*Test)(double)>
bool All(const double* values, std::size_t n) {
  bool good = true;
  for (std::size_t k = 0; k < n; ++k) good &= Test(values[k]);
  return good;
}

// Entered values: within ±kValueLimit.
bool AllUsable(std::initializer_list<double> values) { return All<IsUsableValue>(values.begin(), values.size()); }
bool AllUsable(const double* values, std::size_t n) { return All<IsUsableValue>(values, n); }
template <std::size_t N>
bool AllUsable(const double (&values)[N]) {
  return All<IsUsableValue>(values, N);
}

// Derived values: within what a site can give.
bool AllDerived(std::initializer_list<double> values) { return All<IsDerivedValue>(values.begin(), values.size()); }
template <std::size_t N>
bool AllDerived(const double (&values)[N]) {
  return All<IsDerivedValue>(values, N);
}

// A mesh takes the numbers of a corner of its cell, or of the grid point it
// lies around: one step past the grid's numbers on either side.
bool MeshNumberInRange(int32_t v) { return v >= -kGridNumberLimit - 1 && v <= kGridNumberLimit; }

// The records of a table below its count (clamped to the table's size).
template <class Rec>
int32_t Used(const TableArray<Rec>& table, int32_t count) {
  return std::clamp<int32_t>(count, 0, int32_t(table.size()));
}

// Meshes and blocks: volumes, area and centroids are all derived.
template <class Rec>
bool VolumesDerived(const Rec& r) {
  return AllDerived({r.CutTotal, r.FillTotal, r.Area, r.Xc, r.Yc, r.Zc, r.Xb, r.Yb, r.Zb}) && AllDerived(r.Volume);
}

// Hauls of every kind: derived from block volumes and centroids.
template <class Rec>
bool HaulDerived(const Rec& r) {
  return AllDerived({r.Volume, r.Work, r.Distance, r.Slope}) && AllDerived(r.ItemVolume) && AllDerived(r.ItemWork);
}

template <class List>
std::string FindInList(const List& list, const char* name) {
  for (int32_t k = 0; k < List::kSlots; ++k)
    if (list.InUse(k) && !AllUsable({list.X[k], list.Y[k]}))
      return platform::Format("%s%d", name, list.Status[k]) + kUnusableTail;
  return std::string();
}

}  // namespace

bool DerivedValuesFit(const MeshRecord& m) { return VolumesDerived(m); }

bool DerivedValuesFit(const BlockRecord& b) { return VolumesDerived(b); }

bool DerivedValuesFit(const MeshInnerHaulRecord& h) {
  return HaulDerived(h) && AllDerived({h.Xc, h.Yc, h.Zc, h.Xb, h.Yb, h.Zb});
}

bool DerivedValuesFit(const BlockInnerHaulRecord& h) {
  return HaulDerived(h) && AllDerived({h.Xc, h.Yc, h.Zc, h.Xb, h.Yb, h.Zb});
}

std::string FindUnusableBlockOrHaulValue(const Project& p, unsigned tables) {
  const bool stages = (tables & kBlockStageTables) != 0, remaining = (tables & kRemainingTables) != 0;
  for (const TableArray<BlockRecord>* table :
       {&p.BlockGroundTable, &p.BlockConvertedTable, &p.BlockAfterHaulTable, &p.BlockRemainingTable}) {
    if (!(table == &p.BlockRemainingTable ? remaining : stages)) continue;
    for (int32_t s = 0; s < Used(*table, p.BlockCount); ++s) {
      const BlockRecord& b = (*table)[std::size_t(s)];
      if (b.Section < 0) continue;
      if (!VolumesDerived(b)) return platform::Format("ﾌﾞﾛｯｸ%d(工区%d)", b.BlockNumber, b.Section) + kUnusableTail;
    }
  }
  for (int32_t s = 0; (tables & kBlockInnerHaulTable) && s < Used(p.BlockInnerHaulTable, p.BlockInnerHaulCount); ++s) {
    const BlockInnerHaulRecord& h = p.BlockInnerHaulTable[std::size_t(s)];
    if (!DerivedValuesFit(h)) return platform::Format("ﾌﾞﾛｯｸ内運土(ﾌﾞﾛｯｸ%d)", h.BlockNumber) + kUnusableTail;
  }
  for (int32_t s = 0; (tables & kManualHaulTable) && s < Used(p.ManualHaulTable, p.ManualHaulCount); ++s) {
    const ManualHaulRecord& h = p.ManualHaulTable[std::size_t(s)];
    if (!HaulDerived(h) || !AllDerived({h.SourceX, h.SourceY, h.SourceZ, h.SinkX, h.SinkY, h.SinkZ}))
      return platform::Format("手動運土%d件目", s + 1) + kUnusableTail;
  }
  for (int32_t s = 0; (tables & kAutoHaulTable) && s < Used(p.AutoHaulTable, p.AutoHaulCount); ++s) {
    const AutoHaulRecord& h = p.AutoHaulTable[std::size_t(s)];
    if (!HaulDerived(h) || !AllDerived({h.SourceX, h.SourceY, h.SourceZ, h.SinkX, h.SinkY, h.SinkZ}))
      return platform::Format("自動運土%d件目", s + 1) + kUnusableTail;
  }
  const bool entered = (tables & kEnteredBlockTables) != 0;
  // Carry-in and carry-out blocks: volume and position entered; the
  // remaining twin keeps the position and holds what the manual haul left.
  struct CarryTable {
    const TableArray<CarryBlockRecord>* table;
    int32_t count;
    bool remaining;
    const char* name;
  };
  for (const CarryTable& t : {CarryTable{&p.CarryInTable, p.CarryInCount, false, "搬入ﾌﾞﾛｯｸ"},
                              CarryTable{&p.CarryInRemainingTable, p.CarryInCount, true, "搬入ﾌﾞﾛｯｸ"},
                              CarryTable{&p.CarryOutTable, p.CarryOutCount, false, "搬出ﾌﾞﾛｯｸ"},
                              CarryTable{&p.CarryOutRemainingTable, p.CarryOutCount, true, "搬出ﾌﾞﾛｯｸ"}}) {
    if (!(t.remaining ? remaining : entered)) continue;
    for (int32_t s = 0; s < Used(*t.table, t.count); ++s) {
      const CarryBlockRecord& c = (*t.table)[std::size_t(s)];
      const bool volume = t.remaining ? IsDerivedValue(c.Volume) : IsUsableValue(c.Volume);
      if (!volume || !AllUsable({c.X, c.Y, c.Z})) return platform::Format("%s%d", t.name, s + 1) + kUnusableTail;
    }
  }
  // Accumulation blocks: item volumes 1 to 13 and position entered, their
  // totals derived; the remaining twin keeps the position.
  for (const TableArray<AccumulationBlockRecord>* table : {&p.AccumulationTable, &p.AccumulationRemainingTable}) {
    const bool isRemaining = table == &p.AccumulationRemainingTable;
    if (!(isRemaining ? remaining : entered)) continue;
    for (int32_t s = 0; s < Used(*table, p.AccumulationCount); ++s) {
      const AccumulationBlockRecord& a = (*table)[std::size_t(s)];
      const bool items = isRemaining
                             ? AllDerived(a.ItemVolume)
                             : AllUsable(&a.ItemVolume[kSand], kStructure - kSand + 1) && AllDerived(a.ItemVolume);
      if (!items || !IsDerivedValue(a.InitialTotal) || !AllUsable({a.X, a.Y, a.Z}))
        return platform::Format("集積ﾌﾞﾛｯｸ%d", s + 1) + kUnusableTail;
    }
  }
  return std::string();
}

std::string FindUnusableMeshValue(const Project& p) {
  for (const TableArray<MeshRecord>* table : {&p.MeshGroundTable, &p.MeshConvertedTable, &p.MeshAfterHaulTable}) {
    for (int32_t s = 0; s < Used(*table, p.MeshCount); ++s) {
      const MeshRecord& m = (*table)[std::size_t(s)];
      if (m.Section < 0) continue;
      if (!MeshNumberInRange(m.I) || !MeshNumberInRange(m.J) || !VolumesDerived(m))
        return platform::Format("ﾒｯｼｭ(I=%d, J=%d)", m.I, m.J) + kUnusableTail;
    }
  }
  return std::string();
}

std::string FindUnusableProjectValue(const Project& p) {
  if (!AllUsable({p.Design.MeshWidthI, p.Design.MeshWidthJ})) return std::string("検討条件のﾒｯｼｭ幅") + kUnusableTail;
  // The reference point follows the grid-interval change's reference: named
  // by its grid numbers.
  if (!AllUsable({p.Design.RefX, p.Design.RefY}))
    return platform::Format("検討条件の基準座標(I=%d, J=%d)", p.Design.RefGridI, p.Design.RefGridJ) + kUnusableTail;
  // The change rates multiply every volume of a mesh or block run: one that
  // is not a number would make every later result one, and the project
  // could no longer be saved.
  if (!AllUsable(p.SoilLayers.ChangeRateAfterHaul) || !AllUsable(p.SoilLayers.ChangeRateInHaul))
    return std::string("土層条件") + kUnusableTail;

  for (int32_t s = 0; s < Used(p.GridPointTable, p.GridPointCount); ++s) {
    const GridPointRecord& r = p.GridPointTable[std::size_t(s)];
    if (r.Status < 0) continue;
    if (!GridNumberInRange(r.I) || !GridNumberInRange(r.J) || !AllUsable(r.Value))
      return platform::Format("格子点(I=%d, J=%d)", r.I, r.J) + kUnusableTail;
  }
  if (std::string problem = FindUnusableMeshValue(p); !problem.empty()) return problem;
  for (int32_t s = 0; s < Used(p.MeshInnerHaulTable, p.MeshInnerHaulCount); ++s) {
    const MeshInnerHaulRecord& h = p.MeshInnerHaulTable[std::size_t(s)];
    if (!DerivedValuesFit(h)) return platform::Format("ﾒｯｼｭ内運土(I=%d, J=%d)", h.I, h.J) + kUnusableTail;
  }
  if (std::string problem = FindUnusableBlockOrHaulValue(p, kAllBlockTables); !problem.empty()) return problem;
  // Sections and frames below their counts: the file holds no others.
  for (int32_t k = 0; k < std::clamp(p.SectionCount, 0, kSectionSlots); ++k) {
    const SectionRecord& s = p.SectionTable[k];
    if (s.SectionNumber >= 1 && !AllUsable({s.X, s.Y}))
      return platform::Format("工区%d", s.SectionNumber) + kUnusableTail;
  }
  for (int32_t k = 0; k < std::clamp(p.FrameCount, 0, kFrameSlots); ++k) {
    const FrameRecord& f = p.FrameTable[k];
    if (f.FrameNumber >= 1 && !AllUsable({f.X, f.Y})) return platform::Format("枠%d", f.FrameNumber) + kUnusableTail;
  }

  std::string problem = FindInList(p.SectionBoundaryPoints, "工区境界点");
  if (problem.empty()) problem = FindInList(p.ObstaclePoints, "障害点");
  if (problem.empty()) problem = FindInList(p.PlanBoundaryPoints, "計画境界点");
  if (problem.empty()) problem = FindInList(p.DetourPoints, "迂回点");
  return problem;
}

}  // namespace brasko
