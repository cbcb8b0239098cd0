#include "brasko/app/ContourLabelPick.h"

#include <algorithm>
#include <cmath>

#include "brasko/app/ContourLabels.h"
#include "brasko/app/Contours.h"
#include "brasko/app/CutFillMap.h"
#include "brasko/calc/ContourEngine.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

// Only kinds 0 and 1 have contour settings. NaN, infinite, zero or negative intervals give false,
// although indexInterval has already been written for those kinds.
bool UsableIndexInterval(const Project& p, int kind, double& indexInterval) {
  if (kind != 0 && kind != 1) return false;
  indexInterval = p.ContourSettings[kind].IndexInterval;
  return std::isfinite(indexInterval) && indexInterval > 0;
}

LevelListResult BuildContourLevelList(const Project& p, int kind, std::vector<std::string>& texts) {
  texts.clear();
  bool live = false;
  // Stops at the first grid point whose Status is 0 or more.
  for (int32_t k = 0; k < p.GridPointCount && !live; ++k) live = p.GridPointTable[static_cast<std::size_t>(k)].Status >= 0;
  if (!live) return LevelListResult::NoLivePoints;
  double ii = 0;
  if (!UsableIndexInterval(p, kind, ii)) return LevelListResult::Empty;
  // Looks only at the first decimal digit: 5.0 gives trunc(50.01) = 50, and 50 % 10 = 0, so
  // "%1.0f". 2.5 gives 25, remainder 5, so "%2.1f". The added 0.01 keeps 4.9999… from truncating
  // to 49.
  const bool whole = static_cast<int64_t>(std::trunc(ii * 10 + 0.01)) % 10 == 0;
  for (double level : ContourLabelLevels(p, kind)) {
    if (level == 0) level = 0;  // the level of trunc(-0.6) x interval is -0: shown as "0"
    texts.push_back(platform::Format(whole ? "%1.0f" : "%2.1f", level));
  }
  // Empty here means a usable interval, but no index level within the heights.
  return texts.empty() ? LevelListResult::Empty : LevelListResult::Listed;
}

bool ParseLevelText(const std::string& text, double& level) { return platform::ParseDouble(text, level); }

namespace {

// A corner is live when GetGridPoint returns 0 or more; g is only scratch.
bool LiveCorner(const Project& p, int32_t I, int32_t J) {
  GridPointRecord g;
  return GetGridPoint(p, I, J, g) >= 0;
}

// The message's %d is filled with kContourLabelLimit.
void ShowFull(const char* message) {
  platform::ShowMessage(platform::Format(message, kContourLabelLimit), platform::kCaptionError,
                        platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

LabelPick PickContourLabel(Project& p, const ContourViewport& view, platform::Canvas& canvas, int kind, int32_t I,
                           int32_t J, double level) {
  int32_t maxI = 0, minI = 0, maxJ = 0, minJ = 0;
  // A non-zero return means the grid has no usable range, so no cell can be picked.
  if (GridPointRange(p, maxI, minI, maxJ, minJ) != 0) return LabelPick::Nothing;
  if (I < minI || I > maxI || J < minJ || J > maxJ) return LabelPick::Nothing;
  // The contour of this level must cross exactly two sides of the cell, otherwise the label could
  // not be drawn there.
  if (!CanLabelContourCell(p, kind, level, I, J)) return LabelPick::Nothing;

  // kind is 0 or 1 here, because PickLabelPosition checks it.
  std::vector<ContourLabel>& table = kind == 0 ? p.PlanContourLabels : p.GroundContourLabels;
  ContourLabel* slot = nullptr;
  // One pass finds the cell's own record and remembers the first free record, in case the cell has
  // none.
  for (ContourLabel& r : table) {
    if (r.I == I && r.J == J) {
      // A shown label at this cell is removed only when it has the same level within 0.01. Colour
      // 2 redraws it black, which erases it on the black background.
      if (r.Shown == 1) {
        if (std::fabs(r.Level - level) > 0.01) return LabelPick::Nothing;  // another level holds the cell
        r.Level = kFreeContourLevel;
        r.Shown = 0;
        p.ModifiedFlag = 1;
        DrawContourLabel(canvas, p, view, kind, level, I, J, 2);
        return LabelPick::Removed;
      }
      // A record at this cell that is not shown is reused for the new level, in place of any free
      // record seen earlier.
      slot = &r;
      break;
    }
    if (!slot && r.Level < -9000) slot = &r;
  }
  if (!slot) {
    // At the limit, the level is redrawn with highlight 0 so it no longer looks selected, and Full
    // tells the caller to end the mode.
    if (static_cast<int>(table.size()) >= kContourLabelLimit) {
      ShowFull(kContourLabelFullMessage);
      DrawContourLevel(canvas, p, view, level, 0);
      return LabelPick::Full;
    }
    // slot is taken from emplace_back's result, after the scan, so it points into the table as it
    // now stands.
    slot = &table.emplace_back();
  }
  *slot = ContourLabel{level, I, J, 1};
  p.ModifiedFlag = 1;
  // Colour 1 draws the label just placed in yellow.
  DrawContourLabel(canvas, p, view, kind, level, I, J, 1);
  return LabelPick::Placed;
}

LabelPick PickCutFillLabel(Project& p, const ContourViewport& view, platform::Canvas& canvas, int32_t I, int32_t J) {
  // A cut/fill label needs all four corners of the cell to be live.
  if (!LiveCorner(p, I, J) || !LiveCorner(p, I, J + 1) || !LiveCorner(p, I + 1, J) || !LiveCorner(p, I + 1, J + 1))
    return LabelPick::Nothing;
  std::vector<CutFillLabel>& table = p.CutFillLabels;
  CutFillLabel* slot = nullptr;
  for (CutFillLabel& r : table) {
    // Any record at the cell is removed, whatever its state. It becomes free by setting both
    // coordinates to kFreeCutFillCell, and is redrawn with colour 2 to erase it.
    if (r.I == I && r.J == J) {
      r = CutFillLabel{kFreeCutFillCell, kFreeCutFillCell};
      p.ModifiedFlag = 1;
      DrawCutFillLabel(canvas, p, view, I, J, 2);
      return LabelPick::Removed;
    }
    if (!slot && r.I == kFreeCutFillCell && r.J == kFreeCutFillCell) slot = &r;
  }
  if (!slot) {
    // Unlike the contour pick, no level is redrawn here, because a cut/fill label has no level.
    if (static_cast<int>(table.size()) >= kContourLabelLimit) {
      ShowFull(kCutFillLabelFullMessage);
      return LabelPick::Full;
    }
    slot = &table.emplace_back();
  }
  *slot = CutFillLabel{I, J};
  p.ModifiedFlag = 1;
  DrawCutFillLabel(canvas, p, view, I, J, 0);
  return LabelPick::Placed;
}

}  // namespace

// The cut/fill map ignores level. A map kind other than 0, 1 or 2 does nothing.
LabelPick PickLabelPosition(Project& p, const ContourViewport& view, platform::Canvas& canvas, int32_t I, int32_t J,
                            double level) {
  if (p.ContourMapKind == 2) return PickCutFillLabel(p, view, canvas, I, J);
  if (p.ContourMapKind != 0 && p.ContourMapKind != 1) return LabelPick::Nothing;
  return PickContourLabel(p, view, canvas, p.ContourMapKind, I, J, level);
}

}  // namespace brasko
