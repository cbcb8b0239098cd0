/*
 * Models the contour conditions dialog on working copies of both contour rows, the cut/fill text
 * size and a thin/thick interval pair for the chosen kind. Edits reach the project only through
 * Store. The constructor reads each row's unnarrowed height range for the information panel, then
 * calls SetKind to load the working intervals. The setters keep the thick interval a multiple of
 * the thin one, and Check reports the first failing field. Store writes the kind plus the chosen
 * kind's settings only.
 */
#include "brasko/app/ContourConditions.h"

#include <algorithm>
#include <cmath>

#include "brasko/app/ContourCommands.h"
#include "brasko/calc/ContourEngine.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"

namespace brasko {

// For example, 2.2 / 0.5 = 4.4 floors to 4, giving 2.0; a thick interval of 0.3 under a thin one
// of 0.5 floors to 0.
double SnapThickInterval(double thick, double thin) { return std::floor(thick / thin + 1e-7) * thin; }

ContourConditionsModel::ContourConditionsModel(const Project& p) : project_(p) {
  for (int v = 0; v < 2; ++v) {
    // The whole height range, not narrowed by any settings.
    ContourHeightRange(p, v, ContourSettings{}, min_[v], max_[v]);
    rows_[v] = p.ContourSettings[v];
  }
  cutFillSize_ = p.CutFillMapTextSize;
  SetKind(EffectiveContourMapKind(p.ContourMapKind));
}

void ContourConditionsModel::SetKind(int32_t kind) {
  kind_ = EffectiveContourMapKind(kind);
  // The cut/fill kind leaves the working pair as it was. A later switch back to a contour kind
  // reloads the pair from rows_, which the setters keep in step.
  if (kind_ == kCutFillMap) return;
  thin_ = rows_[Row()].Interval;
  thick_ = rows_[Row()].IndexInterval;
}

double ContourConditionsModel::Size() const { return kind_ == kCutFillMap ? cutFillSize_ : rows_[Row()].TextSize; }

const char* ContourConditionsModel::RangeCaption() const {
  return kind_ == kContourPlan ? "計画標高の範囲" : "現況標高の範囲";
}

std::string ContourConditionsModel::RangeLowText() const {
  const int v = Row();
  // When min is above max, as with the initial 999999 / -999999 pair, both ends show 0.0.
  return FormatValue(project_, min_[v] > max_[v] ? 0.0 : min_[v], kHeight);
}

std::string ContourConditionsModel::RangeHighText() const {
  const int v = Row();
  return FormatValue(project_, min_[v] > max_[v] ? 0.0 : max_[v], kHeight);
}

void ContourConditionsModel::SetSize(double v) {
  if (kind_ == kCutFillMap) cutFillSize_ = v;
  else rows_[Row()].TextSize = v;
}

void ContourConditionsModel::SetThin(double v) {
  // An unchanged value returns early, so the thick interval is not snapped again.
  if (kind_ == kCutFillMap || v == thin_) return;
  thin_ = v;
  // A thin interval of 0.01 or less leaves thick unsnapped. Both values are mirrored into the row
  // so that SetKind reloads them.
  if (thin_ > 0.01) thick_ = SnapThickInterval(thick_, thin_);
  rows_[Row()].Interval = thin_;
  rows_[Row()].IndexInterval = thick_;
}

void ContourConditionsModel::SetThick(double v) {
  if (kind_ == kCutFillMap || v == thick_) return;
  // Snapping uses the current thin interval, so 2.2 with a thin interval of 0.5 is stored as 2.0.
  thick_ = thin_ > 0.01 ? SnapThickInterval(v, thin_) : v;
  rows_[Row()].IndexInterval = thick_;
}

ContourConditionsModel::Problem ContourConditionsModel::Check() const {
  // The comparisons are negated so NaN fails them too. Size is checked first, even for the
  // cut/fill map, which has no intervals to check.
  if (!(Size() >= 0.1)) return {ContourConditionField::kSize, kContourTextSizeMessage};
  if (kind_ == kCutFillMap) return {};
  if (!(thin_ >= 0.1)) return {ContourConditionField::kThin, kContourIntervalMessage};
  if (!(thick_ >= 0.1)) return {ContourConditionField::kThick, kContourIntervalMessage};
  return {};
}

bool ContourConditionsModel::Store(Project& p) const {
  bool changed = false;
  // The generic lambda assigns only when the value differs, so changed reports real changes only.
  auto put = [&](auto& field, auto value) {
    if (field == value) return;
    field = value;
    changed = true;
  };
  put(p.ContourMapKind, kind_);
  if (kind_ == kCutFillMap) {
    put(p.CutFillMapTextSize, cutFillSize_);
  } else {
    ContourSettings& s = p.ContourSettings[Row()];
    const ContourSettings& e = rows_[Row()];
    put(s.TextSize, e.TextSize);
    // These are the working pair, which equals the row's Interval and IndexInterval because the
    // setters keep them in step.
    put(s.Interval, thin_);
    put(s.IndexInterval, thick_);
    put(s.RangeFrom, e.RangeFrom);
    put(s.RangeTo, e.RangeTo);
  }
  if (changed) p.ModifiedFlag = 1;
  return changed;
}

}  // namespace brasko
