// Section areas for the average end-area method: the plan line lowered by
// the road thickness, the areas of each soil class in cut, of the thickness
// layers and of the fill between two offsets, and the strips one grid
// interval wide that the mesh volumes are built from.
//
// The area items are indexed by VolumeItem. Brasko numbers the same soil
// items differently (its SoilItemCode); BraskoSoilItemOf maps one to the
// other, and the mesh-volume file is written in Brasko's column order.
#pragma once

#include <array>
#include <vector>

#include "tindel/core/ConversionSettings.h"
#include "tindel/core/SectionRounding.h"
#include "tindel/core/SectionTypes.h"

namespace tindel {

// Index of every area and volume array of the editor (20 values).
enum VolumeItem : int {
  kItemNone = 0,             // not computed, counted in the cut total
  kItemSand = 1,             // 土砂: cut of the existing ground less the rock below it
  kItemSoftRock1 = 2,        // 軟岩Ⅰ .. 硬岩 are 2-5, 予備１-６ are 6-11
  kItemSpare6 = 11,
  kItemTopsoil = 12,         // 表土厚: integral of the topsoil thickness
  kItemStructure = 13,       // 構造物
  kItemTreadSettlement = 14, // 踏込沈下
  kItemConsolidation = 15,   // 圧密沈下
  kItemFill = 16,            // 盛土: plan above the existing ground
  kItemUnused = 17,          // always 0
  kItemCutTotal = 18,        // items 0-13
  kItemFillTotal = 19,       // items 14-16
};
constexpr int kVolumeItemCount = 20;
using ItemValues = std::array<double, kVolumeItemCount>;

// Brasko's SoilItemCode of an item: 0-13 keep their number, tread and
// consolidation settlement and fill move to 16-18, the cut total to 15, the
// fill total stays 19 and the unused item takes Brasko's empty slot 14.
constexpr int BraskoSoilItemOf(int item) {
  switch (item) {
    case kItemTreadSettlement: return 16;
    case kItemConsolidation: return 17;
    case kItemFill: return 18;
    case kItemUnused: return 14;
    case kItemCutTotal: return 15;
    default: return item;
  }
}

// Sets the cut total (items 0-13) and the fill total (items 14-16).
void SumItemTotals(ItemValues& v);

// Limits of one conversion run.
constexpr int kMaxStrips = 1000;  // strips of one section
constexpr int kMaxMeshes = 1000;  // meshes of one section pair

// Replaces the plan line by the plan minus the road thickness: a point's
// thickness holds up to the next point, so a change of thickness is a
// vertical step at the point where it changes. The new points keep the
// validity and phi of the point they come from and have no road thickness.
// False, and nothing changes, when the line would pass 1000 points.
bool ApplyRoadDeduction(SectionWorkingCopy& ws);

// Areas of one repaired section, prepared once: each layer's line with its
// crossings with the plan inserted, and the plan with that layer's points
// inserted. Strips of any width then cost no more merging.
class SectionAreaCalculator {
 public:
  SectionAreaCalculator(const SectionWorkingCopy& ws, const ConversionSettings& settings,
                        const SectionDigits& digits);

  // The 20 areas between offsets a and b. Class items are rounded to the
  // section-area digits and each is taken off the nearest shallower layer in
  // use; thickness items are not rounded. `raw`, when given, receives the
  // same areas without rounding. -1, all 0.0, when b - a < 1e-7.
  int StripAreas(double a, double b, ItemValues& areas, ItemValues* raw = nullptr) const;
  // True when the ground lowered by the topsoil would pass 1000 points.
  bool Overflow() const { return lowered_ground_overflow_; }

 private:
  struct LayerMerge {
    int Line = 0;
    std::vector<SectionPoint> Merged;   // layer line with plan crossings
    std::vector<SectionPoint> Scratch;  // plan line with the merged points on it
    bool MergedMonotonic = false;       // L never falls along the line
    bool ScratchMonotonic = false;
  };
  const SectionWorkingCopy& ws_;
  const ConversionSettings& settings_;
  SectionDigits digits_;
  std::vector<LayerMerge> layers_;
  bool lowered_ground_overflow_ = false;
};

// Whether layer line (or flag slot) j is in use for the areas: its flag is 1.
bool LayerCounts(const ConversionSettings& s, int j);

// One strip of a section: its grid numbers and areas.
struct SectionStrip {
  int I = 0;
  int J = 0;
  ItemValues Areas{};
  ItemValues RawAreas{};
};

}  // namespace tindel
