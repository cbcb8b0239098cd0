// The grid-point height list (格子点標高一覧表, dialog TKH_Print): one row per
// live grid point in I, J order, with the plan height, the ground height and
// the stored values of the chosen layers, every value a height. The whole job
// goes into the one data file "pdata000.pdt".
//
// Columns: Ｉ (field 01) and Ｊ (field 02), 4 bytes each, then the value
// column of every box that is on, in box order, 2w bytes each, in three
// groups: 計画高 | 現況高 and the layers | the two settlements.
// Templates: head.pfm (6 lines), foot.pfm (bottom border), body1.pfm (thin
// rule and field row: a further row of the same I, without I) and body2.pfm
// (thick rule and field row: the first row of an I).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/PrintFormat.h"
#include "brasko/output/ReportRun.h"

namespace brasko {

struct Project;

constexpr int kKhPrintItems = 16;

// One check box of the dialog and the column it switches.
struct KhPrintItem {
  const char* boxCaption;     // UTF-8, the check box's caption
  const char* fixedCaption;   // UTF-8 column caption, or nullptr: ItemName[soilItem]
  int soilItem;               // SoilItemCode of GridPointRecord::Value and ItemUsed
  int field;                  // field number, 03..18
  int group;                  // column group 0, 1 or 2
};
// Box k (0-based: CheckBox1 is 0); its ItemOn entry is k as well.
const KhPrintItem& KhPrintItemAt(int k);

inline constexpr const char* kKhPrintReportName = "格子点標高一覧表";  // UTF-8
inline constexpr const char* kKhPrintTitle = "格 子 点 標 高 一 覧 表";

struct KhPrintOptions {
  std::array<bool, kKhPrintItems> itemOn{};
};

// The boxes as the dialog shows them: 計画高 and 現況高 on, every other box on
// exactly when its item is in use (ItemUsed 1). The stored ItemOn is not read.
KhPrintOptions KhPrintPresets(const Project& p);

// The dialog closes: ItemOn[0..15] := the boxes, ColumnWidth := the width
// box's number (ReportWidthNumber), each only when it differs; a change sets
// ModifiedFlag. True when anything changed.
bool StoreKhPrintOptions(Project& p, const KhPrintOptions& options, std::string_view widthText);

// The value columns, switched on as the options say, each 2 * glyphs bytes.
std::vector<kelvaro::PrintColumn> KhPrintColumns(const Project& p, const KhPrintOptions& options, int glyphs);

// The four templates, by file name, in the order they are written.
std::vector<std::pair<std::string, kelvaro::PrintTemplate>> KhPrintTemplates(const Project& p, const KhPrintOptions& options,
                                                                    int glyphs);

// The rows of the data file (the lines between "$F  foot.pfm" and "$H").
void WriteKhPrintRows(const Project& p, const KhPrintOptions& options, int glyphs, kelvaro::PrintDataFile& data);

// The report of one 印刷: the templates and "pdata000.pdt" into the run's
// folder. 0, or -1 when a file could not be written (the run has failed).
// The caller then calls FinishPrintRun.
int WriteKhPrint(const Project& p, const KhPrintOptions& options, int glyphs, PrintRunFiles& files,
                 kelvaro::PrintDataFile& data);

}  // namespace brasko
