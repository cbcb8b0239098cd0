/*
 * Draws legends and section boundaries on a drawing frame. BeginLegend finds the legend anchor and
 * draws a 100-by-100 unit box, with units measured in mesh percent. PlotItemLegend and
 * PlotHaulLegend then write the layout slots' headings inside it; the haul legend adds cut and
 * fill marks, usually joined by an arrow. PlotSectionBoundaries draws either every boundary line
 * or the traced outline of the displayed section, clipping each segment to the frame's grid
 * rectangle.
 */
#include "brasko/output/DrawingLayers.h"

#include <algorithm>

#include "brasko/model/BoundaryTrace.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/output/PlotGeometry.h"
#include "platform/core/Cp932.h"

namespace brasko {
namespace {

// lx, ly are the box's top-left anchor; ux, uy are the plot lengths of one mesh-percent unit.
struct LegendBox {
  double lx = 0, ly = 0, ux = 0, uy = 0;
};

// The anchor, and the box unless GridSquareMode is 3. False: no legend.
bool BeginLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g, LegendBox& b) {
  // A failed anchor returns false before any line is drawn, so the callers return 1 with nothing
  // written.
  MeshPercentToPlot(p, g.factor, b.ux, b.uy);
  if (LegendAnchor(p, g.Imin, g.Imax, g.Jmin, g.Jmax, g.originX, g.originY, g.factor, b.ux, b.uy, b.lx, b.ly) != 0)
    return false;
  if (p.Drawing.GridSquareMode != 3) {
    const double r = b.lx + 100 * b.ux, bottom = b.ly - 100 * b.uy;
    kelvaro::PlotLine(plot, b.lx, b.ly, r, b.ly, 1.0, 0, 1, 1);
    kelvaro::PlotLine(plot, r, b.ly, r, bottom, 1.0, 0, 1, 1);
    kelvaro::PlotLine(plot, r, bottom, b.lx, bottom, 1.0, 0, 1, 1);
    kelvaro::PlotLine(plot, b.lx, bottom, b.lx, b.ly, 1.0, 0, 1, 1);
  }
  return true;
}

// A heading centred on its slot point in the box.
void HeadingAtSlot(kelvaro::PlotWriter& plot, const LegendBox& b, const LayoutModel& m, const LayoutSlot& s) {
  const double cs = m.params.charSize;
  const double cw = cs * b.ux, ch = cs * b.uy;
  const double n = static_cast<double>(s.heading.size());
  const double tx = b.lx + s.x * b.ux, ty = b.ly - s.y * b.uy;
  // n counts heading bytes, each cw / 2 wide, so shifting by n * cw / 4 centres the text.
  kelvaro::PlotText(plot, tx - n * cw / 4, ty - cw / 2, ch, cw, s.heading, 0, 0);
}

// A slot index that m.Slot does not resolve counts as off.
bool SlotOn(const LayoutModel& m, int i) {
  const LayoutSlot* s = m.Slot(i);
  return s && s->on != 0;
}

void ArrowLabel(kelvaro::PlotWriter& plot, const LegendBox& b, const LayoutModel& m, int slot, double tx, double ty,
                double hx, double hy, bool above) {
  if (!SlotOn(m, slot)) return;
  const LayoutSlot& s = *m.Slot(slot);
  const double cs = m.params.charSize;
  // Above: the baseline sits 0.2 character heights over the arrow. Below: it sits 1.2 heights
  // under it, leaving the same gap under the text's top.
  const double offset = above ? 0.2 * cs * b.uy : -1.2 * cs * b.uy;
  double x = 0, y = 0, angle = 0;
  PlaceTextOnSegment(tx, ty, hx, hy, 0, 2, static_cast<int>(s.heading.size()), cs * b.ux / 2, offset, x, y, angle);
  kelvaro::PlotText(plot, x, y, cs * b.uy, cs * b.ux, s.heading, angle, 0);
}

void ClippedBoundaryLine(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g, double x1, double y1,
                         double x2, double y2, double right, double left, double top, double bottom) {
  double px1, py1, px2, py2;
  // Both ends are rounded to coordinate decimals before conversion, then clipped to the frame
  // rectangle.
  ModelToPlot(p, RoundValue(p, x1, kCoordinate), RoundValue(p, y1, kCoordinate), g.originX, g.originY, g.factor, px1,
              py1);
  ModelToPlot(p, RoundValue(p, x2, kCoordinate), RoundValue(p, y2, kCoordinate), g.originX, g.originY, g.factor, px2,
              py2);
  PlotClippedLine(plot, px1, py1, px2, py2, right, left, top, bottom, kClipSectionBoundary, 0, 0);
}

}  // namespace

int PlotItemLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g, const LayoutModel& m,
                   int kind) {
  LegendBox b;
  if (!BeginLegend(plot, p, g, b)) return 1;
  const double cs = m.params.charSize;
  // The grid-point circle appears only for the grid-point kind, with VolumeFormula other than 1,
  // and only when the box is drawn.
  if (kind == kItemLegendGridPoint && p.Calc.VolumeFormula != 1 && p.Drawing.GridSquareMode != 3) {
    const double r = cs * b.ux / 2;
    kelvaro::PlotCircle(plot, b.lx - r, b.ly, b.lx, b.ly, b.lx - r, b.ly, 1);
  }
  for (int i = 0; i < m.params.slotCount; ++i)
    if (SlotOn(m, i)) HeadingAtSlot(plot, b, m, *m.Slot(i));
  return 0;
}

int PlotHaulLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g, const LayoutModel& m,
                   int kind) {
  LegendBox b;
  if (!BeginLegend(plot, p, g, b)) return 1;
  const double cs = m.params.charSize;
  // Cut and fill marks sit on the box's middle line, 10 and 90 units from its left edge.
  const double ay = b.ly - 50 * b.uy;
  const double cutX = b.lx + 10 * b.ux, fillX = b.lx + 90 * b.ux;
  const std::string cut = platform::ToCp932("切土"), fill = platform::ToCp932("盛土");
  kelvaro::PlotMark(plot, cutX, ay, cs * b.uy, 22);
  kelvaro::PlotText(plot, cutX - 5 * b.ux, ay + cs * b.uy / 2, 5 * b.uy, 5 * b.uy, cut, 0, 0);
  // Kinds 10 and above draw no arrow between the marks.
  if (kind < 10) kelvaro::PlotArrow(plot, cutX, ay, fillX, ay, cs * b.uy, cs * b.uy / 2, 10);
  kelvaro::PlotMark(plot, fillX, ay, cs * b.uy, 12);
  kelvaro::PlotText(plot, fillX - 5 * b.ux, ay + cs * b.uy / 2, 5 * b.uy, 5 * b.uy, fill, 0, 0);
  if (kind == kHaulLegendMesh || kind == kHaulLegendBlock) {
    // Mesh legends use slots 0 and 1 for the arrow's upper and lower labels; block legends use
    // slots 3 and 4.
    const int above = kind == kHaulLegendMesh ? 0 : 3;
    ArrowLabel(plot, b, m, above, cutX, ay, fillX, ay, true);
    ArrowLabel(plot, b, m, above + 1, cutX, ay, fillX, ay, false);
  }
  // The mesh legend stops here; every other kind also writes the headings of slots 0..2.
  if (kind == kHaulLegendMesh) return 0;
  for (int i = 0; i <= 2; ++i)
    if (SlotOn(m, i)) HeadingAtSlot(plot, b, m, *m.Slot(i));
  return 0;
}

int PlotSectionBoundaries(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g) {
  double ax, ay, bx, by;
  FrameGridToPlot(p, g, g.Imin, g.Jmin, ax, ay);
  FrameGridToPlot(p, g, g.Imax, g.Jmax, bx, by);
  // The corners are sorted, so the rectangle is right whichever way the grid axes run on paper.
  const double right = std::max(ax, bx), left = std::min(ax, bx);
  const double top = std::max(ay, by), bottom = std::min(ay, by);
  const BoundaryPointList& pts = p.SectionBoundaryPoints;
  const int32_t shown = p.ViewState.DisplaySection;
  // A displayed section of 0 or less draws every boundary line in use whose two point indices are
  // in range; otherwise it draws the outline of each section record with that number.
  if (shown <= 0) {
    const LineList& lines = p.SectionBoundaryLines;
    for (int32_t k = 0; k < LineList::kSlots; ++k) {
      if (!lines.InUse(k)) continue;
      const int32_t s = lines.Start[k], e = lines.End[k];
      if (s < 0 || s >= BoundaryPointList::kSlots || e < 0 || e >= BoundaryPointList::kSlots) continue;
      ClippedBoundaryLine(plot, p, g, pts.X[s], pts.Y[s], pts.X[e], pts.Y[e], right, left, top, bottom);
    }
    return 0;
  }
  for (int32_t k = 0; k < p.SectionCount && k < kSectionSlots; ++k) {
    const SectionRecord& sec = p.SectionTable[k];
    if (sec.SectionNumber != shown) continue;
    TracedPolygon poly;
    const int n = TraceSectionPolygon(p, sec.X, sec.Y, poly);
    // A trace of fewer than two vertices, or one claiming more vertices than the polygon holds, is
    // skipped.
    if (n < 2 || poly.VertexCount() < n) continue;
    for (int v = 0; v < n; ++v) {
      // The last vertex joins back to the first, closing the outline.
      const int w = v + 1 < n ? v + 1 : 0;
      // A closed walk already ends on its first vertex: no edge of no length.
      if (poly.X[v] == poly.X[w] && poly.Y[v] == poly.Y[w]) continue;
      ClippedBoundaryLine(plot, p, g, poly.X[v], poly.Y[v], poly.X[w], poly.Y[w], right, left, top, bottom);
    }
  }
  return 0;
}

}  // namespace brasko
