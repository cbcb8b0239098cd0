/*
 * Converts between the stored TerrainAnalysisSettings and the dialog's TerrainRunInputs.
 * TerrainInputsOf fills the controls on show, and StoreTerrainInputs writes back only the values
 * that differ and marks the project modified. Between the two, the edits are reformatted on
 * leaving, and the chain functions keep neighbouring class bounds joined on the values of one
 * group. Arrow images are computed as pixel lines per direction class.
 */
#include "brasko/app/TerrainAnalysisForm.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {

std::string FormatTerrainValue(double value, TerrainEditFormat format) {
  switch (format) {
    case TerrainEditFormat::kTextSize: return platform::Format("%2.1f", value);
    // The cast truncates toward zero, so 2.7 prints as "2".
    case TerrainEditFormat::kDecimals: return platform::Format("%d", static_cast<int>(value));
    case TerrainEditFormat::kFourDecimals: return platform::Format("%3.4f", value);
    // kArrowLength and kTwoDecimals both land here with "%3.2f".
    default: return platform::Format("%3.2f", value);
  }
}

std::optional<std::string> ReformatTerrainEdit(std::string_view text, TerrainEditFormat format) {
  // The decimals edit is read as an int32 and the others as a double. For example, "1.5" in
  // kFourDecimals comes back as "1.5000".
  if (format == TerrainEditFormat::kDecimals) {
    int32_t n = 0;
    if (!platform::ParseInt32(text, n)) return std::nullopt;
    return platform::Format("%d", n);
  }
  double v = 0;
  if (!platform::ParseDouble(text, v)) return std::nullopt;
  return FormatTerrainValue(v, format);
}

std::string GroundRangeMemo(const Project& p) {
  // Points with negative Status are skipped; when none is left the sentinels are printed
  // unchanged.
  double least = 999999.0, greatest = -999999.0;
  for (int32_t n = 0; n < p.GridPointCount; ++n) {
    const GridPointRecord& g = p.GridPointTable[n];
    if (g.Status < 0) continue;
    least = std::min(least, g.Value[1]);
    greatest = std::max(greatest, g.Value[1]);
  }
  return platform::Format("現況標高の範囲\nfrom: %8.3f m\nto  : %8.3f m", least, greatest);
}

std::string ArrowUnitLabel(int32_t gradientUnit) { return gradientUnit == 1 ? "mm/度" : "mm/％"; }

std::string GradientHeading(int32_t gradientUnit) { return gradientUnit == 1 ? "勾  配(度)の" : "勾  配(％)の"; }

std::array<PixelLine, 3> ArrowImageLines(int k) {
  // Class k is turned (k - 1) x 45 degrees anticlockwise, with y growing downwards. For k = 1 the
  // shaft runs from (3,10) to the tip (17,10), and the head strokes go from (13,14) to the tip and
  // from the tip to (13,6). All coordinates here lie between 3 and 17, so adding 0.5 before the
  // cast rounds them.
  const double a = (k - 1) * 45 * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const auto px = [](double v) { return static_cast<int>(v + 0.5); };
  const int tipX = px(10 + 7 * c), tipY = px(10 - 7 * s);
  return {{
      {px(10 - 7 * c), px(10 + 7 * s), tipX, tipY},
      {px(10 + 3 * c + 4 * s), px(10 - 3 * s + 4 * c), tipX, tipY},
      {tipX, tipY, px(10 + 3 * c - 4 * s), px(10 - 3 * s - 4 * c)},
  }};
}

void ChainDirectionClass(DirectionClasses& d, int k) {
  const double c = d.centre[k - 1], r = d.range[k - 1];
  // k is 1-based, so centre[k] is class k + 1 and centre[k - 2] is class k - 1. With centre 90 and
  // range 22.5 for class 3, class 4 gets 135 and class 2 gets 45.
  if (k < kDirectionClasses) d.centre[k] = c + 2 * r;
  if (k > 1) d.centre[k - 2] = c - 2 * r;
}

void ChainFromBound(ValueClasses& c, int k) {
  // Example: when class 3's from becomes 5.0, class 2's to becomes 5.0. If class 3's to was 4.0,
  // it is raised to 5.0 so the class is never inverted.
  const double f = c.from[k - 1];
  if (k > 1) c.to[k - 2] = f;
  if (f > c.to[k - 1]) c.to[k - 1] = f;
}

void ChainToBound(ValueClasses& c, int k) {
  // The mirror of ChainFromBound: class k's from is lowered to its to if needed, then class k + 1
  // starts where class k ends.
  const double t = c.to[k - 1];
  if (c.from[k - 1] > t) c.from[k - 1] = t;
  if (k < kValueClasses) c.from[k] = t;
}

namespace {

void ValuesOf(const char (*symbols)[kTerrainSymbolBytes], const double* from, const double* to, ValueClasses& c) {
  for (int k = 0; k < kValueClasses; ++k) {
    c.symbol[k] = platform::FieldText(symbols[k], kTerrainSymbolBytes);
    c.from[k] = from[k];
    c.to[k] = to[k];
  }
}

bool StoreDouble(double& field, double value) {
  // A difference of 1e-7 or less counts as no change. Because of the negation, a NaN difference
  // also counts as no change and is not stored.
  if (!(std::fabs(field - value) > 1e-7)) return false;
  field = value;
  return true;
}

bool StoreSymbol(char (&field)[kTerrainSymbolBytes], const std::string& symbol) {
  // The comparison is against the cut text, so a longer symbol whose first 7 bytes match the
  // stored field is no change.
  const std::string_view cut = platform::TruncateCp932(symbol, kTerrainSymbolMaxBytes);
  if (platform::FieldText(field, kTerrainSymbolBytes) == cut) return false;
  platform::CopyToField(field, kTerrainSymbolBytes, cut);
  return true;
}

bool StoreValues(char (*symbols)[kTerrainSymbolBytes], double* from, double* to, const ValueClasses& c) {
  bool changed = false;
  for (int k = 0; k < kValueClasses; ++k) {
    // |= rather than || makes every field store even after an earlier change.
    changed |= StoreSymbol(symbols[k], c.symbol[k]);
    changed |= StoreDouble(from[k], c.from[k]);
    changed |= StoreDouble(to[k], c.to[k]);
  }
  return changed;
}

}  // namespace

TerrainRunInputs TerrainInputsOf(const TerrainAnalysisSettings& t) {
  TerrainRunInputs in;
  in.drawing[kFlowArrowMap] = t.FlowArrowMapOn != 0;
  in.drawing[kFlowDirectionMap] = t.FlowDirectionMapOn != 0;
  in.drawing[kElevationClassMap] = t.ElevationClassMapOn != 0;
  in.drawing[kGradientClassMap] = t.GradientClassMapOn != 0;
  in.arrowLength = t.FlowArrowLength;
  in.textSize = t.FlowArrowTextSize;
  in.decimals = t.FlowArrowDecimals;
  for (int k = 0; k < kDirectionClasses; ++k) {
    in.directions.centre[k] = t.DirectionCentre[k];
    in.directions.range[k] = t.DirectionRange[k];
  }
  ValuesOf(t.ElevationSymbol, t.ElevationFrom, t.ElevationTo, in.elevation);
  ValuesOf(t.GradientSymbol, t.GradientFrom, t.GradientTo, in.gradient);
  return in;
}

bool StoreTerrainInputs(Project& p, const TerrainRunInputs& in) {
  TerrainAnalysisSettings& t = p.TerrainAnalysisSettings;
  bool changed = false;
  int32_t* const flags[kTerrainDrawingCount] = {&t.FlowArrowMapOn, &t.FlowDirectionMapOn, &t.ElevationClassMapOn,
                                                &t.GradientClassMapOn};
  for (int n = 0; n < kTerrainDrawingCount; ++n) {
    // Flags are stored as 1 or 0, so a stored value such as 2 with the box ticked is rewritten to
    // 1 and counts as a change.
    const int32_t v = in.drawing[n] ? 1 : 0;
    if (*flags[n] != v) *flags[n] = v, changed = true;
  }
  changed |= StoreDouble(t.FlowArrowLength, in.arrowLength);
  changed |= StoreDouble(t.FlowArrowTextSize, in.textSize);
  // The decimals are compared exactly, unlike the other numbers.
  if (t.FlowArrowDecimals != in.decimals) t.FlowArrowDecimals = in.decimals, changed = true;
  for (int k = 0; k < kDirectionClasses; ++k) {
    changed |= StoreDouble(t.DirectionCentre[k], in.directions.centre[k]);
    changed |= StoreDouble(t.DirectionRange[k], in.directions.range[k]);
  }
  changed |= StoreValues(t.ElevationSymbol, t.ElevationFrom, t.ElevationTo, in.elevation);
  changed |= StoreValues(t.GradientSymbol, t.GradientFrom, t.GradientTo, in.gradient);
  // ModifiedFlag is only ever set here, never cleared.
  if (changed) p.ModifiedFlag = 1;
  return changed;
}

}  // namespace brasko
