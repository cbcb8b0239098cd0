#include "brasko/calc/VolumeSummary.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "brasko/calc/HaulClasses.h"
#include "brasko/model/SectionPasses.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"

namespace brasko {
namespace {

constexpr double kRateFloor = 1e-7;

// The section numbers summed for a selected section (0 or less: all).
std::vector<int32_t> SummaryPasses(const Project& p, int32_t selected) {
  std::vector<int32_t> passes = CsvSectionPasses(p);
  if (std::clamp<int32_t>(p.SectionCount, 0, kSectionSlots) == 0) return passes;  // {0}, always summed
  if (selected > 0) std::erase_if(passes, [&](int32_t s) { return s != selected; });
  return passes;
}

template <class Rec>
int32_t InUse(const TableArray<Rec>& table, int32_t count) {
  return std::clamp<int32_t>(count, 0, int32_t(table.size()));
}

// Item 15 := items 1 to 14, item 19 := items 16 to 18.
void SumTotals(double* row) {
  double cut = 0;
  for (int k = 1; k <= 14; ++k) cut += row[k];
  double fill = 0;
  for (int k = kTreadSettlement; k <= kFill; ++k) fill += row[k];
  row[kCutTotal] = cut;
  row[kFillTotal] = fill;
}

bool RealEnds(const AutoHaulRecord& h) { return h.SourceKind >= 0 && h.SinkKind >= 0; }

// Haul kinds as ForEachHaulOfSection numbers them, as bits of a set.
constexpr unsigned kEveryHaulKind = 0xF;

// Visits the haul records of one section, kind by kind in table order:
// fn(kind, record) with kind 0 mesh-internal, 1 block-internal, 2 manual,
// 3 automatic (records with a virtual end are left out); only the kinds
// whose bit (1 << kind) is in `kinds`.
template <class Fn>
void ForEachHaulOfSection(const Project& p, int32_t s, Fn fn, unsigned kinds = kEveryHaulKind) {
  const auto count = [kinds](int kind, int32_t n) { return (kinds >> kind & 1u) != 0 ? n : 0; };
  const int32_t meshHauls = count(0, InUse(p.MeshInnerHaulTable, p.MeshInnerHaulCount));
  const int32_t blockHauls = count(1, InUse(p.BlockInnerHaulTable, p.BlockInnerHaulCount));
  const int32_t manual = count(2, InUse(p.ManualHaulTable, p.ManualHaulCount));
  const int32_t automatic = count(3, InUse(p.AutoHaulTable, p.AutoHaulCount));
  for (int32_t k = 0; k < meshHauls; ++k)
    if (p.MeshInnerHaulTable[std::size_t(k)].Section == s) fn(0, p.MeshInnerHaulTable[std::size_t(k)]);
  for (int32_t k = 0; k < blockHauls; ++k)
    if (p.BlockInnerHaulTable[std::size_t(k)].Section == s) fn(1, p.BlockInnerHaulTable[std::size_t(k)]);
  for (int32_t k = 0; k < manual; ++k)
    if (p.ManualHaulTable[std::size_t(k)].Section == s) fn(2, p.ManualHaulTable[std::size_t(k)]);
  for (int32_t k = 0; k < automatic; ++k) {
    const AutoHaulRecord& h = p.AutoHaulTable[std::size_t(k)];
    if (h.Section == s && RealEnds(h)) fn(3, h);
  }
}

// The same over the passes of a selected section, in pass order.
template <class Fn>
void ForEachHaul(const Project& p, int32_t selected, Fn fn) {
  for (const int32_t s : SummaryPasses(p, selected)) ForEachHaulOfSection(p, s, fn);
}

// Whether a haul of this distance and slope is in the class [from, to).
bool InClass(int32_t type, double from, double to, double distance, double slope) {
  switch (type) {
    case kClassAll:
      return true;
    case kClassDistance:
      return from <= distance && distance < to;
    case kClassGradient:
      return from <= slope && slope < to;
    default:
      return false;
  }
}

constexpr int kVolumeRowOfKind[4] = {kRowMeshInnerHaul, kRowBlockInnerHaul, kRowManualHaul, kRowAutoHaul};
constexpr int kWorkRowOfKind[4] = {kRowMeshInnerHaulWork, kRowBlockInnerHaulWork, kRowManualHaulWork,
                                   kRowAutoHaulWork};

// The rows of BuildVolumeSummary as bits of a set (1 << row).
constexpr unsigned RowBit(int row) { return 1u << row; }
constexpr unsigned kEveryVolumeRow = (1u << kSummaryVolumeRows) - 1;
constexpr unsigned kBalanceParts = RowBit(kRowBlocks) | RowBit(kRowBlockInnerHaul) | RowBit(kRowCarryBlocks) |
                                   RowBit(kRowManualHaul) | RowBit(kRowAutoHaul);

// BuildVolumeSummary for the volume rows in `rows` (the balance brings the
// rows it is made of); the tables of the other rows are not read and those
// rows stay 0. A row summed is the same to the bit as in the full summary.
void SumVolumeRows(const Project& p, VolumeSummary& summary, int32_t basis, unsigned wanted) {
  if ((wanted & RowBit(kRowBalance)) != 0) wanted |= kBalanceParts;
  const auto want = [wanted](int row) { return (wanted & RowBit(row)) != 0; };
  for (auto& row : summary.VolumeSummaryRows) std::fill(std::begin(row), std::end(row), 0.0);
  if (basis != kSummaryGround && basis != kSummaryInTransit) basis = kSummaryConverted;
  const double* after = p.SoilLayers.ChangeRateAfterHaul;
  const double* inHaul = p.SoilLayers.ChangeRateInHaul;
  auto R = [&](double v) { return RoundValue(p, v, kVolume); };

  // Meshes and blocks: the ground and converted stages of one record.
  auto addStage = [&](double* row, const double* ground, const double* converted) {
    for (int k = 0; k < kSoilItemSlots; ++k) {
      if (basis == kSummaryGround)
        row[k] += ground[k];
      else if (basis == kSummaryConverted)
        row[k] += converted[k];
      else
        row[k] += R(ground[k] * inHaul[k]);
    }
  };
  // A converted volume of item k.
  auto addConverted = [&](double* row, int k, double v) {
    if (basis == kSummaryConverted)
      row[k] += v;
    else if (after[k] > kRateFloor)
      row[k] += basis == kSummaryGround ? R(v / after[k]) : R(v / after[k] * inHaul[k]);
  };
  auto addHaul = [&](double* row, const double* items) {
    for (int k = 0; k < kSoilItemSlots; ++k) addConverted(row, k, items[k]);
  };

  double(&rows)[kSummaryVolumeRows][kSoilItemSlots] = summary.VolumeSummaryRows;
  const int32_t meshes = want(kRowMeshes) ? std::min(InUse(p.MeshGroundTable, p.MeshCount),
                                                       InUse(p.MeshConvertedTable, p.MeshCount))
                                         : 0;
  const int32_t blocks = want(kRowBlocks) ? std::min(InUse(p.BlockGroundTable, p.BlockCount),
                                                     InUse(p.BlockConvertedTable, p.BlockCount))
                                          : 0;
  const bool carry = want(kRowCarryBlocks);
  const int32_t carryIns = carry ? InUse(p.CarryInTable, p.CarryInCount) : 0;
  const int32_t carryOuts = carry ? InUse(p.CarryOutTable, p.CarryOutCount) : 0;
  const int32_t stores = carry ? InUse(p.AccumulationTable, p.AccumulationCount) : 0;
  unsigned hauls = 0;
  for (int kind = 0; kind < 4; ++kind)
    if (want(kVolumeRowOfKind[kind])) hauls |= 1u << kind;

  for (const int32_t s : SummaryPasses(p, summary.SummarySection)) {
    for (int32_t k = 0; k < meshes; ++k) {
      const MeshRecord& g = p.MeshGroundTable[std::size_t(k)];
      if (g.Section == s) addStage(rows[kRowMeshes], g.Volume, p.MeshConvertedTable[std::size_t(k)].Volume);
    }
    for (int32_t k = 0; k < blocks; ++k) {
      const BlockRecord& g = p.BlockGroundTable[std::size_t(k)];
      if (g.Section == s) addStage(rows[kRowBlocks], g.Volume, p.BlockConvertedTable[std::size_t(k)].Volume);
    }
    ForEachHaulOfSection(
        p, s, [&](int kind, const auto& h) { addHaul(rows[kVolumeRowOfKind[kind]], h.ItemVolume); }, hauls);
    for (int32_t k = 0; k < carryIns; ++k) {
      const CarryBlockRecord& c = p.CarryInTable[std::size_t(k)];
      if (c.Section == s) addConverted(rows[kRowCarryBlocks], kSand, R(c.Volume));
    }
    for (int32_t k = 0; k < carryOuts; ++k) {
      const CarryBlockRecord& c = p.CarryOutTable[std::size_t(k)];
      if (c.Section == s) addConverted(rows[kRowCarryBlocks], kFill, R(c.Volume));
    }
    for (int32_t k = 0; k < stores; ++k) {
      const AccumulationBlockRecord& a = p.AccumulationTable[std::size_t(k)];
      if (a.Section != s) continue;
      for (int item = 0; item < kSoilItemSlots; ++item)
        addConverted(rows[kRowCarryBlocks], item, R(a.ItemVolume[item]));
    }
    for (int r = 0; r < kRowBalance; ++r) SumTotals(rows[r]);
  }

  for (int k = 0; k < kSoilItemSlots; ++k)
    rows[kRowBalance][k] = rows[kRowBlocks][k] - rows[kRowBlockInnerHaul][k] + rows[kRowCarryBlocks][k] -
                           rows[kRowManualHaul][k] - rows[kRowAutoHaul][k];
  for (int r = 0; r < kSummaryVolumeRows; ++r) SumTotals(rows[r]);
}

}  // namespace

int32_t BuildVolumeSummary(const Project& p, VolumeSummary& summary, int32_t basis) {
  SumVolumeRows(p, summary, basis, kEveryVolumeRow);
  return 0;
}

int32_t SumBlockAndCarryVolumes(const Project& p, int32_t section, double& cut, double& fill) {
  cut = 0;
  fill = 0;
  auto R = [&](double v) { return RoundValue(p, v, kVolume); };
  const int32_t blocks = std::min(InUse(p.BlockGroundTable, p.BlockCount), InUse(p.BlockAfterHaulTable, p.BlockCount));
  const int32_t carryIns = InUse(p.CarryInTable, p.CarryInCount);
  const int32_t carryOuts = InUse(p.CarryOutTable, p.CarryOutCount);
  const int32_t stores = InUse(p.AccumulationTable, p.AccumulationCount);
  for (const int32_t s : SummaryPasses(p, section)) {
    for (int32_t k = 0; k < blocks; ++k) {
      if (p.BlockGroundTable[std::size_t(k)].Section != s) continue;
      const BlockRecord& b = p.BlockAfterHaulTable[std::size_t(k)];
      cut += b.Volume[kCutTotal];
      fill += b.Volume[kFillTotal];
    }
    for (int32_t k = 0; k < carryIns; ++k)
      if (p.CarryInTable[std::size_t(k)].Section == s) cut += R(p.CarryInTable[std::size_t(k)].Volume);
    for (int32_t k = 0; k < stores; ++k)
      if (p.AccumulationTable[std::size_t(k)].Section == s) cut += R(p.AccumulationTable[std::size_t(k)].ItemVolume[kCutTotal]);
    for (int32_t k = 0; k < carryOuts; ++k)
      if (p.CarryOutTable[std::size_t(k)].Section == s) fill += R(p.CarryOutTable[std::size_t(k)].Volume);
  }
  return 0;
}

int32_t SumHaulByClassRange(const Project& p, VolumeSummary& summary, int32_t type, double from, double to) {
  for (int r = 0; r < kSummaryRows; ++r) std::fill(summary.Row(r), summary.Row(r) + kSoilItemSlots, 0.0);
  ForEachHaul(p, summary.SummarySection, [&](int kind, const auto& h) {
    if (!InClass(type, from, to, h.Distance, h.Slope)) return;
    double* volume = summary.Row(kVolumeRowOfKind[kind]);
    double* work = summary.Row(kWorkRowOfKind[kind]);
    for (int k = 0; k < kSoilItemSlots; ++k) {
      volume[k] += h.ItemVolume[k];
      work[k] += h.ItemWork[k];
    }
  });
  for (int kind = 0; kind < 4; ++kind) {
    SumTotals(summary.Row(kVolumeRowOfKind[kind]));
    SumTotals(summary.Row(kWorkRowOfKind[kind]));
  }
  return 0;
}

int32_t BuildConversionSheet(const Project& p, VolumeSummary& summary, int32_t section, int32_t type,
                             ConversionSheet& sheet) {
  using S = ConversionSheet;
  std::fill(sheet.Cells.begin(), sheet.Cells.end(), 0.0);
  const double* rate = p.SoilLayers.ChangeRateAfterHaul;
  auto R = [&](double v) { return RoundValue(p, v, kVolume); };
  auto toGround = [&](int r, double v) { return rate[r] > kRateFloor ? R(v / rate[r]) : 0.0; };
  auto sumSlots = [&](int t, int c) {
    double sum = 0;
    for (int r = 1; r <= 14; ++r) sum += sheet.At(t, r, c);
    sheet.At(t, S::kCutTotalSlot, c) = sum;
  };

  // The meshes' ground volume.
  summary.SummarySection = section;
  SumVolumeRows(p, summary, kSummaryGround, RowBit(kRowMeshes));
  for (int r = 1; r <= 14; ++r) sheet.At(7, r, S::kTotalColumn) = summary.VolumeSummaryRows[kRowMeshes][r];

  // The balance and the carry blocks, converted and turned back.
  summary.SummarySection = section;
  SumVolumeRows(p, summary, kSummaryConverted, RowBit(kRowBalance) | RowBit(kRowCarryBlocks));
  for (int r = 1; r <= 14; ++r) {
    sheet.At(4, r, S::kBalanceColumn) = summary.VolumeSummaryRows[kRowBalance][r];
    sheet.At(5, r, S::kBalanceColumn) = toGround(r, sheet.At(4, r, S::kBalanceColumn));
    sheet.At(4, r, S::kTotalColumn) += sheet.At(4, r, S::kBalanceColumn);
    sheet.At(5, r, S::kTotalColumn) += sheet.At(5, r, S::kBalanceColumn);
  }
  for (int r = 1; r <= 14; ++r) {
    sheet.At(4, r, S::kCarryColumn) = summary.VolumeSummaryRows[kRowCarryBlocks][r];
    sheet.At(5, r, S::kCarryColumn) = toGround(r, sheet.At(4, r, S::kCarryColumn));
    sheet.At(4, r, S::kTotalColumn) -= sheet.At(4, r, S::kCarryColumn);
    sheet.At(5, r, S::kTotalColumn) -= sheet.At(5, r, S::kCarryColumn);
    sheet.At(7, r, S::kCarryColumn) = sheet.At(5, r, S::kCarryColumn);
  }

  // The hauls by class. Each record is visited once and added to every
  // class that holds it, in the order a class-by-class summing would add it.
  const ClassTable* classes = type == kClassDistance   ? &p.Classes.DistanceClasses
                              : type == kClassGradient ? &p.Classes.GradientClasses
                                                       : nullptr;
  const int count = classes ? std::clamp<int32_t>(classes->Count, 0, kClassRows) : 1;
  struct KindSums {
    double Volume[kSoilItemSlots] = {};
    double Work[kSoilItemSlots] = {};
  };
  std::vector<std::array<KindSums, 4>> byClass(static_cast<std::size_t>(count));
  const auto add = [&byClass](int i, int kind, const auto& h) {
    KindSums& sums = byClass[std::size_t(i)][std::size_t(kind)];
    for (int k = 0; k < kSoilItemSlots; ++k) {
      sums.Volume[k] += h.ItemVolume[k];
      sums.Work[k] += h.ItemWork[k];
    }
  };
  if (classes) {
    const HaulClassFinder finder(*classes, count);
    const bool byDistance = type == kClassDistance;
    ForEachHaul(p, section, [&](int kind, const auto& h) {
      finder.ForEachClassOf(byDistance ? h.Distance : h.Slope, [&](int i) { add(i, kind, h); });
    });
  } else if (type == kClassAll) {
    // Without a class table the one column takes every haul for "no
    // classes" and none for a mode that is none of the three.
    ForEachHaul(p, section, [&](int kind, const auto& h) { add(0, kind, h); });
  }
  // Sheet tables 0 to 3 by haul kind: mesh-internal, block-internal, automatic, manual.
  constexpr int kKindOfTable[4] = {0, 1, 3, 2};
  for (int i = 0; i < count; ++i) {
    const auto& sums = byClass[std::size_t(i)];
    for (int r = 1; r <= 14; ++r) {
      double total = 0;
      for (int t = 0; t < 4; ++t) {
        sheet.At(t, r, i) = sums[std::size_t(kKindOfTable[t])].Volume[r];
        total += sheet.At(t, r, i);
      }
      sheet.At(4, r, i) = total;
      sheet.At(5, r, i) = toGround(r, total);
      sheet.At(4, r, S::kTotalColumn) += sheet.At(4, r, i);
      sheet.At(5, r, S::kTotalColumn) += sheet.At(5, r, i);
    }
    double allWork = 0;
    for (int t = 0; t < 4; ++t) {
      double work = 0;
      for (int r = 1; r <= 14; ++r) work += sums[std::size_t(kKindOfTable[t])].Work[r];
      sheet.At(t, S::kMeanDistanceSlot, i) = work;
      allWork += work;
    }
    sheet.At(4, S::kMeanDistanceSlot, i) = allWork;
    for (int t = 0; t <= 4; ++t) {
      sumSlots(t, i);
      const double volume = sheet.At(t, S::kCutTotalSlot, i);
      double& mean = sheet.At(t, S::kMeanDistanceSlot, i);
      mean = volume > 0 ? mean / volume : 0.0;
    }
  }

  // The difference to the meshes' ground volume, spread over the classes and
  // the balance in proportion to their ground volumes with a running rest.
  // A balance of 0 or less (a shortage) takes no share: the classes share
  // the difference alone and the balance keeps what rounding leaves. (With a
  // shortage the classes plus the balance can sum to nearly nothing, and a
  // share of the difference divided by that would swell the class rows.)
  for (int r = 1; r <= 14; ++r) {
    sheet.At(6, r, S::kTotalColumn) = sheet.At(7, r, S::kTotalColumn) - sheet.At(5, r, S::kTotalColumn);
    double rest = sheet.At(5, r, S::kTotalColumn) + sheet.At(5, r, S::kCarryColumn);
    if (sheet.At(5, r, S::kBalanceColumn) <= 0) rest -= sheet.At(5, r, S::kBalanceColumn);
    double difference = sheet.At(6, r, S::kTotalColumn);
    for (int i = 0; i < count; ++i) {
      if (rest > kRateFloor) {
        sheet.At(6, r, i) = R(difference * sheet.At(5, r, i) / rest);
        rest -= sheet.At(5, r, i);
        difference -= sheet.At(6, r, i);
      }
      sheet.At(7, r, i) = sheet.At(5, r, i) + sheet.At(6, r, i);
    }
    sheet.At(6, r, S::kBalanceColumn) = difference;
    sheet.At(7, r, S::kBalanceColumn) = sheet.At(5, r, S::kBalanceColumn) + sheet.At(6, r, S::kBalanceColumn);
  }

  // Slot 15 of every table and column in use; the decided ground volume of
  // the classes and the balance is the sum of its two parts there too.
  for (int t = 0; t < S::kTables; ++t) {
    for (int i = 0; i < count; ++i) sumSlots(t, i);
    for (int c : {S::kCarryColumn, S::kBalanceColumn, S::kTotalColumn}) sumSlots(t, c);
  }
  for (int i = 0; i < count; ++i)
    sheet.At(7, S::kCutTotalSlot, i) = sheet.At(5, S::kCutTotalSlot, i) + sheet.At(6, S::kCutTotalSlot, i);
  sheet.At(7, S::kCutTotalSlot, S::kBalanceColumn) =
      sheet.At(5, S::kCutTotalSlot, S::kBalanceColumn) + sheet.At(6, S::kCutTotalSlot, S::kBalanceColumn);
  sheet.At(7, S::kCutTotalSlot, S::kCarryColumn) = sheet.At(5, S::kCutTotalSlot, S::kCarryColumn);
  return 0;
}

int32_t BuildConversionSheet(const Project& p, int32_t section, int32_t type, ConversionSheet& sheet) {
  VolumeSummary summary;
  return BuildConversionSheet(p, summary, section, type, sheet);
}

}  // namespace brasko
