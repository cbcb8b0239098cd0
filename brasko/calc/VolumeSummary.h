// Volume summaries (総括土量) and the conversion sheet of the report
// 土質別地山換算土量計算書.
//
// These condense the result tables into per-item sums for one construction
// section or for the whole site; nothing here changes a table.
//
// Section passes: with no section registered one pass over the records of
// section 0, whatever section is asked for; otherwise one pass per distinct
// registered number of 1 or more, in table order, skipped when a section
// above 0 is asked for and the number differs. A pass adds the records whose
// section equals its number: meshes, blocks (by BlockGroundTable's section),
// haul records, carry-in, carry-out and accumulation blocks alike.
#pragma once

#include <cstdint>
#include <vector>

#include "brasko/model/Conditions.h"

namespace brasko {

struct Project;

// Volume bases (VolumeBasis).
enum SummaryBasis : int32_t {
  kSummaryGround = 0,     // 地山
  kSummaryConverted = 1,  // 換算
  kSummaryInTransit = 2,  // 運搬中
};

// Rows of the summary, read as one table of thirteen rows.
enum VolumeSummaryRow : int {
  kRowMeshes = 0,
  kRowMeshInnerHaul = 1,
  kRowBlocks = 2,
  kRowBlockInnerHaul = 3,
  kRowCarryBlocks = 4,  // carry-in on item 1, carry-out on item 18, accumulation by item
  kRowManualHaul = 5,
  kRowAutoHaul = 6,     // without the hauls from or to the virtual shortage or surplus
  kRowUnused = 7,
  kRowBalance = 8,      // row 2 - row 3 + row 4 - row 5 - row 6: 残 of cut, 不足 of fill
  kRowMeshInnerHaulWork = 9,
  kRowBlockInnerHaulWork = 10,
  kRowManualHaulWork = 11,
  kRowAutoHaulWork = 12,
};
constexpr int kSummaryVolumeRows = 9;
constexpr int kSummaryWorkRows = 4;
constexpr int kSummaryRows = kSummaryVolumeRows + kSummaryWorkRows;

// The summary rows, double[24] by SoilItemCode each. The nine volume rows
// and the four work rows lie one after the other, so they can be read as
// VolumeSummaryRows[0..8] and VolumeSummaryWorks[0..3] (works of the
// mesh-internal, block-internal, manual and automatic haul), or through
// Row(0..12) as one table whose rows 9 to 12 are the works. In every row
// written, item 15 is the sum of items 1 to 14 and item 19 the sum of items
// 16 to 18.
struct VolumeSummary {
  // The section summed; 0 or less: the whole site.
  int32_t SummarySection = 0;
  double VolumeSummaryRows[kSummaryVolumeRows][kSoilItemSlots] = {};
  double VolumeSummaryWorks[kSummaryWorkRows][kSoilItemSlots] = {};

  double* Row(int row) { return row < kSummaryVolumeRows ? VolumeSummaryRows[row] : VolumeSummaryWorks[row - kSummaryVolumeRows]; }
  const double* Row(int row) const {
    return row < kSummaryVolumeRows ? VolumeSummaryRows[row] : VolumeSummaryWorks[row - kSummaryVolumeRows];
  }
};

// Fills the volume rows 0 to 8 for summary.SummarySection on the basis
// (kSummaryGround, kSummaryConverted, kSummaryInTransit; any other value is
// read as converted); the work rows are left as they are.
// Meshes and blocks: the ground table's volume, the converted table's, or
// the ground volume x ChangeRateInHaul rounded as a volume. Haul records
// (stored converted): v / ChangeRateAfterHaul, v, or v / ChangeRateAfterHaul
// x ChangeRateInHaul, rounded as a volume. Carry and accumulation blocks:
// the same from their volumes rounded as volumes. An item whose after-haul
// rate is 1e-7 or less adds nothing where a division by it is needed.
// Returns 0.
int32_t BuildVolumeSummary(const Project& p, VolumeSummary& summary, int32_t basis);

// The current cut and fill of a section (0 or less: all sections) that the
// forced volume change works against: per pass the blocks' Volume[15] and
// Volume[19] of BlockAfterHaulTable as they are, plus, rounded as volumes,
// the carry-in blocks' Volume and the accumulation blocks' ItemVolume[15]
// (cut) and the carry-out blocks' Volume (fill) of the pass's section; the
// base tables, not the remaining ones. Returns 0.
int32_t SumBlockAndCarryVolumes(const Project& p, int32_t section, double& cut, double& fill);

// Haul classes (SumHaulByClassRange's type, BuildConversionSheet's class
// mode).
enum HaulClassMode : int32_t {
  kClassAll = 0,       // 分類しない: every haul record
  kClassDistance = 1,  // 距離で分類: from <= Distance < to, DistanceClasses
  kClassGradient = 2,  // 勾配で分類: from <= Slope < to, GradientClasses
};

// Clears all thirteen rows, then adds the stored item volumes and works
// (converted) of the haul records of summary.SummarySection that pass the
// filter: mesh-internal to rows 1 and 9, block-internal to 3 and 10,
// manual to 5 and 11, automatic (without virtual ends) to 6 and 12. A type
// other than 0 to 2 takes no record. Returns 0.
int32_t SumHaulByClassRange(const Project& p, VolumeSummary& summary, int32_t type, double from, double to);

// The conversion sheet: double[8][32][136], [table][slot][column].
// Tables: 0 mesh-internal, 1 block-internal, 2 automatic, 3 manual haul
// (converted volumes), 4 their sum (換算土量), 5 table 4 turned back into
// ground volumes (地山変換した土量), 6 the correction to the meshes' ground
// volumes (補正土量－地山), 7 the decided ground volumes (決定土量－地山).
// Slots: 1 to 14 the cut items, 15 the sum of slots 1 to 14, 30 the mean
// haul distance (tables 0 to 4, class columns).
// Columns: 0 .. classes - 1 the classes, 129 carry-in and accumulation
// blocks, 130 the balance (surplus, negative for a shortage), 131 the total.
struct ConversionSheet {
  static constexpr int kTables = 8;
  static constexpr int kSlots = 32;
  static constexpr int kColumns = 136;
  static constexpr int kCutTotalSlot = 15;
  static constexpr int kMeanDistanceSlot = 30;
  static constexpr int kCarryColumn = 129;
  static constexpr int kBalanceColumn = 130;
  static constexpr int kTotalColumn = 131;

  std::vector<double> Cells = std::vector<double>(std::size_t(kTables) * kSlots * kColumns, 0.0);

  double& At(int table, int slot, int column) {
    return Cells[(std::size_t(table) * kSlots + std::size_t(slot)) * kColumns + std::size_t(column)];
  }
  double At(int table, int slot, int column) const {
    return Cells[(std::size_t(table) * kSlots + std::size_t(slot)) * kColumns + std::size_t(column)];
  }
};

// Fills the sheet for one section (0: the whole job; with no section
// registered every record of section 0) and class mode (kClassAll: one
// column for every haul; kClassDistance, kClassGradient: one column per row
// of that class table; any other mode: one column that takes no haul).
// summary is the working summary; its SummarySection is left at `section`.
// Table 7 adds up, item by item, to the ground volume of the section's
// meshes: the classes plus the balance minus the carry blocks equal the
// total column. Returns 0.
int32_t BuildConversionSheet(const Project& p, VolumeSummary& summary, int32_t section, int32_t type,
                             ConversionSheet& sheet);
// The same with a working summary of its own.
int32_t BuildConversionSheet(const Project& p, int32_t section, int32_t type, ConversionSheet& sheet);

}  // namespace brasko
