/*
 * Draws the values of live grid points on each frame of two drawings: the grid point heights
 * (格子点標高図) and the volume calculation (土量計算図). SetGridPointSlotTexts or SetVolumeCalcSlotTexts
 * first fills the layout model's slot headings and sample widths. GridPointRunPlan and
 * VolumeCalcRunPlan then build run plans whose layer, for each frame pass, narrows the frame to
 * live points, writes each point's ticked slots in boxes around it, and finishes with a legend.
 * The plans hold the project and layout model by reference, so both must outlive every run of the
 * plan.
 */
#include "brasko/output/GridPointDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/output/DrawingLayers.h"
#include "brasko/output/PlotGeometry.h"
#include "platform/core/Cp932.h"

namespace brasko {
namespace {

// The cut/fill slot of the volume-calculation drawing: it shows a computed height, not a soil
// item.
constexpr int kCutFillSlot = 16;

// The soil item a slot shows: 0..13 themselves, 14 and 15 the settlements.
int ItemOfSlot(int slot) { return slot <= 13 ? slot : slot + 2; }

std::string ItemHeading(const Project& p, int item) {
  return platform::FieldText(p.SoilLayers.ItemName[item], sizeof p.SoilLayers.ItemName[item]);
}

// Only a flag of exactly 1 counts as used.
bool ItemUsed(const Project& p, int item) { return p.SoilLayers.ItemUsed[item] == 1; }

bool SlotOn(const LayoutModel& m, int slot) {
  const LayoutSlot* s = m.Slot(slot);
  return s && s->on != 0;
}

// No point circle under GridSquareMode 3 or volume formula 1.
bool CirclesDrawn(const Project& p) { return p.Drawing.GridSquareMode != 3 && p.Calc.VolumeFormula != 1; }

void PlotPointCircle(kelvaro::PlotWriter& plot, double r, double px, double py) {
  kelvaro::PlotCircle(plot, px - r, py, px, py, px - r, py, 1);
}

// The value of each ticked slot right-aligned in its box; prefixOf(i) gives
// the text written just left of the box (may be empty).
template <class TextOf, class PrefixOf>
void PlotBoxedSlots(kelvaro::PlotWriter& plot, const LayoutModel& m, double px, double py, double ux, double uy,
                    const TextOf& textOf, const PrefixOf& prefixOf) {
  // Character width and height in paper units; the box is `digits` half-width characters wide,
  // e.g. digits 6 and hx 2 give w 6.
  const double hx = m.params.charSize * ux, hy = m.params.charSize * uy;
  const double w = m.params.digits * hx * 0.5;
  for (int i = 0; i < m.params.slotCount; ++i) {
    if (!SlotOn(m, i)) continue;
    const LayoutSlot& s = *m.Slot(i);
    // Slot offsets run downward from the point, hence py minus s.y.
    const double tx = px + s.x * ux, ty = py - s.y * uy;
    const std::string prefix = prefixOf(i);
    // The prefix starts one full character width left of the box's left edge, room for two
    // half-width characters such as "H=".
    if (!prefix.empty()) kelvaro::PlotText(plot, tx - w * 0.5 - hx, ty - hx * 0.5, hy, hx, prefix, 0, 0);
    const std::string text = textOf(i);
    const double n = static_cast<double>(text.size());
    // Each byte is taken as half a character wide, so the text ends at the box's right edge: w 6,
    // hx 2 and "12.50" (n 5) start at tx - 2 and end at tx + 3.
    kelvaro::PlotText(plot, tx + w * 0.5 - n * hx * 0.5, ty - hx * 0.5, hy, hx, text, 0, 0);
  }
}

// The fixed prefix of the thickness slots 12..15 of the volume-calculation drawing.
const char* ThicknessPrefix(int slot) {
  switch (slot) {
    case 12: return "H=";
    case 13: return "K=";
    case 14: return "F=";
    case 15: return "A=";
    default: return "";
  }
}

void SetHeightSlotTexts(const Project& p, LayoutModel& m, int slots) {
  // One sample of 9999 is used for every slot, so every box is sized to the same width.
  const std::string sample = FormatValue(p, 9999.0, kHeight);
  for (int i = 0; i < slots; ++i) {
    LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
    if (i == 0)
      s.heading = platform::ToCp932("計 画 高");
    else if (i == 1)
      s.heading = platform::ToCp932("現 況 高");
    else if (i == kCutFillSlot)
      s.heading = platform::ToCp932("切 盛 高");
    else
      s.heading = ItemHeading(p, ItemOfSlot(i));
    s.sample = sample;
  }
}

// sectionHasContent ignores its section: every section counts as having content while any live
// grid point exists.
DrawingRunPlan PointRunPlan(const Project& p, const char* title, const FrameLines& lines) {
  DrawingRunPlan runPlan;
  runPlan.frameTitle = title;
  runPlan.gridLines = lines.grid;
  runPlan.meshLines = lines.mesh;
  runPlan.blockLines = lines.block;
  runPlan.numberByFrame = true;
  runPlan.wholeSite = true;
  runPlan.sectionHasContent = [&p](int32_t) { return HasLiveGridPoint(p); };
  return runPlan;
}

}  // namespace

bool HasLiveGridPoint(const Project& p) { return AnyLiveGridPoint(p); }

// False when GridPointRange reports failure; out is then untouched.
bool FramePointRange(const Project& p, const PlotFrameGeometry& g, PointEdges edges, PointRange& out) {
  int32_t maxI = 0, minI = 0, maxJ = 0, minJ = 0;
  if (GridPointRange(p, maxI, minI, maxJ, minJ) != 0) return false;
  const CellRange frame = FrameCellRange(g);
  PointRange r;
  r.Imin = frame.Imin;
  r.Imax = frame.Imax;
  r.Jmin = frame.Jmin;
  r.Jmax = frame.Jmax;
  const int32_t formula = p.Calc.VolumeFormula;
  // For formulas 2 to 4, unless all edges are asked for, the range moves one point up along I
  // (GridAxes 2) or J (GridAxes 3): frame cells 10..19 give points 11..20.
  if (edges != PointEdges::kAll && formula >= 2 && formula <= 4) {
    // Move the frame's bounds before limiting them to the live points.
    if (p.Design.GridAxes == 2) {
      ++r.Imin;
      ++r.Imax;
    } else if (p.Design.GridAxes == 3) {
      ++r.Jmin;
      ++r.Jmax;
    }
  }
  // Under kUpperByAxes, or under formula 1, skipI and skipJ are left as PointRange sets them.
  if (edges != PointEdges::kUpperByAxes && formula != 1) {
    r.skipI = frame.Imin;
    r.skipJ = frame.Jmin;
  }
  // Clamping to the live points can leave a minimum above its maximum when the frame lies outside
  // them.
  r.Imin = std::max(r.Imin, minI);
  r.Imax = std::min(r.Imax, maxI);
  r.Jmin = std::max(r.Jmin, minJ);
  r.Jmax = std::min(r.Jmax, maxJ);
  out = r;
  return true;
}

std::string GridPointSlotText(const Project& p, const GridPointRecord& point, int slot) {
  // Slots outside the table give empty text.
  if (slot < 0 || slot >= kGridPointSlots) return {};
  return FormatValue(p, point.Value[ItemOfSlot(slot)], kHeight);
}

void SetGridPointSlotTexts(const Project& p, LayoutModel& m) { SetHeightSlotTexts(p, m, kGridPointSlots); }
void SetVolumeCalcSlotTexts(const Project& p, LayoutModel& m) { SetHeightSlotTexts(p, m, kVolumeCalcSlots); }

int PlotGridPointValues(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                        double originY, double factor, const GridPointRecord& point) {
  double ux, uy, px, py;
  MeshPercentToPlot(p, factor, ux, uy);
  GridToPlot(p, point.I, point.J, originX, originY, factor, ux, uy, px, py);
  if (CirclesDrawn(p)) PlotPointCircle(plot, m.params.charSize * ux * 0.5, px, py);
  PlotBoxedSlots(
      plot, m, px, py, ux, uy, [&](int i) { return GridPointSlotText(p, point, i); },
      [](int) { return std::string(); });
  return 0;
}

double VolumeCalcHeight(const Project& p, const LayoutModel& m, const GridPointRecord& point) {
  const double* v = point.Value;
  // Existing minus planned height (slots 0 and 1). Ticked thickness items 12 and 13 add to it, and
  // the settlements 16 and 17 (slots 14 and 15) subtract from it.
  double c = v[1] - v[0];
  if (ItemUsed(p, 12) && SlotOn(m, 12)) c += v[12];
  if (ItemUsed(p, 13) && SlotOn(m, 13)) c += v[13];
  if (ItemUsed(p, 16) && SlotOn(m, 14)) c -= v[16];
  if (ItemUsed(p, 17) && SlotOn(m, 15)) c -= v[17];
  return c;
}

std::string VolumeCalcSlotText(const Project& p, const LayoutModel& m, const GridPointRecord& point, int slot) {
  // Tested before the range check because slot 16 has no item. Its text is the magnitude only, and
  // the prefix carries the sign: planned 10.0, existing 12.5 and item 12 of 0.3 ticked give 2.8,
  // shown as the text of 2.8 after "C=".
  if (slot == kCutFillSlot) return FormatValue(p, std::fabs(VolumeCalcHeight(p, m, point)), kHeight);
  if (slot < 0 || slot > kCutFillSlot) return {};
  const int item = ItemOfSlot(slot);
  // An unused item is shown as 0 rather than as its stored value.
  return FormatValue(p, ItemUsed(p, item) ? point.Value[item] : 0.0, kHeight);
}

std::string VolumeCalcPrefix(const Project& p, const LayoutModel& m, const GridPointRecord& point, int slot) {
  // Zero counts as "C=" and only a negative height gives "B=".
  if (slot == kCutFillSlot) return VolumeCalcHeight(p, m, point) >= 0 ? "C=" : "B=";
  return ThicknessPrefix(slot);
}

int PlotVolumeCalcValues(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                         double originY, double factor, const GridPointRecord& point) {
  double ux, uy, px, py;
  MeshPercentToPlot(p, factor, ux, uy);
  GridToPlot(p, point.I, point.J, originX, originY, factor, ux, uy, px, py);
  if (CirclesDrawn(p)) {
    // When KhvDrawForm is nonzero, no circle is drawn and the anchor moves 50 units left and up,
    // half the 100-unit square of the legend. With no circles at all, the anchor stays on the
    // point.
    if (m.KhvDrawForm == 0) {
      PlotPointCircle(plot, m.params.charSize * ux * 0.5, px, py);
    } else {
      px -= 50 * ux;
      py += 50 * uy;
    }
  }
  PlotBoxedSlots(
      plot, m, px, py, ux, uy, [&](int i) { return VolumeCalcSlotText(p, m, point, i); },
      [&](int i) { return VolumeCalcPrefix(p, m, point, i); });
  return 0;
}

int PlotVolumeCalcLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g,
                         const LayoutModel& m) {
  double ux, uy, ax, ay;
  MeshPercentToPlot(p, g.factor, ux, uy);
  // Returns 1 without drawing when no legend anchor can be found.
  if (LegendAnchor(p, g.Imin, g.Imax, g.Jmin, g.Jmax, g.originX, g.originY, g.factor, ux, uy, ax, ay) != 0) return 1;
  const double cs = m.params.charSize;
  if (p.Drawing.GridSquareMode != 3) {
    auto line = [&](double x1, double y1, double x2, double y2) { kelvaro::PlotLine(plot, x1, y1, x2, y2, 1.0, 0, 1, 1); };
    // A cross takes the place of the circle in the cases where points get none: formula 1 or
    // KhvDrawForm 1.
    if (p.Calc.VolumeFormula == 1 || m.KhvDrawForm == 1) {
      line(ax, ay - 50 * uy, ax + 100 * ux, ay - 50 * uy);
      line(ax + 50 * ux, ay, ax + 50 * ux, ay - 100 * uy);
    } else {
      PlotPointCircle(plot, cs * ux * 0.5, ax, ay);
    }
    line(ax, ay, ax + 100 * ux, ay);
    line(ax + 100 * ux, ay, ax + 100 * ux, ay - 100 * uy);
    line(ax + 100 * ux, ay - 100 * uy, ax, ay - 100 * uy);
    line(ax, ay - 100 * uy, ax, ay);
  }
  const double hx = cs * ux, hy = cs * uy;
  for (int i = 0; i < m.params.slotCount; ++i) {
    if (!SlotOn(m, i)) continue;
    const LayoutSlot& s = *m.Slot(i);
    const double n = static_cast<double>(s.heading.size());
    const double tx = ax + s.x * ux, ty = ay - s.y * uy;
    // The legend has no value to sign, so the cut/fill slot always shows "C=".
    const std::string prefix = i == kCutFillSlot ? "C=" : ThicknessPrefix(i);
    // n bytes at half a character each put the heading's centre on the slot position, with any
    // prefix just left of it.
    if (!prefix.empty()) kelvaro::PlotText(plot, tx - n * hx / 4 - hx, ty - hx / 2, hy, hx, prefix, 0, 0);
    kelvaro::PlotText(plot, tx - n * hx / 4, ty - hx / 2, hy, hx, s.heading, 0, 0);
  }
  return 0;
}

DrawingRunPlan GridPointRunPlan(const Project& p, const LayoutModel& m, const FrameLines& lines) {
  DrawingRunPlan runPlan = PointRunPlan(p, "格子点標高図 [%3d枚目]", lines);
  // The grid point drawing always uses kUpperByAxes, and the legend is drawn even when the frame
  // has no point range.
  runPlan.layers = [&p, &m](kelvaro::PlotWriter& plot, const DrawingPass& pass) {
    PointRange r;
    if (FramePointRange(p, pass.geometry, PointEdges::kUpperByAxes, r)) {
      const PlotFrameGeometry& g = pass.geometry;
      ForEachLivePoint(p, r, [&](const GridPointRecord& point) {
        PlotGridPointValues(plot, p, m, g.originX, g.originY, g.factor, point);
      });
    }
    PlotItemLegend(plot, p, pass.geometry, m, kItemLegendGridPoint);
  };
  return runPlan;
}

DrawingRunPlan VolumeCalcRunPlan(const Project& p, const LayoutModel& m, const FrameLines& lines) {
  DrawingRunPlan runPlan = PointRunPlan(p, "土量計算図 [%3d枚目]", lines);
  runPlan.layers = [&p, &m](kelvaro::PlotWriter& plot, const DrawingPass& pass) {
    PointRange r;
    // KhvDrawForm 1 also takes in the frame's lower points.
    const PointEdges edges = m.KhvDrawForm == 1 ? PointEdges::kUpperByAxesAndLower : PointEdges::kUpperByAxes;
    if (FramePointRange(p, pass.geometry, edges, r)) {
      const PlotFrameGeometry& g = pass.geometry;
      ForEachLivePoint(p, r, [&](const GridPointRecord& point) {
        PlotVolumeCalcValues(plot, p, m, g.originX, g.originY, g.factor, point);
      });
    }
    PlotVolumeCalcLegend(plot, p, pass.geometry, m);
  };
  return runPlan;
}

}  // namespace brasko
