// What the plan-height dialogs (計画高設定, 計画高変更) do apart from their
// widgets: the heights kept at show and put back unless OK was pressed, the
// value applied to the region, the texts of the two volume panels and the
// strict reading of the typed numbers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brasko {

struct Project;

// The plan heights of the region points at show, and the region flags of
// the models. Restore puts the heights back exactly.
class PlanHeightBackup {
 public:
  explicit PlanHeightBackup(Project& p);
  void Restore();
  const std::vector<double>& Saved() const { return saved_; }
  const std::vector<int32_t>& Flags() const { return flags_; }

 private:
  Project& p_;
  std::vector<double> saved_;
  std::vector<int32_t> flags_;
};

// Plan heights beyond the value limit, which the project file cannot hold,
// are refused when the user acts: 計画高変更 before it changes anything
// ("%s": the field, 指定標高 or 標高変更量), 計画高設定 by putting back the
// heights a model run started from.
inline constexpr const char* kPlanHeightTooLargeMessage = "計画高が大きすぎる値になります。\n%sを見直して下さい。";
inline constexpr const char* kModelHeightsTooLargeMessage =
    "計算した計画高に大きすぎる値があるため、計画高を元に戻しました。\n傾斜勾配を見直して下さい。";

// 最小 with a gradient of 0 searches nothing (every direction gives the same
// heights): what it says, for the gradient model and the water-column model.
inline constexpr const char* kLeastCutPlaneZeroMessage =
    "傾斜勾配が0のため、最小土量を探索できません。\n"
    "傾斜勾配に探索する最大の勾配を、\n傾斜方向角に方向の刻みを入力して下さい。";
inline constexpr const char* kLeastCutWaterZeroMessage =
    "傾斜勾配が0のため、最小土量を探索できません。\n"
    "傾斜勾配に地盤を傾ける勾配を、\n傾斜方向角に方向の刻みを入力して下さい。";

// 計画高変更: every region point from its height at show,
// RoundValue(saved) then RoundValue(v) (pick mode 87) or + RoundValue(v)
// (any other mode), so repeated application does not add up. False, with
// nothing changed, when a height would lie beyond the value limit.
bool ApplyPlanHeightChange(Project& p, const std::vector<double>& saved, int32_t pickMode, double value);

// Whether every region point's plan height lies within the value limit.
bool RegionPlanHeightsUsable(const Project& p);

// Texts of one volume panel: [column][row], columns ground, converted, in
// transit; rows cut, fill, cut - fill (volumes) and area.
using VolumePanelTexts = std::array<std::array<std::string, 4>, 3>;
struct PlanHeightPanels {
  VolumePanelTexts section;  // 対象工区
  VolumePanelTexts region;   // 計画領域
};
// The section sums and the region sums around the site point (x, y).
PlanHeightPanels ComputePlanHeightPanels(const Project& p, double x, double y);

// A typed number: the value, or nothing when the text is empty or not a
// number (the caller shows NotNumberMessage of the field's name).
std::optional<double> ReadTypedNumber(std::string_view utf8);

}  // namespace brasko
