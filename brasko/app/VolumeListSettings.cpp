/*
 * Reads the mesh and block volume list dialogs' presets from their option blocks and writes the
 * dialogs' choices back. Both dialogs share Presets and Store, differing only in which block they
 * use and which extra boxes follow the item boxes.
 */
#include "brasko/app/VolumeListSettings.h"

#include "brasko/model/Project.h"

namespace brasko {
namespace {

// Only the three radio words feed VolumeListPresets; the stored item words are not read.
template <std::size_t N>
VolumeListOptions Presets(const Project& p, const OptionBlock<N>& block) {
  return VolumeListPresets(p, block.Word(kVolumeBasisWord), block.Word(kCentroidPrintWord), block.Word(kHaulStageWord));
}

// Boxes 1..18, the extra boxes from entry 18 on, the width and the radio
// groups.
template <std::size_t N>
bool Store(Project& p, OptionBlock<N>& block, const VolumeListOptions& o, std::initializer_list<bool> extraBoxes,
           std::string_view widthText) {
  // Every word goes through StoreReportWord and the results are OR-ed, so all words are stored
  // even after a change is found.
  bool changed = false;
  std::size_t k = 0;
  for (; k < kVolumeListItems; ++k) changed |= StoreReportWord(p, block, k, o.itemOn[k] ? 1 : 0);
  // k continues from kVolumeListItems, so the extra boxes take the next entries in the order
  // given: area for the mesh list; range then area for the block list.
  for (bool on : extraBoxes) changed |= StoreReportWord(p, block, k++, on ? 1 : 0);
  changed |= StoreReportWord(p, block, kColumnWidthWord, ReportWidthNumber(widthText));
  changed |= StoreReportWord(p, block, kVolumeBasisWord, o.volumeBasis);
  changed |= StoreReportWord(p, block, kCentroidPrintWord, o.centroidPrint);
  changed |= StoreReportWord(p, block, kHaulStageWord, o.haulStage);
  return changed;
}

}  // namespace

MvPrintOptions MvPrintPresets(const Project& p) { return Presets(p, p.DialogSettings.MvPrintSettings); }

BvPrintOptions BvPrintPresets(const Project& p) {
  BvPrintOptions o;
  static_cast<VolumeListOptions&>(o) = Presets(p, p.DialogSettings.BvPrintSettings);
  // The range box always opens off, whatever Presets gave.
  o.rangeOn = false;
  return o;
}

bool StoreMvPrintOptions(Project& p, const MvPrintOptions& o, std::string_view widthText) {
  return Store(p, p.DialogSettings.MvPrintSettings, o, {o.areaOn}, widthText);
}

bool StoreBvPrintOptions(Project& p, const BvPrintOptions& o, std::string_view widthText) {
  return Store(p, p.DialogSettings.BvPrintSettings, o, {o.rangeOn, o.areaOn}, widthText);
}

}  // namespace brasko
