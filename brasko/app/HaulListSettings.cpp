/*
 * Turns the haul lists' option blocks into the options each dialog shows, and writes the dialog's
 * options back into the same blocks. The Store helper writes the ItemOn boxes, the column width
 * and four radio words through StoreReportWord, ORing the results into one changed flag. The block
 * and inter-block lists write ItemOn entry 18 on their own and route the remaining boxes around
 * it. The inter-block list also carries a haul kind, a remark width and a group filter.
 */
#include "brasko/app/HaulListSettings.h"

#include <algorithm>

#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

// The boxes into the ItemOn entries given (in options order), the width and
// the radio groups.
template <std::size_t N>
bool Store(Project& p, OptionBlock<N>& block, const HaulListWords& words, const HaulListOptions& o,
           std::initializer_list<int> entries, std::string_view widthText) {
  // Box k goes to the k-th entry listed, so with kEntriesAround18 box 18 lands in entry 19 and box
  // 20 in entry 21. Using `|=` keeps every store running after the first change.
  bool changed = false;
  int k = 0;
  for (int entry : entries) changed |= StoreReportWord(p, block, static_cast<std::size_t>(entry), o.itemOn[k++] ? 1 : 0);
  changed |= StoreReportWord(p, block, kColumnWidthWord, ReportWidthNumber(widthText));
  changed |= StoreReportWord(p, block, words.basis, o.volumeBasis);
  changed |= StoreReportWord(p, block, words.centroid, o.centroidPrint);
  changed |= StoreReportWord(p, block, words.averageDistanceMode, o.averageDistanceMode);
  changed |= StoreReportWord(p, block, words.classMode, o.classMode);
  return changed;
}

// ItemOn entries of the lists whose boxes are stored in order with an extra
// box at 18 (the range, the remarks).
constexpr std::initializer_list<int> kEntriesAround18 = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                                          11, 12, 13, 14, 15, 16, 17, 19, 20, 21};

}  // namespace

MtPrintOptions MtPrintPresets(const Project& p) { return HaulListPresets(p, p.DialogSettings.MtPrintSettings, kHaulListWords); }

bool StoreMtPrintOptions(Project& p, const MtPrintOptions& o, std::string_view widthText) {
  // The mesh list's boxes map one to one onto entries 0..20.
  return Store(p, p.DialogSettings.MtPrintSettings, kHaulListWords, o,
               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, widthText);
}

BtPrintOptions BtPrintPresets(const Project& p) {
  BtPrintOptions o;
  static_cast<HaulListOptions&>(o) = HaulListPresets(p, p.DialogSettings.BtPrintSettings, kHaulListWords);
  // The range box always opens cleared, whatever the block holds.
  o.rangeOn = false;
  return o;
}

bool StoreBtPrintOptions(Project& p, const BtPrintOptions& o, std::string_view widthText) {
  bool changed = StoreReportWord(p, p.DialogSettings.BtPrintSettings, 18, o.rangeOn ? 1 : 0);
  changed |= Store(p, p.DialogSettings.BtPrintSettings, kHaulListWords, o, kEntriesAround18, widthText);
  return changed;
}

AtPrintOptions AtPrintPresets(Project& p) {
  auto& block = p.DialogSettings.AtPrintSettings;
  // On opening, a haul kind that is neither list kind is rewritten to the automatic kind in the
  // block itself.
  if (block.Word(kHaulKindWord) != kAutomaticHaulList && block.Word(kHaulKindWord) != kManualHaulList)
    block.SetWord(kHaulKindWord, kAutomaticHaulList);
  AtPrintOptions o;
  static_cast<HaulListOptions&>(o) = HaulListPresets(p, block, kAtPrintWords);
  o.remarksOn = false;
  o.haulKind = block.Word(kHaulKindWord);
  o.groupFilter = block.Word(kHaulGroupWord);
  return o;
}

std::vector<std::string> ManualGroupList(const Project& p) {
  // A negative count gives 0, and a count past the table is cut to the table's size.
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(p.ManualHaulCount, 0)), p.ManualHaulTable.size());
  std::vector<std::string> items;
  if (n == 0) return items;
  items.push_back("0");
  for (std::size_t k = 0; k < n; ++k) {
    const int32_t group = p.ManualHaulTable[k].Group;
    // Groups below 1 are left out, so "0" appears once, and a group already listed is not added
    // again.
    if (group < 1) continue;
    std::string text = platform::Format("%d", group);
    // Kept sorted as text: "0", "1", "10", "2".
    auto at = std::lower_bound(items.begin(), items.end(), text);
    if (at == items.end() || *at != text) items.insert(at, std::move(text));
  }
  return items;
}

bool StoreAtPrintOptions(Project& p, const AtPrintOptions& o, std::string_view widthText,
                         std::string_view remarkWidthText, std::string_view groupText) {
  auto& block = p.DialogSettings.AtPrintSettings;
  bool changed = StoreReportWord(p, block, 18, o.remarksOn ? 1 : 0);
  changed |= Store(p, block, kAtPrintWords, o, kEntriesAround18, widthText);
  changed |= StoreReportWord(p, block, kRemarkWidthWord, ReportWidthNumber(remarkWidthText));
  changed |= StoreReportWord(p, block, kHaulKindWord, o.haulKind);
  // The group chosen is kept without marking the project changed.
  const int32_t group = ReportWidthNumber(groupText);
  // The group is written straight into the block and kept out of `changed`.
  if (block.Word(kHaulGroupWord) != group) block.SetWord(kHaulGroupWord, group);
  return changed;
}

}  // namespace brasko
