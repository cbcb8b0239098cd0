/*
 * Draws the marks of the terrain-analysis drawings into a plot writer: per-unit class symbols,
 * class arrows and labelled gradient arrows, plus their legends. Every per-unit mark starts from
 * TerrainUnitCentre, which turns grid (I, J) into a paper point. Sizes are per cent of a mesh from
 * UnitsOf. ValueClass and FlowDirectionClass return a 1-based class, and 0 suppresses the mark.
 * Legends go through StartLegend for row size and header corner, then write one row per counted
 * class downwards from the header.
 */
#include "brasko/output/TerrainSymbols.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "brasko/model/Project.h"
#include "brasko/output/PlotGeometry.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Paper length of one per cent of a mesh along x and y, so 100 * ux is one mesh width.
struct MeshUnits {
  double ux = 0, uy = 0;
};

MeshUnits UnitsOf(const Project& p, double factor) {
  MeshUnits u;
  MeshPercentToPlot(p, factor, u.ux, u.uy);
  return u;
}

// The fixed arrow of direction class k centred on (cx, cy), half length h.
void ClassArrow(kelvaro::PlotWriter& plot, int k, double cx, double cy, double h, double head) {
  // Class 1 points along 0 degrees and each later class turns a further 45; k = 3 gives 90
  // degrees, along +y.
  const double a = (k - 1) * 45 * kDegree;
  const double hx = std::cos(a) * h, hy = std::sin(a) * h;
  kelvaro::PlotArrow(plot, cx - hx, cy - hy, cx + hx, cy + hy, head, head, 10);
}

// Blanks before `text` up to `width` bytes, as "%*s" pads.
std::string PadLeft(const std::string& text, std::size_t width) {
  // Never truncates: a text as long as width or longer comes back unchanged; PadLeft("A", 2) gives
  // " A".
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

int PlotClassSymbol(kelvaro::PlotWriter& plot, const Project& p, double originX, double originY, double factor,
                    int I, int J, double value, const ValueClasses& classes) {
  const int k = ValueClass(value, classes);
  if (k == 0) return 0;
  const MeshUnits u = UnitsOf(p, factor);
  double cx = 0, cy = 0;
  TerrainUnitCentre(p, originX, originY, factor, I, J, cx, cy);
  const std::string& symbol = classes.symbol[k - 1];
  // Text is 40 % of a mesh high and wide; a symbol under 3 bytes starts 20 % of a mesh left of
  // centre, a longer one 40 %.
  const double x = symbol.size() < 3 ? cx - 20 * u.ux : cx - 40 * u.ux;
  // The base sits 20 % of a mesh below the centre, half the text height, so the symbol is
  // vertically centred.
  kelvaro::PlotText(plot, x, cy - 20 * u.uy, 40 * u.uy, 40 * u.ux, symbol, 0, 0);
  return 0;
}

// The first line of a legend of n rows: 1 (nothing) when there is no legend.
struct LegendStart {
  MeshUnits u;
  // Row height and character width of the legend, each 20 % of a mesh.
  double rowH = 0, colW = 0;
  // Paper corner of the header; row r is drawn at y0 - r * rowH.
  double x0 = 0, y0 = 0;
};

int StartLegend(const Project& p, const PlotFrameGeometry& g, int rows, LegendStart& s) {
  s.u = UnitsOf(p, g.factor);
  double ax = 0, ay = 0;
  // On a nonzero LegendAnchor result s is left partly filled, and callers return 1 without
  // drawing.
  if (LegendAnchor(p, g.Imin, g.Imax, g.Jmin, g.Jmax, g.originX, g.originY, g.factor, s.u.ux, s.u.uy, ax, ay) != 0)
    return 1;
  s.rowH = 20 * s.u.uy;
  s.colW = 20 * s.u.ux;
  const int32_t position = p.Drawing.LegendPosition;
  // Positions 0 and 1 move left: 15 columns are 300 * ux, so x0 = ax + 100 * ux - 300 * ux = ax -
  // 200 * ux.
  s.x0 = position <= 1 ? ax + 100 * s.u.ux - 15 * s.colW : ax;
  // Positions 1 and 3 raise the header by the rows: with 4 rows y0 = ay - 100 * uy + 80 * uy, and
  // the last row lands at ay - 100 * uy.
  s.y0 = position == 1 || position == 3 ? ay - 100 * s.u.uy + rows * s.rowH : ay;
  return 0;
}

// Header and rows of an elevation or gradient legend; unit is the UTF-8 text
// after each bound ("m", "度", "％").
int PlotValueLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g,
                    const ValueClasses& classes, const char* header, const char* unit) {
  LegendStart s;
  if (StartLegend(p, g, ValueClassCount(classes), s) != 0) return 1;
  kelvaro::PlotText(plot, s.x0, s.y0, s.rowH, s.colW, platform::ToCp932(header), 0, 0);
  int r = 0;
  for (int k = 0; k < kValueClasses; ++k) {
    // Same span test as ValueClassCount, so the rows drawn match the rows StartLegend reserved; a
    // NaN span is skipped in both.
    if (!(classes.to[k] - classes.from[k] > 1e-7)) continue;
    ++r;
    const std::string& symbol = classes.symbol[k];
    // Both branches give a 6-byte lead for symbols up to 4 bytes, keeping the bounds aligned; "A"
    // becomes " " + " A" + "   ".
    const std::string lead = symbol.size() < 3 ? " " + PadLeft(symbol, 2) + "   " : PadLeft(symbol, 4) + "  ";
    const std::string bounds = platform::ToCp932(
        platform::Format("%6.1f %s ～ %6.1f %s", classes.from[k], unit, classes.to[k], unit));
    kelvaro::PlotText(plot, s.x0, s.y0 - r * s.rowH, s.rowH, s.colW, lead + bounds, 0, 0);
  }
  return 0;
}

}  // namespace

void TerrainUnitCentre(const Project& p, double originX, double originY, double factor, int I, int J,
                       double& cx, double& cy) {
  const MeshUnits u = UnitsOf(p, factor);
  double px = 0, py = 0;
  GridToPlotByAxes(p, I, J, originX, originY, factor, u.ux, u.uy, px, py);
  if (p.Design.GridAxes != kAxesConstruction) py += 100 * u.uy;
  cx = px + 50 * u.ux;
  cy = py - 50 * u.uy;
}

int FlowDirectionClass(double phi, const DirectionClasses& classes) {
  const auto find = [&](double a) {
    // Windows are inclusive and the lowest class wins where two overlap.
    for (int k = 0; k < kDirectionClasses; ++k)
      if (classes.centre[k] - classes.range[k] <= a && a <= classes.centre[k] + classes.range[k]) return k + 1;
    return 0;
  };
  // With range[0] = 22.5 and phi = 350, the test gives 372.5 > 360, so -10 is tried first; if no
  // class holds -10, 350 is tried.
  if (phi + classes.range[0] > 360) {
    if (const int k = find(phi - 360)) return k;
  }
  return find(phi);
}

int ValueClassCount(const ValueClasses& classes) {
  int n = 0;
  // Each bool adds 1, so zero-width classes are not counted.
  for (int k = 0; k < kValueClasses; ++k) n += classes.to[k] - classes.from[k] > 1e-7;
  return n;
}

int DirectionClassCount(const DirectionClasses& classes) {
  int n = 0;
  // A range between 0 and 1.0 counts here but gets no row in PlotFlowDirectionLegend, which needs
  // above 1.0.
  for (int k = 0; k < kDirectionClasses; ++k) n += classes.range[k] > 0;
  return n;
}

int ValueClass(double value, const ValueClasses& classes) {
  for (int k = 0; k < kValueClasses; ++k)
    if (classes.from[k] <= value && value <= classes.to[k]) return k + 1;
  return 0;
}

int PlotFlowArrow(kelvaro::PlotWriter& plot, const Project& p, double originX, double originY, double factor,
                  int I, int J, double phi, double v, double L, double ts, int d) {
  double cx = 0, cy = 0;
  TerrainUnitCentre(p, originX, originY, factor, I, J, cx, cy);
  // With ts = 3, v = 1 and L = 1, 1.5 > 1, so only the circle is drawn and no label.
  if (ts / 2 > v * L) {
    kelvaro::PlotCircle(plot, cx - 0.5, cy, cx, cy, cx - 0.5, cy, 1);
    return 0;
  }
  const double t = phi * kDegree;
  const double hx = std::cos(t) * v * L / 2, hy = std::sin(t) * v * L / 2;
  kelvaro::PlotArrow(plot, cx - hx, cy - hy, cx + hx, cy + hy, ts / 2, ts / 2, 10);
  // The number is plain ASCII, the same in CP932: only the unit is converted,
  // once.
  static const std::string kDegrees = platform::ToCp932("度"), kPercent = platform::ToCp932("％");
  const std::string text =
      platform::Format("%1.*f", std::clamp(d, 0, 10), v) + (p.Calc.GradientUnit == 1 ? kDegrees : kPercent);
  // n counts bytes, including the unit's CP932 bytes.
  const int n = static_cast<int>(text.size());
  double x = 0, y = 0, angle = 0;
  // The segment is always passed from its smaller-x end, so the label runs towards increasing x
  // whichever way the arrow points.
  if (hx >= 0)
    PlaceTextOnSegment(cx - hx, cy - hy, cx + hx, cy + hy, 0, 2, n, ts / 2, 0.2 * ts, x, y, angle);
  else
    PlaceTextOnSegment(cx + hx, cy + hy, cx - hx, cy - hy, 0, 2, n, ts / 2, 0.2 * ts, x, y, angle);
  kelvaro::PlotText(plot, x, y, ts, ts, text, angle, 0);
  return 0;
}

int PlotFlowDirectionSymbol(kelvaro::PlotWriter& plot, const Project& p, double originX, double originY,
                            double factor, int I, int J, double phi, const DirectionClasses& classes) {
  const int k = FlowDirectionClass(phi, classes);
  if (k == 0) return 0;
  // Half length 30 % of a mesh, giving a 60 % arrow, with a head of 75 % of that; uy sizes both
  // axes.
  const double e = 30 * UnitsOf(p, factor).uy;
  double cx = 0, cy = 0;
  TerrainUnitCentre(p, originX, originY, factor, I, J, cx, cy);
  ClassArrow(plot, k, cx, cy, e, 0.75 * e);
  return 0;
}

int PlotElevationClassSymbol(kelvaro::PlotWriter& plot, const Project& p, double originX, double originY,
                             double factor, int I, int J, double height, const ValueClasses& classes) {
  return PlotClassSymbol(plot, p, originX, originY, factor, I, J, height, classes);
}

int PlotGradientClassSymbol(kelvaro::PlotWriter& plot, const Project& p, double originX, double originY,
                            double factor, int I, int J, double gradient, const ValueClasses& classes) {
  return PlotClassSymbol(plot, p, originX, originY, factor, I, J, gradient, classes);
}

int PlotFlowDirectionLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g,
                            const DirectionClasses& classes) {
  int rows = 0;
  // The threshold here is range above 1.0, which differs from DirectionClassCount.
  for (int k = 0; k < kDirectionClasses; ++k) rows += classes.range[k] > 1.0;
  LegendStart s;
  if (StartLegend(p, g, rows, s) != 0) return 1;
  kelvaro::PlotText(plot, s.x0, s.y0, s.rowH, s.colW, platform::ToCp932("記号    from   ～     to"), 0, 0);
  int r = 0;
  for (int k = 0; k < kDirectionClasses; ++k) {
    if (!(classes.range[k] > 1.0)) continue;
    ++r;
    const double y = s.y0 - r * s.rowH;
    // The arrow is centred one row height right of x0 and spans one row height.
    ClassArrow(plot, k + 1, s.x0 + s.rowH, y, s.rowH / 2, 0.3 * s.rowH);
    // Bounds print as centre ± range: centre 90 and range 22.5 give "  67.5 度 ～  112.5 度".
    const double c = classes.centre[k], w = classes.range[k];
    kelvaro::PlotText(plot, s.x0 + 3 * s.rowH, y, s.rowH, s.colW,
                      platform::ToCp932(platform::Format("%6.1f 度 ～ %6.1f 度", c - w, c + w)), 0, 0);
  }
  return 0;
}

int PlotElevationClassLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g,
                             const ValueClasses& classes) {
  return PlotValueLegend(plot, p, g, classes, "記号    from   ～    to", "m");
}

int PlotGradientClassLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g,
                            const ValueClasses& classes) {
  // The unit follows GradientUnit, as in PlotFlowArrow's labels.
  return PlotValueLegend(plot, p, g, classes, "記号    from   ～     to", p.Calc.GradientUnit == 1 ? "度" : "％");
}

}  // namespace brasko
