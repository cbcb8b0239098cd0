/*
 * Backs the plan-height dialogs. The backup takes the region points' heights and the models'
 * region flags once, at construction. ApplyPlanHeightChange always works from that saved vector,
 * not from the current heights, and writes back through RestorePlanHeights only after every new
 * value passes IsUsableValue. The panel texts come from two VolumeSums, the section's and the
 * region's around the site point, each formatted into the same grid of texts.
 */
#include "brasko/app/PlanHeightEdit.h"

#include <algorithm>

#include "brasko/calc/PlanHeightModels.h"
#include "brasko/calc/VolumeSums.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/ValueLimits.h"
#include "platform/core/Format.h"

namespace brasko {

PlanHeightBackup::PlanHeightBackup(Project& p)
    : p_(p), saved_(SavePlanHeights(p)), flags_(MakeRegionPointFlags(p)) {}

void PlanHeightBackup::Restore() { RestorePlanHeights(p_, saved_); }

namespace {

bool AllUsable(const std::vector<double>& heights) {
  return std::all_of(heights.begin(), heights.end(), [](double h) { return IsUsableValue(h); });
}

}  // namespace

// Taking the rounding as exact: mode 87 with value 12 sets every point to 12, while any other mode
// with value -0.5 turns a saved 10 into 9.5, and applying it again still gives 9.5.
bool ApplyPlanHeightChange(Project& p, const std::vector<double>& saved, int32_t pickMode, double value) {
  const double v = RoundValue(p, value, kHeight);
  std::vector<double> heights(saved.size());
  for (std::size_t k = 0; k < saved.size(); ++k) {
    const double base = RoundValue(p, saved[k], kHeight);
    heights[k] = pickMode == 87 ? v : base + v;
  }
  // Every height is checked before any is written, so a refusal leaves the project untouched.
  if (!AllUsable(heights)) return false;
  RestorePlanHeights(p, heights);
  return true;
}

bool RegionPlanHeightsUsable(const Project& p) { return AllUsable(SavePlanHeights(p)); }

namespace {

VolumePanelTexts PanelTexts(const Project& p, const VolumeSums& s) {
  VolumePanelTexts t;
  // Cut minus fill is taken from the unformatted sums, so it is rounded once, in its own
  // FormatValue.
  const double cut[3] = {s.GroundCut, s.ConvertedCut, s.TransitCut};
  const double fill[3] = {s.GroundFill, s.ConvertedFill, s.TransitFill};
  for (int c = 0; c < 3; ++c) {
    t[c][0] = FormatValue(p, cut[c], kVolume);
    t[c][1] = FormatValue(p, fill[c], kVolume);
    t[c][2] = FormatValue(p, cut[c] - fill[c], kVolume);
    // The area row repeats the same s.Area in all three columns.
    t[c][3] = FormatValue(p, s.Area, kArea);
  }
  return t;
}

}  // namespace

PlanHeightPanels ComputePlanHeightPanels(const Project& p, double x, double y) {
  VolumeSums section, region;
  SumSectionVolumes(p, section);
  SumPlanRegionVolumes(p, x, y, region);
  return PlanHeightPanels{PanelTexts(p, section), PanelTexts(p, region)};
}

std::optional<double> ReadTypedNumber(std::string_view utf8) {
  double v = 0;
  // v is returned only when ParseDouble reports success.
  if (!platform::ParseDouble(utf8, v)) return std::nullopt;
  return v;
}

}  // namespace brasko
