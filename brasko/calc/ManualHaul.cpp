#include "brasko/calc/ManualHaul.h"

#include <algorithm>
#include <vector>

#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"

namespace brasko {

namespace {

// Records in use of a table: its count, never beyond its array.
template <typename Record>
int32_t InUse(const std::vector<Record>& table, int32_t count) {
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(table.size())));
}

template <typename Record>
void CopyOver(const std::vector<Record>& base, int32_t baseCount, std::vector<Record>& remaining) {
  const int32_t n = std::min(InUse(base, baseCount), static_cast<int32_t>(remaining.size()));
  std::copy(base.begin(), base.begin() + n, remaining.begin());
}

std::vector<int32_t> SectionPasses(const Project& p) {
  std::vector<int32_t> passes;
  const int32_t count = std::clamp<int32_t>(p.SectionCount, 0, kSectionSlots);
  if (count == 0) return {0};
  for (int32_t k = 0; k < count; ++k) {
    const int32_t s = p.SectionTable[k].SectionNumber;
    if (s < 1 || std::find(passes.begin(), passes.end(), s) != passes.end()) continue;
    passes.push_back(s);
  }
  return passes;
}

}  // namespace

int RecomputeManualHaul(Project& p) {
  const int32_t records = InUse(p.ManualHaulTable, p.ManualHaulCount);
  if (p.Calc.ManualHaulOn != 1 || records == 0) return -1;
  auto R = [&](double v) { return RoundValue(p, v, kVolume); };

  p.AutoHaulCount = 0;
  CopyOver(p.BlockAfterHaulTable, p.BlockCount, p.BlockRemainingTable);
  CopyOver(p.CarryInTable, p.CarryInCount, p.CarryInRemainingTable);
  CopyOver(p.CarryOutTable, p.CarryOutCount, p.CarryOutRemainingTable);
  CopyOver(p.AccumulationTable, p.AccumulationCount, p.AccumulationRemainingTable);

  const int32_t blocks = std::min(InUse(p.BlockAfterHaulTable, p.BlockCount), InUse(p.BlockRemainingTable, p.BlockCount));
  const int32_t carryIns = std::min(InUse(p.CarryInTable, p.CarryInCount), InUse(p.CarryInRemainingTable, p.CarryInCount));
  const int32_t carryOuts =
      std::min(InUse(p.CarryOutTable, p.CarryOutCount), InUse(p.CarryOutRemainingTable, p.CarryOutCount));
  const int32_t stores = std::min(InUse(p.AccumulationTable, p.AccumulationCount),
                                  InUse(p.AccumulationRemainingTable, p.AccumulationCount));

  for (const int32_t s : SectionPasses(p)) {
    for (int32_t r = 0; r < records; ++r) {
      const ManualHaulRecord& rec = p.ManualHaulTable[r];
      if (rec.Section != s) continue;
      const HaulNodeKind from = ManualHaulSourceKind(rec);
      const HaulNodeKind to = ManualHaulSinkKind(rec);
      const int32_t si = rec.SourceIndex, ti = rec.SinkIndex;
      auto valid = [&](HaulNodeKind kind, int32_t index) {
        switch (kind) {
          case kBlockNode:
            return index >= 0 && index < blocks && p.BlockRemainingTable[index].Section == s;
          case kCarryInNode:
            return index >= 0 && index < carryIns && p.CarryInRemainingTable[index].Section == s;
          case kCarryOutNode:
            return index >= 0 && index < carryOuts && p.CarryOutRemainingTable[index].Section == s;
          default:
            return index >= 0 && index < stores && p.AccumulationRemainingTable[index].Section == s;
        }
      };
      if (!valid(from, si) || !valid(to, ti)) continue;

      // Source gives.
      if (from == kBlockNode) {
        BlockRecord& b = p.BlockRemainingTable[si];
        double sum = 0;
        for (int k = kSand; k <= kStructure; ++k) {
          b.Volume[k] = R(b.Volume[k]) - R(rec.ItemVolume[k]);
          sum += b.Volume[k];
        }
        b.Volume[kCutTotal] = sum;
        b.CutTotal = sum;
      } else if (from == kCarryInNode) {
        CarryBlockRecord& c = p.CarryInRemainingTable[si];
        c.Volume = R(c.Volume) - R(rec.Volume);
      } else {
        AccumulationBlockRecord& a = p.AccumulationRemainingTable[si];
        double sum = 0;
        for (int k = kSand; k <= kStructure; ++k) {
          a.ItemVolume[k] = R(a.ItemVolume[k]) - R(rec.ItemVolume[k]);
          sum += a.ItemVolume[k];
        }
        a.ItemVolume[kCutTotal] = sum;
        a.InitialTotal = sum;
      }

      // Sink takes.
      if (to == kBlockNode) {
        BlockRecord& b = p.BlockRemainingTable[ti];
        double sum = 0;
        for (int k = kTreadSettlement; k <= kFill; ++k) {
          b.Volume[k] = R(b.Volume[k]) - R(rec.ItemVolume[k]);
          sum += b.Volume[k];
        }
        b.Volume[kFillTotal] = sum;
        b.FillTotal = sum;
      } else if (to == kCarryOutNode) {
        CarryBlockRecord& c = p.CarryOutRemainingTable[ti];
        c.Volume = R(c.Volume) - R(rec.Volume);
      } else {
        AccumulationBlockRecord& a = p.AccumulationRemainingTable[ti];
        double sum = 0;
        for (int k = kSand; k <= kStructure; ++k) {
          a.ItemVolume[k] = R(a.ItemVolume[k]) + R(rec.ItemVolume[k]);
          sum += a.ItemVolume[k];
        }
        a.ItemVolume[kCutTotal] = sum;
        a.InitialTotal = sum;
      }
    }
  }
  return 0;
}

}  // namespace brasko
