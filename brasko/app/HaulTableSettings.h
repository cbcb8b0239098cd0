// The options of the inter-block haul table's dialog (TAT_Table): what its
// controls show when it opens, the table size it shows while they change,
// how its edits are tidied on exit, and what it stores in AtTableSettings
// when it closes.
#pragma once

#include <cstdint>
#include <string>

#include "brasko/output/InterBlockHaulTable.h"

namespace brasko {

struct Project;

struct AtTableControls {
  int32_t items[kHaulTableItems] = {1, 1, 0, 1};  // CheckBox14, 20, 21, 22
  int32_t basis = 1;                              // RadioGroup2
  int32_t haulKind = 0;                           // RadioGroup1
  std::string digitsText;                         // Edit1
  std::string textSizeText;                       // Edit2
  std::string spacingText;                        // Edit3
  std::string rowsText;                           // Edit4
  std::string maxColumnsText;                     // Edit5
};

// On show: 運搬土量, 運搬距離 and 仕 事 量 ticked, 運搬勾配 cleared; the whole
// numbers with "%d", text size and spacing with "%.1f"; a haul kind outside
// 0..2 shown as 0, a volume basis outside 0..2 as 1.
AtTableControls AtTablePresets(const Project& p);

// The options the controls give. False, with the message, when a box does
// not hold a number (whole numbers for digits, rows and max columns).
// Digits below 8 count as 8.
bool AtTableOptionsOf(const AtTableControls& c, HaulTableOptions& o, std::string& message);

// The three size labels: "縦 %6.1f mm" (table height), "横 %6.1f mm"
// (max columns × W − spacing), "(%5.1f mm/列)" (W).
struct HaulTableSizeTexts {
  std::string height, width, column;
};
HaulTableSizeTexts HaulTableSizeLabels(const HaulTableOptions& o);

// The exit tidying: whole numbers "%d", decimals "%.1f"; a text that is not
// a number stays as it is (作図 refuses it).
std::string TidyWholeNumberText(const std::string& text);
std::string TidyDecimalText(const std::string& text);

// On close: each field that holds a number and differs from the stored
// value is stored (text size and spacing compared as doubles); a change
// sets ModifiedFlag. True when anything changed.
bool StoreAtTableControls(Project& p, const AtTableControls& c);

}  // namespace brasko
