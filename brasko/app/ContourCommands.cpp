/*
 * Builds the label levels offered for contour label placement and toggles label records when a
 * cell is clicked. BuildLabelLevelList reads the chosen kind's settings and height range, then
 * steps through whole multiples of the index interval. ToggleLabelPosition dispatches by map kind
 * to a private toggler, which edits PlanContourLabels, GroundContourLabels or CutFillLabels in
 * place and sets ModifiedFlag. Freed records stay in their table and are reused before anything is
 * appended; nothing here erases records, so a table only grows, up to kContourLabelLimit.
 */
#include "brasko/app/ContourCommands.h"

#include <cmath>

#include "brasko/app/ContourLabels.h"
#include "brasko/calc/ContourEngine.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"

namespace brasko {

namespace {
// This caps the number of index steps between the first and last level; the comparison is negated
// so that a NaN difference also yields an empty list.
constexpr double kMaxLabelLevels = 10000;
}  // namespace

// Values 0 to 2 pass through unchanged, and anything else, such as -1 or 3, becomes the ground
// kind.
int32_t EffectiveContourMapKind(int32_t kind) { return kind >= 0 && kind <= 2 ? kind : kContourGround; }

LabelLevelList BuildLabelLevelList(const Project& p, int32_t kind) {
  LabelLevelList out;
  // The cut/fill map has no levels, so it always gets an empty list with enterMode false.
  if (kind != kContourPlan && kind != kContourGround) return out;
  const ContourSettings& s = p.ContourSettings[kind];
  const double step = s.IndexInterval;
  // A NaN or non-positive interval returns the empty list, which also keeps the divisions below
  // away from zero.
  if (!std::isfinite(step) || step <= 0) return out;

  double least = 0, greatest = 0;
  if (!ContourHeightRange(p, kind, s, least, greatest)) return out;

  // Indices truncate toward zero. With least 12.3, greatest 27.8 and step 5, first is 2 and last
  // is 5; level 10 is skipped below, leaving 15, 20 and 25.
  const double first = std::trunc(least / step), last = std::trunc(greatest / step);
  // Heights read from a file may lie absurdly far apart for the interval: no
  // list the combo could offer then.
  if (!(last - first <= kMaxLabelLevels)) return out;
  // Each level is the index times the step rather than a running sum, so no rounding drift builds
  // up over long lists.
  for (double i = first; i <= last; i += 1.0) {
    const double level = i * step + 0.0;  // + 0.0: a level of -0 reads "0"
    // The check is needed because truncation can place the first level below least, as 10 is below
    // 12.3 in the example above.
    if (level < least || level > greatest) continue;
    out.levels.push_back(level);
    out.texts.push_back(ContourLabelText(level, step));
  }
  out.enterMode = !out.levels.empty();
  return out;
}

// The 1e-7 absorbs division error. With level 6.0 and interval 0.2, 6.0 / 0.2 gives
// 29.999999999999996, which floors to 29 without the nudge; with it the result is 30, so 6.0 is
// returned.
double HighlightedLevel(double level, double indexInterval) {
  return std::floor(level / indexInterval + 1e-7) * indexInterval;
}

namespace {

LabelPickResult ToggleContourLabel(Project& p, int32_t kind, double level, int32_t I, int32_t J) {
  // A cell the check rejects leaves the table and ModifiedFlag untouched.
  if (!CanLabelContourCell(p, kind, level, I, J)) return LabelPickResult::kNothing;
  std::vector<ContourLabel>& table = kind == kContourPlan ? p.PlanContourLabels : p.GroundContourLabels;
  ContourLabel* slot = nullptr;
  // One pass looks for the cell's own record and, meanwhile, remembers the first free record in
  // case there is none.
  for (ContourLabel& l : table) {
    if (l.I == I && l.J == J) {
      if (l.Shown == 1) {
        // Within 0.01 counts as the same level and frees the label; a shown label of any other
        // level blocks the click.
        if (std::fabs(l.Level - level) > 0.01) return LabelPickResult::kNothing;
        l.Level = kFreeContourLevel;
        l.Shown = 0;
        p.ModifiedFlag = 1;
        return LabelPickResult::kRemoved;
      }
      // A hidden record of the same cell replaces any free slot found earlier.
      slot = &l;
      break;
    }
    // A record is treated as free when its Level is below -9000.
    if (!slot && l.Level < -9000) slot = &l;
  }
  if (!slot) {
    // A record is appended only when the table is below the limit. The slot pointer is taken after
    // emplace_back, so no earlier pointer into the vector survives a reallocation.
    if (table.size() >= static_cast<std::size_t>(kContourLabelLimit)) return LabelPickResult::kFull;
    slot = &table.emplace_back();
  }
  *slot = ContourLabel{level, I, J, 1};
  p.ModifiedFlag = 1;
  return LabelPickResult::kPlaced;
}

LabelPickResult ToggleCutFillLabel(Project& p, int32_t I, int32_t J) {
  GridPointRecord g;
  // These are the four corners of cell (I, J): (I, J), (I, J+1), (I+1, J) and (I+1, J+1).
  const int32_t ci[4] = {I, I, I + 1, I + 1}, cj[4] = {J, J + 1, J, J + 1};
  for (int k = 0; k < 4; ++k)
    if (GetGridPoint(p, ci[k], cj[k], g) < 0 || g.Status < 0) return LabelPickResult::kNothing;
  CutFillLabel* slot = nullptr;
  for (CutFillLabel& l : p.CutFillLabels) {
    if (l.I == I && l.J == J) {
      // Cut/fill labels carry no level, so a second click on a labelled cell always removes its
      // label.
      l = CutFillLabel{kFreeCutFillCell, kFreeCutFillCell};
      p.ModifiedFlag = 1;
      return LabelPickResult::kRemoved;
    }
    if (!slot && l.I == kFreeCutFillCell && l.J == kFreeCutFillCell) slot = &l;
  }
  if (!slot) {
    if (p.CutFillLabels.size() >= static_cast<std::size_t>(kContourLabelLimit)) return LabelPickResult::kFull;
    slot = &p.CutFillLabels.emplace_back();
  }
  *slot = CutFillLabel{I, J};
  p.ModifiedFlag = 1;
  return LabelPickResult::kPlaced;
}

}  // namespace

LabelPickResult ToggleLabelPosition(Project& p, int32_t kind, double level, int32_t I, int32_t J) {
  // Any kind other than the three map kinds does nothing.
  if (kind == kCutFillMap) return ToggleCutFillLabel(p, I, J);
  if (kind == kContourPlan || kind == kContourGround) return ToggleContourLabel(p, kind, level, I, J);
  return LabelPickResult::kNothing;
}

}  // namespace brasko
