/*
 * Fills the converted volume sheet dialog's options from the project, and writes changed options
 * back into VtblPrintSettings. Each word is written through StoreReportWord, which reports whether
 * it changed.
 */
#include "brasko/app/ConvertedVolumeSheetSettings.h"

#include "brasko/model/Project.h"
#include "brasko/output/VolumeList.h"

namespace brasko {

VtblPrintOptions VtblPrintPresets(const Project& p) {
  VtblPrintOptions o;
  o.itemOn[0] = true;
  // Items 2 to 13 map to itemOn[1] to itemOn[12]; for example, item 5 sets itemOn[4] from
  // ItemUsed[5].
  for (int item = 2; item <= 13; ++item) o.itemOn[static_cast<std::size_t>(item - 1)] = p.SoilLayers.ItemUsed[item] == 1;
  o.itemOn[13] = true;
  o.itemOn[14] = false;
  // The stored class mode passes through RadioValue with 3 choices.
  o.classMode = RadioValue(p.DialogSettings.VtblPrintSettings.Word(kClassModeWord), 3);
  return o;
}

bool StoreVtblPrintOptions(Project& p, const VtblPrintOptions& o, std::string_view widthText) {
  auto& block = p.DialogSettings.VtblPrintSettings;
  bool changed = false;
  // Only itemOn[0..13] are stored. The |= form still calls StoreReportWord for every word after
  // the first change.
  for (std::size_t k = 0; k < 14; ++k) changed |= StoreReportWord(p, block, k, o.itemOn[k] ? 1 : 0);
  changed |= StoreReportWord(p, block, kClassModeWord, o.classMode);
  changed |= StoreReportWord(p, block, kColumnWidthWord, ReportWidthNumber(widthText));
  return changed;
}

}  // namespace brasko
