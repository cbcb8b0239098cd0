/*
 * Draws the inter-block haul table as plot sheets. For each drawing section it lists the automatic
 * or the manual hauls, each row showing its source and sink keys and the checked value items, in
 * columns of o.rows rows set side by side, up to o.maxColumns per sheet. HaulTableSheet keeps the
 * position in c_ and r_. PlotRow opens a column with its heading, has PlotHaulTableRules close a
 * full column, and returns 1 once the sheet's last column is full. WriteHaulTableFiles opens and
 * ends the sheet files around those rows, and RunHaulTable refuses bad options before any file is
 * begun.
 */
#include "brasko/output/InterBlockHaulTable.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "brasko/model/DrawingVolumes.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/VolumeBasis.h"
#include "brasko/output/DrawingRun.h"
#include "brasko/output/HaulEnds.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {
namespace {

// QuantityKind of each item's value.
constexpr int kItemKind[kHaulTableItems] = {kVolume, kDistance, kGradient, kWork};
constexpr const char* kItemHeading[kHaulTableItems] = {"運搬土量", "運搬距離", "運搬勾配", "仕 事 量"};

// The list's "????" of an index outside its table reads "****" here.
std::string TableKey(std::string key) { return key == "????" ? "****" : key; }

// Copies the keys and the four values from either record type, so one PlotRow serves both.
template <class Haul>
HaulTableRow RowOf(const Haul& h) {
  HaulTableRow r;
  r.sourceKind = h.SourceKind;
  r.sourceIndex = h.SourceIndex;
  r.sinkKind = h.SinkKind;
  r.sinkIndex = h.SinkIndex;
  r.volume = h.Volume;
  r.distance = h.Distance;
  r.slope = h.Slope;
  r.work = h.Work;
  return r;
}

// The rows that can be read: the stored count clamped to 0..table size.
template <class Rec>
int32_t Listable(const TableArray<Rec>& table, int32_t count) {
  return std::clamp<int32_t>(count, 0, static_cast<int32_t>(table.size()));
}

// A negative section gives a title with no section number. Sheets are numbered from 1, so section
// 3, sheet 0 reads "-  3工区(1枚)".
std::string SheetTitle(const HaulTableOptions& o, int32_t section, int sheet) {
  const bool manual = o.haulKind != kHaulTableAuto;
  if (section < 0)
    return platform::Format(manual ? "Ｂ間手動運土一覧(%d枚)" : "Ｂ間自動運土一覧(%d枚)", sheet + 1);
  return platform::Format(manual ? "Ｂ間手動運土一覧-%3d工区(%d枚)" : "Ｂ間自動運土一覧-%3d工区(%d枚)", section,
                          sheet + 1);
}

}  // namespace

int HaulTableOptions::CheckedItems() const {
  int n = 0;
  for (int32_t on : items) n += on ? 1 : 0;
  return n;
}

// Each checked item takes (digits + 2) half characters, the two keys 6 characters, then the gap:
// digits 8, four items, textSize 3 and spacing 5 give 10 × 4 × 1.5 + 18 + 5 = 83.
double HaulTableOptions::ColumnWidth() const {
  return (digits + 2) * CheckedItems() * textSize * 0.5 + 6 * textSize + spacing;
}

template <class Haul>
Haul PrepareHaulForTable(const Project& p, const Haul& stored, int32_t basis) {
  Haul h = HaulOnBasis(p, stored, basis);
  // The table's volume is item 15 of the items converted to the chosen basis.
  h.Volume = h.ItemVolume[15];
  const KindRounding rounding(p);
  // Each item's work is rounded on its own, so slot 15 sums the rounded items 1–14 rather than
  // rounding the product of a total, and slot 19 sums 16–18. The table's work is the slot-15 sum.
  for (int k = 0; k <= 19; ++k) h.ItemWork[k] = rounding.Round(h.ItemVolume[k] * h.Distance, kWork);
  double cut = 0, fill = 0;
  for (int k = 1; k <= 14; ++k) cut += h.ItemWork[k];
  for (int k = 16; k <= 18; ++k) fill += h.ItemWork[k];
  h.ItemWork[15] = cut;
  h.ItemWork[19] = fill;
  h.Work = cut;
  return h;
}
// Explicit instantiations, as the template body lives only in this file.
template AutoHaulRecord PrepareHaulForTable(const Project&, const AutoHaulRecord&, int32_t);
template ManualHaulRecord PrepareHaulForTable(const Project&, const ManualHaulRecord&, int32_t);

std::string HaulTableSourceKey(const Project& p, int32_t kind, int32_t index) {
  return TableKey(HaulSourceKey(p, kind, index));
}

std::string HaulTableSinkKey(const Project& p, int32_t kind, int32_t index) {
  return TableKey(HaulSinkKey(p, kind, index));
}

// Starts at the column's left edge, steps past the 6-character key area, and adds (digits + 2)
// half characters for each checked item before this one. With digits 8, textSize 3 and every item
// checked, the third item of column 0 starts at 18 + 2 × 15 = 48.
double HaulTableSheet::CellLeft(int item) const {
  const double t = o_.textSize;
  double x = c_ * o_.ColumnWidth() + 6 * t;
  for (int i = 0; i < item; ++i)
    if (o_.items[i]) x += (o_.digits + 2) * t * 0.5;
  return x;
}

int HaulTableSheet::PlotAutoHaulTableRow(kelvaro::PlotWriter& plot, const AutoHaulRecord& haul) {
  return PlotRow(plot, RowOf(haul));
}

int HaulTableSheet::PlotManualHaulTableRow(kelvaro::PlotWriter& plot, const ManualHaulRecord& haul) {
  return PlotRow(plot, RowOf(haul));
}

int HaulTableSheet::PlotRow(kelvaro::PlotWriter& plot, const HaulTableRow& row) {
  const double t = o_.textSize, d = o_.digits;
  const int32_t R = o_.rows;
  // A column left full by the previous row is closed only when another row needs room; only the
  // sheet's last column is closed at once, below.
  if (r_ == R) PlotHaulTableRules(plot);
  const double x0 = c_ * o_.ColumnWidth();
  // x1 is the column's right edge, without the gap.
  const double x1 = x0 + 6 * t + o_.CheckedItems() * (d + 2) * t * 0.5;
  auto text = [&](double x, int32_t k, std::string_view s, double width) {
    // Rows count down from the top: row k lies between (R − k − 1) × 2t and 2t above that, and its
    // text sits half a character above the lower line.
    kelvaro::PlotText(plot, x, (R - k - 1) * 2 * t + t * 0.5, t, width, s, 0, 0);
  };
  if (r_ == 0) {
    kelvaro::PlotLine(plot, x0, R * 2 * t, x1, R * 2 * t, 1.0, 0, 1, 1);
    kelvaro::PlotLine(plot, x0, R * 2 * t - 2 * t, x1, R * 2 * t - 2 * t, 1.0, 0, 1, 1);
    text(x0 + 0.5 * t, 0, platform::ToCp932("切土"), t);
    text(x0 + 3.5 * t, 0, platform::ToCp932("盛土"), t);
    for (int i = 0; i < kHaulTableItems; ++i)
      if (o_.items[i]) text(CellLeft(i) + (d - 6) * t * 0.25, 0, platform::ToCp932(kItemHeading[i]), t);
    r_ = 1;
  }
  const double yb = (R - r_ - 1) * 2 * t;
  kelvaro::PlotLine(plot, x1, yb, x0, yb, 1.0, 0, 1, 1);
  text(x0 + 0.5 * t, r_, HaulTableSourceKey(p_, row.sourceKind, row.sourceIndex), t);
  text(x0 + 3.5 * t, r_, HaulTableSinkKey(p_, row.sinkKind, row.sinkIndex), t);
  const double values[kHaulTableItems] = {row.volume, row.distance, row.slope, row.work};
  for (int i = 0; i < kHaulTableItems; ++i) {
    if (!o_.items[i]) continue;
    char room[kRoundedTextRoom];
    std::string spill;
    std::string_view s;
    // A value that fits is rounded into the fixed buffer. Otherwise the formatted string is held
    // in spill, so the view stays valid.
    if (const char* end = RoundedTextTo(room, values[i], DecimalsOfKind(p_.Calc, kItemKind[i]), p_.RoundingRule))
      s = std::string_view(room, static_cast<std::size_t>(end - room));
    else
      s = spill = FormatValue(p_, values[i], kItemKind[i]);
    const double n = static_cast<double>(s.size());
    if (n <= d) {
      // Right-aligned: the text ends half a character before the cell's right rule. With d 8, a
      // 5-character value starts 2t into the cell.
      text(CellLeft(i) + (d - n + 1) * t * 0.5, r_, s, t);
    } else {
      // A value wider than the digits would reach the cell's left rule (or
      // beyond): its characters are narrowed so that it fills the digits'
      // room, half a character inside each rule, as a value of d digits does
      // (the width taken down to the plot file's hundredths of a millimetre,
      // so that the value never reaches past that room).
      text(CellLeft(i) + t * 0.5, r_, s, std::floor(t * d / n * 100) / 100);
    }
  }
  ++r_;
  // 1 tells the caller the sheet is full.
  if (c_ == o_.maxColumns - 1 && r_ == R) {
    PlotHaulTableRules(plot);
    return 1;
  }
  return 0;
}

int HaulTableSheet::PlotHaulTableRules(kelvaro::PlotWriter& plot) {
  const double t = o_.textSize;
  const double x = c_ * o_.ColumnWidth();
  // The rules run from the top down to the bottom of the last row drawn, so a part-filled column
  // gets short rules.
  const double yt = o_.rows * 2 * t, yb = (o_.rows - r_) * 2 * t;
  std::vector<double> xs{x, x + 3 * t, x + 6 * t};
  for (int i = 0; i < kHaulTableItems; ++i)
    if (o_.items[i]) xs.push_back(CellLeft(i) + (o_.digits + 2) * t * 0.5);
  // The directions alternate, so each rule starts where the previous one ended.
  bool up = true;
  for (double rx : xs) {
    if (up)
      kelvaro::PlotLine(plot, rx, yb, rx, yt, 1.0, 1.0, 1, 1);
    else
      kelvaro::PlotLine(plot, rx, yt, rx, yb, 1.0, 1.0, 1, 1);
    up = !up;
  }
  // The next row falls in a new column, from row 0.
  ++c_;
  r_ = 0;
  return 0;
}

std::string HaulTableRefusal(const Project& p, const HaulTableOptions& o) {
  // The checks run in order and return the first message; an empty string lets the run go on. Two
  // rows are the least, as row 0 holds the heading.
  if (o.rows < 2) return "行数は２以上を指定して下さい。";
  if (o.maxColumns < 1) return "最大列数は１以上を指定して下さい。";
  // Written as a negation, so a NaN size is refused too.
  if (!(o.textSize > 0)) return "文字サイズは０より大きい値を指定して下さい。";
  if (o.CheckedItems() == 0) return "作図項目を選択して下さい。";
  // Only the stored count decides here; the section, virtual-end and group filters apply later,
  // while writing.
  const bool none = o.haulKind == kHaulTableAuto ? Listable(p.AutoHaulTable, p.AutoHaulCount) == 0
                                                 : Listable(p.ManualHaulTable, p.ManualHaulCount) == 0;
  if (none) return "一覧表にする運土データがありません。";
  return {};
}

int WriteHaulTableFiles(const Project& p, kelvaro::PlotRunFiles& files, kelvaro::PlotWriter& plot,
                        const HaulTableOptions& o) {
  // counter counts the files opened and is returned, also when writing stops early.
  int counter = 0;
  // A negative section lists the hauls of every section, as the filters below test the section
  // only when it is 0 or more.
  for (int32_t section : DrawingSections(p)) {
    int sheet = 0;
    HaulTableSheet table(p, o);
    // A sheet is opened when a row needs it, so a haul that fills a sheet
    // exactly leaves no empty sheet behind; the first always opens.
    bool open = false;
    auto openSheet = [&] {
      if (files.Open(plot, counter, platform::ToCp932(SheetTitle(o, section, sheet))) != 0) return false;
      ++counter;
      table.Restart();
      open = true;
      return true;
    };
    // Ending a sheet clears open and advances the sheet number, so the next row's openSheet titles
    // the following sheet.
    auto endSheet = [&] {
      kelvaro::PlotPL(plot, 0, 0, 999);
      files.NoteWriter(plot);
      open = false;
      ++sheet;
    };
    if (!openSheet()) return counter;
    auto row = [&](auto&& write) {
      if (!open && !openSheet()) return false;
      if (write() == 1) endSheet();
      return !files.Failed();
    };
    if (o.haulKind == kHaulTableAuto) {
      const int32_t n = Listable(p.AutoHaulTable, p.AutoHaulCount);
      for (int32_t k = 0; k < n; ++k) {
        const AutoHaulRecord& h = p.AutoHaulTable[static_cast<std::size_t>(k)];
        // Hauls with a virtual end (a negative source or sink kind) are left out.
        if ((section >= 0 && h.Section != section) || h.SourceKind < 0 || h.SinkKind < 0) continue;
        // The basis conversion works on a copy and leaves the stored record as it is.
        const AutoHaulRecord copy = PrepareHaulForTable(p, h, o.volumeBasis);
        if (!row([&] { return table.PlotAutoHaulTableRow(plot, copy); })) return counter;
      }
    } else {
      int32_t previous = -1;
      const int32_t n = Listable(p.ManualHaulTable, p.ManualHaulCount);
      for (int32_t k = 0; k < n; ++k) {
        const ManualHaulRecord& h = p.ManualHaulTable[static_cast<std::size_t>(k)];
        if ((section >= 0 && h.Section != section) || h.Group <= 0) continue;
        const ManualHaulRecord copy = PrepareHaulForTable(p, h, o.volumeBasis);
        // In this mode a change of group closes the current column, so each group starts a column
        // of its own. When that fills the sheet's last column the sheet ends, and the group starts
        // the next sheet.
        if (o.haulKind == kHaulTableGroupColumns) {
          if (open && previous > 0 && previous != h.Group) {
            table.PlotHaulTableRules(plot);
            if (table.Column() == o.maxColumns) endSheet();
          }
          previous = h.Group;
        }
        if (!row([&] { return table.PlotManualHaulTableRow(plot, copy); })) return counter;
        // Once a sheet has ended, previous is forgotten, so the next sheet's first row forces no
        // column break.
        if (!open) previous = -1;
      }
    }
    // The last, part-filled column gets its rules before the sheet ends.
    if (open) {
      table.PlotHaulTableRules(plot);
      endSheet();
    }
    if (files.Failed()) return counter;
  }
  return counter;
}

kelvaro::PlotRunResult RunHaulTable(const Project& p, kelvaro::PlotRunFiles& files, const HaulTableOptions& o) {
  const std::string refusal = HaulTableRefusal(p, o);
  if (!refusal.empty()) {
    platform::ShowMessage(refusal.c_str(), platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return kelvaro::PlotRunResult::kFailed;
  }
  files.BeginRun();
  kelvaro::PlotWriter plot;
  // The file count is not used; the run's result comes from FinishPlotRun.
  WriteHaulTableFiles(p, files, plot, o);
  const kelvaro::PlotRunResult result = kelvaro::FinishPlotRun(files, plot);
  // The plotter has read every sheet by the time it returns.
  files.DeleteAll();
  return result;
}

}  // namespace brasko
