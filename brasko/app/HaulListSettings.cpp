#include "brasko/app/HaulListSettings.h"

#include "brasko/model/Project.h"

namespace brasko {
namespace {

// The boxes into the ItemOn entries given (in options order), the width and
// the radio groups.
bool Store(Project& p, OptionBlock<148>& block, const HaulListOptions& o, std::initializer_list<int> entries,
           std::string_view widthText) {
  bool changed = false;
  int k = 0;
  for (int entry : entries) changed |= StoreReportWord(p, block, static_cast<std::size_t>(entry), o.itemOn[k++] ? 1 : 0);
  changed |= StoreReportWord(p, block, kColumnWidthWord, ReportWidthNumber(widthText));
  changed |= StoreReportWord(p, block, kHaulBasisWord, o.volumeBasis);
  changed |= StoreReportWord(p, block, kHaulCentroidWord, o.centroidPrint);
  changed |= StoreReportWord(p, block, kAverageDistanceModeWord, o.averageDistanceMode);
  changed |= StoreReportWord(p, block, kHaulClassModeWord, o.classMode);
  return changed;
}

}  // namespace

MtPrintOptions MtPrintPresets(const Project& p) { return HaulListPresets(p, p.DialogSettings.MtPrintSettings); }

bool StoreMtPrintOptions(Project& p, const MtPrintOptions& o, std::string_view widthText) {
  return Store(p, p.DialogSettings.MtPrintSettings, o,
               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, widthText);
}

BtPrintOptions BtPrintPresets(const Project& p) {
  BtPrintOptions o;
  static_cast<HaulListOptions&>(o) = HaulListPresets(p, p.DialogSettings.BtPrintSettings);
  o.rangeOn = false;
  return o;
}

bool StoreBtPrintOptions(Project& p, const BtPrintOptions& o, std::string_view widthText) {
  bool changed = StoreReportWord(p, p.DialogSettings.BtPrintSettings, 18, o.rangeOn ? 1 : 0);
  changed |= Store(p, p.DialogSettings.BtPrintSettings, o,
                   {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21}, widthText);
  return changed;
}

}  // namespace brasko
