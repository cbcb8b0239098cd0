#include "brasko/model/ValueLimits.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

// Every value is looked at, without stopping at the first bad one: the
// usual record has none, and a loop without early exits has no branch to
// mispredict. It still compares one value at a time (GCC 12 at -O2 does not
// vectorize the reduction to a bool). The inner hauls, which ask it of every
// record they form, settle the usual record first by a sum of squares within
// a bound (SumOfSquares) and ask it only beyond that.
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
bool AllDerived(std::initializer_list<double> values) { return All<WithinDerivedLimit>(values.begin(), values.size()); }
template <std::size_t N>
bool AllDerived(const double (&values)[N]) {
  return All<WithinDerivedLimit>(values, N);
}

// A mesh takes the numbers of a corner of its cell, or of the grid point it
// lies around: one step past the grid's numbers on either side.
bool MeshNumberInRange(int32_t v) { return v >= -kGridNumberLimit - 1 && v <= kGridNumberLimit; }

// The records of a table below its count (clamped to the table's size).
template <class Rec>
int32_t Used(const TableArray<Rec>& table, int32_t count) {
  return std::clamp<int32_t>(count, 0, int32_t(table.size()));
}

// Half the limit: a sum of squares within its square puts every value well
// inside the limit, whatever the rounding of the squares.
constexpr double kSquaresBound = 0.5 * kDerivedValueLimit;

// The derived values of a mesh or block record, CutTotal to the last volume,
// lie one after another.
template <class Rec>
constexpr std::size_t kDerivedFromCutTotal =
    (offsetof(Rec, Volume) + sizeof(Rec::Volume) - offsetof(Rec, CutTotal)) / sizeof(double);
static_assert(kDerivedFromCutTotal<MeshRecord> == 9 + kSoilItemSlots &&
              kDerivedFromCutTotal<BlockRecord> == 9 + kSoilItemSlots);

// Meshes and blocks: volumes, area and centroids are all derived. The usual
// record is settled by one sum of squares (SumOfSquares runs in vector
// registers, the value-by-value check does not), every value looked at only
// beyond it.
template <class Rec>
bool VolumesDerived(const Rec& r) {
  const double squares =
      SumOfSquares(reinterpret_cast<const unsigned char*>(&r) + offsetof(Rec, CutTotal), kDerivedFromCutTotal<Rec>);
  if (squares <= kSquaresBound * kSquaresBound) return true;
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
      return platform::Format("%s%d", name, list.Status[k]) + kUnusableValueTail;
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

std::string UnusableMeshLine(int32_t i, int32_t j) {
  return platform::Format("ﾒｯｼｭ(I=%d, J=%d)", i, j) + kUnusableValueTail;
}

std::string UnusableBlockLine(const BlockRecord& b) {
  return platform::Format("ﾌﾞﾛｯｸ%d(工区%d)", b.BlockNumber, b.Section) + kUnusableValueTail;
}

namespace {

// Carry-in and carry-out blocks: volume and position entered; the
// remaining twin keeps the position and holds what the manual haul left.
bool CarryFits(const CarryBlockRecord& c, bool remaining) {
  return (remaining ? WithinDerivedLimit(c.Volume) : IsUsableValue(c.Volume)) && AllUsable({c.X, c.Y, c.Z});
}
std::string CarryLine(const char* name, int32_t slot) { return platform::Format("%s%d", name, slot + 1) + kUnusableValueTail; }

// Accumulation blocks: item volumes 1 to 13 and position entered, their
// totals derived; the remaining twin keeps the position.
bool AccumulationFits(const AccumulationBlockRecord& a, bool remaining) {
  const bool items = remaining ? AllDerived(a.ItemVolume)
                               : AllUsable(&a.ItemVolume[kSand], kStructure - kSand + 1) && AllDerived(a.ItemVolume);
  return items && WithinDerivedLimit(a.InitialTotal) && AllUsable({a.X, a.Y, a.Z});
}
std::string AccumulationLine(int32_t slot) { return platform::Format("集積ﾌﾞﾛｯｸ%d", slot + 1) + kUnusableValueTail; }

// Manual and automatic hauls: every value derived.
template <class Rec>
bool HaulWithEndsDerived(const Rec& h) {
  return HaulDerived(h) && AllDerived({h.SourceX, h.SourceY, h.SourceZ, h.SinkX, h.SinkY, h.SinkZ});
}

}  // namespace

std::string FindUnusableRemainingBlock(const BlockRecord& b) {
  return b.Section < 0 || VolumesDerived(b) ? std::string() : UnusableBlockLine(b);
}

std::string FindUnusableRemainingCarry(const CarryBlockRecord& c, int32_t slot, bool carryIn) {
  return CarryFits(c, true) ? std::string() : CarryLine(carryIn ? "搬入ﾌﾞﾛｯｸ" : "搬出ﾌﾞﾛｯｸ", slot);
}

std::string FindUnusableRemainingAccumulation(const AccumulationBlockRecord& a, int32_t slot) {
  return AccumulationFits(a, true) ? std::string() : AccumulationLine(slot);
}

std::string FindUnusableManualHaul(const ManualHaulRecord& h, int32_t slot) {
  return HaulWithEndsDerived(h) ? std::string() : platform::Format("手動運土%d件目", slot + 1) + kUnusableValueTail;
}

std::string FindUnusableBlockOrHaulValue(const Project& p, unsigned tables) {
  const bool stages = (tables & kBlockStageTables) != 0, remaining = (tables & kRemainingTables) != 0;
  const bool afterHaul = stages || (tables & kBlockAfterHaulStage) != 0;
  for (const TableArray<BlockRecord>* table :
       {&p.BlockGroundTable, &p.BlockConvertedTable, &p.BlockAfterHaulTable, &p.BlockRemainingTable}) {
    if (!(table == &p.BlockRemainingTable ? remaining : table == &p.BlockAfterHaulTable ? afterHaul : stages))
      continue;
    for (int32_t s = 0; s < Used(*table, p.BlockCount); ++s) {
      const BlockRecord& b = (*table)[std::size_t(s)];
      if (b.Section < 0) continue;
      if (!VolumesDerived(b)) return UnusableBlockLine(b);
    }
  }
  for (int32_t s = 0; (tables & kBlockInnerHaulTable) && s < Used(p.BlockInnerHaulTable, p.BlockInnerHaulCount); ++s) {
    const BlockInnerHaulRecord& h = p.BlockInnerHaulTable[std::size_t(s)];
    if (!DerivedValuesFit(h)) return platform::Format("ﾌﾞﾛｯｸ内運土(ﾌﾞﾛｯｸ%d)", h.BlockNumber) + kUnusableValueTail;
  }
  for (int32_t s = 0; (tables & kManualHaulTable) && s < Used(p.ManualHaulTable, p.ManualHaulCount); ++s)
    if (std::string line = FindUnusableManualHaul(p.ManualHaulTable[std::size_t(s)], s); !line.empty()) return line;
  for (int32_t s = 0; (tables & kAutoHaulTable) && s < Used(p.AutoHaulTable, p.AutoHaulCount); ++s)
    if (!HaulWithEndsDerived(p.AutoHaulTable[std::size_t(s)]))
      return platform::Format("自動運土%d件目", s + 1) + kUnusableValueTail;
  const bool entered = (tables & kEnteredBlockTables) != 0;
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
    for (int32_t s = 0; s < Used(*t.table, t.count); ++s)
      if (!CarryFits((*t.table)[std::size_t(s)], t.remaining)) return CarryLine(t.name, s);
  }
  for (const TableArray<AccumulationBlockRecord>* table : {&p.AccumulationTable, &p.AccumulationRemainingTable}) {
    const bool isRemaining = table == &p.AccumulationRemainingTable;
    if (!(isRemaining ? remaining : entered)) continue;
    for (int32_t s = 0; s < Used(*table, p.AccumulationCount); ++s)
      if (!AccumulationFits((*table)[std::size_t(s)], isRemaining)) return AccumulationLine(s);
  }
  return std::string();
}

std::string FindUnusableMeshValue(const Project& p) {
  for (const TableArray<MeshRecord>* table : {&p.MeshGroundTable, &p.MeshConvertedTable, &p.MeshAfterHaulTable}) {
    for (int32_t s = 0; s < Used(*table, p.MeshCount); ++s) {
      const MeshRecord& m = (*table)[std::size_t(s)];
      if (m.Section < 0) continue;
      if (!MeshNumberInRange(m.I) || !MeshNumberInRange(m.J) || !VolumesDerived(m))
        return UnusableMeshLine(m.I, m.J);
    }
  }
  return std::string();
}

std::string FindUnusableProjectValue(const Project& p) {
  if (!AllUsable({p.Design.MeshWidthI, p.Design.MeshWidthJ})) return std::string("検討条件のﾒｯｼｭ幅") + kUnusableValueTail;
  // The reference point follows the grid-interval change's reference: named
  // by its grid numbers.
  if (!AllUsable({p.Design.RefX, p.Design.RefY}))
    return platform::Format("検討条件の基準座標(I=%d, J=%d)", p.Design.RefGridI, p.Design.RefGridJ) + kUnusableValueTail;
  // The change rates multiply every volume of a mesh or block run: one that
  // is not a number would make every later result one, and the project
  // could no longer be saved.
  if (!AllUsable(p.SoilLayers.ChangeRateAfterHaul) || !AllUsable(p.SoilLayers.ChangeRateInHaul))
    return std::string("土層条件") + kUnusableValueTail;

  for (int32_t s = 0; s < Used(p.GridPointTable, p.GridPointCount); ++s) {
    const GridPointRecord& r = p.GridPointTable[std::size_t(s)];
    if (r.Status < 0) continue;
    if (!GridNumberInRange(r.I) || !GridNumberInRange(r.J) || !AllUsable(r.Value))
      return platform::Format("格子点(I=%d, J=%d)", r.I, r.J) + kUnusableValueTail;
  }
  if (std::string problem = FindUnusableMeshValue(p); !problem.empty()) return problem;
  for (int32_t s = 0; s < Used(p.MeshInnerHaulTable, p.MeshInnerHaulCount); ++s) {
    const MeshInnerHaulRecord& h = p.MeshInnerHaulTable[std::size_t(s)];
    if (!DerivedValuesFit(h)) return platform::Format("ﾒｯｼｭ内運土(I=%d, J=%d)", h.I, h.J) + kUnusableValueTail;
  }
  if (std::string problem = FindUnusableBlockOrHaulValue(p, kAllBlockTables); !problem.empty()) return problem;
  // Sections and frames below their counts: the file holds no others.
  for (int32_t k = 0; k < std::clamp(p.SectionCount, 0, kSectionSlots); ++k) {
    const SectionRecord& s = p.SectionTable[k];
    if (s.SectionNumber >= 1 && !AllUsable({s.X, s.Y}))
      return platform::Format("工区%d", s.SectionNumber) + kUnusableValueTail;
  }
  for (int32_t k = 0; k < std::clamp(p.FrameCount, 0, kFrameSlots); ++k) {
    const FrameRecord& f = p.FrameTable[k];
    if (f.FrameNumber >= 1 && !AllUsable({f.X, f.Y})) return platform::Format("枠%d", f.FrameNumber) + kUnusableValueTail;
  }

  std::string problem = FindInList(p.SectionBoundaryPoints, "工区境界点");
  if (problem.empty()) problem = FindInList(p.ObstaclePoints, "障害点");
  if (problem.empty()) problem = FindInList(p.PlanBoundaryPoints, "計画境界点");
  if (problem.empty()) problem = FindInList(p.DetourPoints, "迂回点");
  return problem;
}

}  // namespace brasko
