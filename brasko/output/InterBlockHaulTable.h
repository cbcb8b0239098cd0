// The inter-block haul table (ブロック間運土一覧表): the automatic or the
// manual hauls as ruled tables on plot sheets, drawn from the sheet origin.
//
// A sheet holds up to `maxColumns` table columns side by side, each of `rows`
// rows (the heading row included) two text heights high. A column holds the
// source key (3 t), the sink key (3 t), then one cell of (d + 2) half-width
// characters per ticked item: volume, distance, gradient, work. A column is
// W = (d + 2) × n × t / 2 + 6 t + spacing wide. When the last column of a
// sheet is full the next haul starts a new sheet (a new plot file).
//
// A value stands right-aligned in its cell, half a character from the
// right rule. A value of more than d characters is drawn with narrower
// characters that fill the room of d, so it never touches the left rule.
#pragma once

#include <cstdint>
#include <string>

#include "brasko/model/Records.h"
#include "common/PlotRun.h"
#include "common/PlotWriter.h"

namespace brasko {

struct Project;

constexpr int kHaulTableItems = 4;  // 運搬土量, 運搬距離, 運搬勾配, 仕 事 量
constexpr int32_t kHaulTableAuto = 0;
constexpr int32_t kHaulTableGroupColumns = 1;  // manual, a new column at every group
constexpr int32_t kHaulTableGroupsRunOn = 2;   // manual, the groups run on
constexpr int32_t kMinHaulTableDigits = 8;

struct HaulTableOptions {
  int32_t items[kHaulTableItems] = {1, 1, 0, 1};
  int32_t volumeBasis = 1;  // 0 地山, 1 換算, 2 運搬中
  int32_t digits = 8;       // d, at least 8
  int32_t maxColumns = 1;
  double textSize = 2.5;  // t, mm
  double spacing = 5;     // mm
  int32_t rows = 2;       // R
  int32_t haulKind = kHaulTableAuto;

  int CheckedItems() const;
  double Height() const { return rows * textSize * 2; }
  double ColumnWidth() const;  // W
};

// What one row shows: the ends and the prepared values.
struct HaulTableRow {
  int32_t sourceKind = 0, sourceIndex = 0, sinkKind = 0, sinkIndex = 0;
  double volume = 0, distance = 0, slope = 0, work = 0;
};

// A copy of a haul record on the volume basis: the items converted
// (地山 ÷ after-haul rate, 運搬中 × in-haul ÷ after-haul rate, each rounded as
// a volume, 0 where the after-haul rate is below 1e-7) and totalled again,
// the volume := item 15, every item's work recomputed from its volume and
// the distance, the work := work item 15. The tables are not changed.
template <class Haul>
Haul PrepareHaulForTable(const Project& p, const Haul& stored, int32_t basis);

// The key of a haul end as the list names it (HaulEnds.h), with "****" for
// an index that lies outside its table.
std::string HaulTableSourceKey(const Project& p, int32_t kind, int32_t index);
std::string HaulTableSinkKey(const Project& p, int32_t kind, int32_t index);

// The sheet writer: the current row r and column c of one sheet.
class HaulTableSheet {
 public:
  HaulTableSheet(const Project& p, const HaulTableOptions& o) : p_(p), o_(o) {}

  // Writes the heading of a new column when needed, then the row. 1 when
  // the row filled the last column of the sheet, else 0.
  int PlotAutoHaulTableRow(kelvaro::PlotWriter& plot, const AutoHaulRecord& haul);
  int PlotManualHaulTableRow(kelvaro::PlotWriter& plot, const ManualHaulRecord& haul);
  int PlotRow(kelvaro::PlotWriter& plot, const HaulTableRow& row);
  // The vertical rules of the current column down to its last row, then the
  // next column (c + 1, r 0). Returns 0.
  int PlotHaulTableRules(kelvaro::PlotWriter& plot);

  // A new sheet: r := 0, c := 0.
  void Restart() { r_ = c_ = 0; }
  int32_t Row() const { return r_; }
  int32_t Column() const { return c_; }

 private:
  double CellLeft(int item) const;  // x of the cell of ticked item `item` in the current column

  const Project& p_;
  HaulTableOptions o_;
  int32_t r_ = 0, c_ = 0;
};

// Why 作図 is refused, or empty: rows below 2, max columns below 1, a text
// size of 0 or less, no item ticked, nothing of the haul kind to list.
std::string HaulTableRefusal(const Project& p, const HaulTableOptions& o);

// Writes the sheets of every section pass through `files` (whose run has
// begun): sheet numbers restart in each section, file numbers run on.
// Returns the number of files written.
int WriteHaulTableFiles(const Project& p, kelvaro::PlotRunFiles& files, kelvaro::PlotWriter& plot,
                        const HaulTableOptions& o);

// 作図: refuses with a message (HaulTableRefusal), else writes the sheets,
// hands them to the plotter and, once it has ended, deletes them.
kelvaro::PlotRunResult RunHaulTable(const Project& p, kelvaro::PlotRunFiles& files, const HaulTableOptions& o);

}  // namespace brasko
