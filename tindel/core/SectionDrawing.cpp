/*
 * Writes the plotter drawing of the working section and works out the frame geometry that the
 * section view also shows. WriteSectionDrawingRecords first refuses unusable scales or too many
 * grid lines. It then maps metres to sheet millimetres through SheetMapper and writes, in order:
 * the frame border, the grid (WriteGrid, WriteGridLines), the station name, the CS record, each
 * legend entry's line (WriteLine) and the legend box. LegendEntries decides which lines are drawn,
 * and FrameOutlineRects reuses it to project the same frame and boxes onto view pixels.
 * RunSectionDrawing writes the file under a progress scope, then hands the run to FinishPlotRun.
 */
#include "tindel/core/SectionDrawing.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/PlotRun.h"
#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/Progress.h"
#include "platform/core/Saturate.h"
#include "tindel/core/SectionView.h"

namespace tindel {

// The item index is the line type stored in DrawingSettings::LineTypes, and kStyles is indexed the
// same way; type 0 draws nothing.
const char* const kLineTypeItems[kLineTypeCount] = {"作図なし", "太い実線", "太い破線", "太い点線", "細い実線",
                                                    "細い破線", "細い点線", "１点鎖線", "２点鎖線"};
const char* const kSectionDrawingFile = "OdnZumen.PLT";
const char* const kDrawingProgressText = "図面データの作成中です";
const char* const kDrawingScaleMessage = "作図スケールには0.1以上の数値を入力してください。";
const char* const kTooManyGridLinesMessage =
    "グリッドの本数が多すぎます(10000本まで)。グリッド間隔を大きくしてください。";

namespace {

// Just under 1 so that an interval of exactly 1 mm still passes the strict "greater than" tests
// despite rounding.
constexpr double kGridIntervalMin = 0.999999;  // mm: a smaller interval draws no grid
constexpr double kEdgeTolerance = 1e-7;        // m: a grid line this close to an edge is left out
constexpr double kDrawnTextMin = 0.999999;     // mm: smaller texts are not drawn
constexpr double kOutlineTextMin = 0.5;        // the same on the view
// Points whose absolute height passes this are treated as breaks in the line, as are points with a
// negative number.
constexpr double kBrokenHeight = 9000.0;

// Entry 0 is never handed out, because LineTypeStyle refuses type 0.
constexpr LineStyle kStyles[kLineTypeCount] = {
    {0.0, 0.0, 0, 0}, {1.0, 0.0, 1, 2}, {2.0, 1.0, 2, 2}, {1.0, 1.0, 2, 2}, {1.0, 0.0, 1, 1},
    {2.0, 1.0, 2, 1}, {1.0, 1.0, 2, 1}, {2.0, 1.0, 3, 1}, {2.0, 1.0, 4, 1},
};
constexpr LineStyle kFrameStyle{1.0, 0.0, 1, 3};
constexpr LineStyle kLegendBorderStyle{1.0, 0.0, 1, 1};

// The grid lines strictly inside (lo, hi) at multiples of step: line k lies
// at k x step for k = first .. first + count - 1. False when they cannot be
// counted (a step that is not a finite number above zero, absurd indexes).
bool GridIndexes(double lo, double hi, double step, double& first, double& count) {
  // A NaN step fails the first test, so no grid is drawn for it.
  if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(lo) || !std::isfinite(hi)) return false;
  // Lines on or within 1e-7 m of an edge are left out. For example, lo = 10, step = 5 gives first
  // = 2, but 2 x 5 = 10 lies on the edge, so first becomes 3.
  first = std::ceil(lo / step);
  if (first * step < lo + kEdgeTolerance) first += 1.0;
  // Likewise for hi = 30, step = 5: last = 6 lands on the edge and drops to 5.
  double last = std::floor(hi / step);
  if (!(last * step < hi - kEdgeTolerance)) last -= 1.0;
  // Beyond about 9e15 a double no longer holds every whole number, so stepping i by 1.0 would
  // stall or skip.
  if (!std::isfinite(first) || !std::isfinite(last) || std::fabs(first) > 9.0e15 || std::fabs(last) > 9.0e15)
    return false;
  // Zero when the range is narrower than one step (last is below first).
  count = std::max(0.0, last - first + 1.0);
  return true;
}

// The grid is drawn only when its line type has a style, that is, types 1-8.
bool GridDrawn(const DrawingSettings& d) {
  LineStyle s;
  return LineTypeStyle(d.LineTypes[kGridLineTypeEntry], s) == 0;
}

// Paper millimetres times the scale denominator, in metres. For example, a 10 mm interval at 1:100
// gives 1 m.
double StepOf(double gridMm, double denominator) { return 0.001 * gridMm * denominator; }

// The isfinite tests also reject NaN, which would slip through the >= comparisons.
bool ScalesUsable(const DrawingSettings& d) {
  return std::isfinite(d.HorizontalScale) && std::isfinite(d.VerticalScale) && d.HorizontalScale >= kMinDrawingScale &&
         d.VerticalScale >= kMinDrawingScale;
}

// A whole-number label without "-0".
std::string GridLabel(double value) { return platform::Format("%1.0f", value + 0.0); }

bool Broken(const SectionPoint& p) { return p.Number < 0 || std::fabs(p.H) > kBrokenHeight; }

class SheetMapper {
 public:
  // Keeps a reference to the settings, so the mapper must not outlive them; the extents are
  // computed once.
  explicit SheetMapper(const DrawingSettings& d) : d_(d), e_(FrameExtentsOf(d)) {}
  // For example, with LMin = -10 and denominator 100, l = 0 maps to 100 mm.
  double X(double l) const { return (l - e_.LMin) * 1000.0 / d_.HorizontalScale; }
  double Y(double h) const { return (h - e_.HMin) * 1000.0 / d_.VerticalScale; }
  const FrameExtents& Extents() const { return e_; }

 private:
  const DrawingSettings& d_;
  FrameExtents e_;
};

// Reorders the style fields into PlotLine's argument order.
void Line(kelvaro::PlotWriter& plot, double x1, double y1, double x2, double y2, const LineStyle& s) {
  kelvaro::PlotLine(plot, x1, y1, x2, y2, s.Dash, s.Gap, s.Pattern, s.Weight);
}

void Text(kelvaro::PlotWriter& plot, double x, double y, double size, const std::string& cp932) {
  kelvaro::PlotText(plot, x, y, size, size, cp932, 0.0, 0);
}

// A grid line from (X1, Y1) to (X2, Y2), with labels at both ends.
struct GridLine {
  double X1, Y1, X2, Y2;
  double StartLabelX, StartLabelY, EndLabelX, EndLabelY;
};

// One direction of the grid: a line at each multiple of step strictly
// inside (lo, hi), running alternately one way (forward) and back; each is
// its start label, the line and its end label.
void WriteGridLines(kelvaro::PlotWriter& plot, const LineStyle& style, double lo, double hi, double step,
                    const std::function<GridLine(double value, double labelLength, bool forward)>& place) {
  double first = 0.0, count = 0.0;
  if (!GridIndexes(lo, hi, step, first, count)) return;
  // A double counter matches the double count from GridIndexes.
  for (double i = 0; i < count; i += 1.0) {
    const double value = (first + i) * step;
    const std::string label = GridLabel(value);
    // Even lines run forward and odd lines back, so the pen sweeps to and fro across the frame.
    const GridLine g = place(value, static_cast<double>(label.size()), std::fmod(i, 2.0) == 0.0);
    Text(plot, g.StartLabelX, g.StartLabelY, 2.0, label);
    Line(plot, g.X1, g.Y1, g.X2, g.Y2, style);
    Text(plot, g.EndLabelX, g.EndLabelY, 2.0, label);
  }
}

void WriteGrid(kelvaro::PlotWriter& plot, const DrawingSettings& d, const SheetMapper& m) {
  LineStyle style;
  if (LineTypeStyle(d.LineTypes[kGridLineTypeEntry], style) != 0) return;
  const FrameExtents& e = m.Extents();
  const double w = d.AreaWidth;
  const double hp = d.AreaHeight;
  // Across the frame at each height, labelled left and right of it.
  if (d.GridH > kGridIntervalMin)
    WriteGridLines(plot, style, e.HMin, e.HMax, StepOf(d.GridH, d.VerticalScale), [&](double h, double len, bool fwd) {
      const double y = m.Y(h);
      // The label begins len + 1 mm left of the frame, where len is its byte count; y - 1 sets its
      // baseline 1 mm under the line.
      const double left = -(len + 1.0) * 1.0;
      const double right = w + 1.0;
      return fwd ? GridLine{0.0, y, w, y, left, y - 1.0, right, y - 1.0}
                 : GridLine{w, y, 0.0, y, right, y - 1.0, left, y - 1.0};
    });
  // Up and down the frame at each offset, labelled below and above it.
  if (d.GridL > kGridIntervalMin)
    WriteGridLines(plot, style, e.LMin, e.LMax, StepOf(d.GridL, d.HorizontalScale),
                   [&](double l, double len, bool fwd) {
                     const double x = m.X(l);
                     // Centres the label by shifting it half its byte count to the left.
                     const double lx = x - len * 0.5;
                     return fwd ? GridLine{x, 0.0, x, hp, lx, -3.0, lx, hp + 1.0}
                                : GridLine{x, hp, x, 0.0, lx, hp + 1.0, lx, -3.0};
                   });
}

// One layer line: a segment from each drawn point to the next, a mark
// breaking the line. With `road`, the plan line lowered by the road
// thickness instead, stepping down where the thickness changes and drawn
// only where there is one, as the view draws it.
void WriteLine(kelvaro::PlotWriter& plot, const LayerLine& line, const LineStyle& s, const SheetMapper& m, bool road) {
  // previous is the road thickness at the preceding drawn point. It stays 0 without road, so y1
  // and y2 are then both the point's height.
  double previous = 0.0;
  bool penDown = false;
  double px = 0.0, py = 0.0;
  for (const SectionPoint& p : line.Points()) {
    // A break lifts the pen, so the next drawn point starts a new run without joining back.
    if (Broken(p)) {
      penDown = false;
      continue;
    }
    const double x = m.X(p.L);
    const double y1 = m.Y(p.H - previous);
    const double y2 = road ? m.Y(p.H - p.Road) : y1;
    if (penDown) Line(plot, px, py, x, y1, s);
    // A vertical step is drawn only where the road thickness differs from the previous point's.
    if (std::fabs(y1 - y2) > kEdgeTolerance) Line(plot, x, y1, x, y2, s);
    px = x;
    py = y2;
    penDown = true;
    if (road) {
      previous = p.Road;
      // A point with no thickness lifts the pen, so nothing is drawn from it to the next point.
      if (previous < kEdgeTolerance) penDown = false;
    }
  }
}

void WriteLegend(kelvaro::PlotWriter& plot, const DrawingSettings& d, const std::vector<LegendEntry>& entries) {
  const double s2 = d.LegendTextSize;
  const double w = d.AreaWidth;
  // The border's x leaves room for M + 10 half-size characters, with M from LegendNameWidth.
  const double xl = w - static_cast<double>(LegendNameWidth(entries) + 10) * s2 * 0.5;
  // One entry higher than the entries need: the last entry's text stands on
  // its own line, not on the frame's bottom line. Without entries the
  // border stays at height 0.
  const double yt = entries.empty() ? 0.0 : static_cast<double>(entries.size() + 1) * s2;
  Line(plot, xl, 0.0, xl, yt, kLegendBorderStyle);
  Line(plot, xl, yt, w, yt, kLegendBorderStyle);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const double kk = static_cast<double>(k);
    // Entry k's name sits on row k + 1 counted down from yt. For example, with 3 entries and size
    // 3, yt = 12 and the names stand at 9, 6 and 3.
    Text(plot, xl + 0.5 * s2, yt - (kk + 1.0) * s2, s2, entries[k].NameCp932);
    LineStyle s;
    if (LineTypeStyle(entries[k].LineType, s) == 0) {
      // The sample stroke runs through the middle of the entry's row, from 4 sizes to half a size
      // left of the frame's right edge.
      const double y = yt - (kk + 0.5) * s2;
      Line(plot, w - 4.0 * s2, y, w - 0.5 * s2, y, s);
    }
  }
}

}  // namespace

int LineTypeStyle(int type, double& dash, double& gap, int& pattern, int& weight) {
  // Type 0 ("作図なし") is refused like an out-of-range type, so callers treat it as not drawn.
  if (type < 1 || type >= kLineTypeCount) return -1;
  const LineStyle& s = kStyles[type];
  dash = s.Dash;
  gap = s.Gap;
  pattern = s.Pattern;
  weight = s.Weight;
  return 0;
}

int LineTypeStyle(int type, LineStyle& style) {
  return LineTypeStyle(type, style.Dash, style.Gap, style.Pattern, style.Weight);
}

FrameExtents FrameExtentsOf(const DrawingSettings& d) {
  // Half the area in metres: mm x denominator / 1000 / 2. For example, 400 mm at 1:100 gives 20 m
  // either side of the centre.
  const double halfW = d.AreaWidth * d.HorizontalScale * 0.0005;
  const double halfH = d.AreaHeight * d.VerticalScale * 0.0005;
  return {d.FrameCentreL - halfW, d.FrameCentreL + halfW, d.FrameCentreH - halfH, d.FrameCentreH + halfH};
}

double SnapFrameCentre(double value, double gridMm, double denominator) {
  if (!(gridMm > kGridIntervalMin)) return value;
  const double t = gridMm * denominator * 0.001;
  // Rounds to the nearest half interval. With t = 1 and value = 3.3, floor(6.6 + 0.5) = 7, which
  // gives 3.5.
  const double snapped = t * std::floor(value * 2.0 / t + 0.5) * 0.5;
  // An overflowing or NaN result keeps the clicked value.
  return std::isfinite(snapped) ? snapped : value;
}

double DrawingGridLineCount(const DrawingSettings& d) {
  if (!GridDrawn(d)) return 0.0;
  // Any value above the limit tells callers to refuse the settings.
  constexpr double kUncountable = kMaxDrawingGridLines + 1.0;
  if (!ScalesUsable(d)) return kUncountable;
  const FrameExtents e = FrameExtentsOf(d);
  double total = 0.0, first = 0.0, count = 0.0;
  if (d.GridH > kGridIntervalMin) {
    // Cheap bound first: the exact count below walks no lines, but a step
    // far below the frame's resolution would make its indexes meaningless.
    if (!(d.AreaHeight / d.GridH < kUncountable)) return kUncountable;
    if (!GridIndexes(e.HMin, e.HMax, StepOf(d.GridH, d.VerticalScale), first, count)) return kUncountable;
    total += count;
  }
  if (d.GridL > kGridIntervalMin) {
    if (!(d.AreaWidth / d.GridL < kUncountable)) return kUncountable;
    if (!GridIndexes(e.LMin, e.LMax, StepOf(d.GridL, d.HorizontalScale), first, count)) return kUncountable;
    total += count;
  }
  return total;
}

std::vector<LegendEntry> LegendEntries(const SectionDocument& doc) {
  // Converted to CP932 once and kept for the life of the program.
  static const std::string kPlanName = platform::ToCp932("計 画 高");
  static const std::string kGroundName = platform::ToCp932("地 盤 高");
  static const std::string kRoadName = platform::ToCp932("路面控除");
  std::vector<LegendEntry> entries;
  const DrawingSettings& d = doc.Drawing;
  for (int i = 0; i < kExtentLineCount; ++i) {
    const int type = d.LineTypes[static_cast<std::size_t>(i)];
    if (!doc.Conversion.LayerInUse(i) || doc.WorkingSection.Lines[static_cast<std::size_t>(i)].Empty() || type == 0)
      continue;
    // Lines other than the plan and ground lines take the soil layer name at index i - 1.
    const std::string& name = i == kPlanLine     ? kPlanName
                              : i == kGroundLine ? kGroundName
                                                 : doc.SoilLayers.LayerName[static_cast<std::size_t>(i - 1)];
    entries.push_back({i, name, type});
  }
  // Appended last, so the road deduction is drawn after every layer line and listed at the bottom
  // of the legend.
  const int road = d.LineTypes[kRoadLineTypeEntry];
  if (road != 0 && doc.Conversion.LayerInUse(kPlanLine) && !doc.WorkingSection.Lines[kPlanLine].Empty())
    entries.push_back({kRoadLineTypeEntry, kRoadName, road});
  return entries;
}

int LegendNameWidth(const std::vector<LegendEntry>& entries) {
  std::size_t m = 8;
  for (const LegendEntry& e : entries)
    if (e.Line >= 2 && e.Line < kExtentLineCount) m = std::max(m, e.NameCp932.size());
  return static_cast<int>(m);
}

std::vector<PixelRect> FrameOutlineRects(const SectionDocument& doc) {
  std::vector<PixelRect> rects;
  const SectionViewSettings& v = doc.View;
  const DrawingSettings& d = doc.Drawing;
  if (!ViewTransformUsable(v)) return rects;
  const FrameExtents e = FrameExtentsOf(d);
  const int32_t xLeft = PixelX(v, e.LMin);
  const int32_t xRight = PixelX(v, e.LMax);
  const int32_t yTop = PixelY(v, e.HMax);
  const int32_t yBottom = PixelY(v, e.HMin);
  // Clamps fractional pixel values to kViewPixelLimit before narrowing them to int32_t.
  auto sat = [](double value) { return platform::SaturatingTrunc(value, kViewPixelLimit); };
  rects.push_back({xLeft, yBottom, xRight, yTop});
  // Pixel y grows downward here, so yBottom + 2 and yTop - 2 lie outside the frame.
  rects.push_back({xLeft - 2, yBottom + 2, xRight + 2, yTop - 2});

  const double s1 = d.NameTextSize;
  if (s1 > kOutlineTextMin) {
    const double n = static_cast<double>(doc.WorkingSection.Name.size());
    const int32_t xc = PixelX(v, d.FrameCentreL);
    // Half the name's width: n bytes x s1 / 2 mm each, halved again, converted to metres by the
    // denominator / 1000, then to pixels by v.Scale.
    const double half = n * s1 * d.HorizontalScale * 0.00025 * v.Scale;
    const double height = s1 * d.VerticalScale * 0.001 * v.Scale * v.VerticalRatio;
    // One to two text heights below the frame's top edge, matching the plot, which sets the name's
    // baseline 2 sizes below the top.
    rects.push_back({sat(xc - half), sat(yTop + height), sat(xc + half), sat(yTop + 2.0 * height)});
  }

  const double s2 = d.LegendTextSize;
  if (s2 > kOutlineTextMin) {
    std::vector<LegendEntry> entries = LegendEntries(doc);
    // The road-deduction entry of the plotted legend is not counted here.
    std::erase_if(entries, [](const LegendEntry& entry) { return entry.Line == kRoadLineTypeEntry; });
    if (!entries.empty()) {
      const double width = (LegendNameWidth(entries) + 10) * s2 * 0.5 * d.HorizontalScale * 0.001 * v.Scale;
      const double height =
          static_cast<double>(entries.size()) * s2 * d.VerticalScale * 0.001 * v.Scale * v.VerticalRatio;
      // Anchored at the frame's lower right corner and extending upward, as WriteLegend draws it.
      rects.push_back({sat(xRight - width), yBottom, xRight, sat(yBottom - height)});
    }
  }
  return rects;
}

std::string SectionDrawingTitle(const SectionDocument& doc) {
  return platform::ToCp932("横断図(") + doc.WorkingSection.Name + ")";
}

int WriteSectionDrawingRecords(kelvaro::PlotWriter& plot, const SectionDocument& doc) {
  const DrawingSettings& d = doc.Drawing;
  if (!ScalesUsable(d)) {
    plot.Fail(kDrawingScaleMessage);
    return -1;
  }
  if (DrawingGridLineCount(d) > kMaxDrawingGridLines) {
    plot.Fail(kTooManyGridLinesMessage);
    return -1;
  }
  const SheetMapper m(d);
  const FrameExtents& e = m.Extents();
  const double w = d.AreaWidth;
  const double hp = d.AreaHeight;

  // The page record sized to the drawing area comes first; the PL0,0,999 record at the end closes
  // it.
  kelvaro::PlotPL(plot, w, hp, 3);
  Line(plot, 0.0, 0.0, w, 0.0, kFrameStyle);
  Line(plot, w, 0.0, w, hp, kFrameStyle);
  Line(plot, w, hp, 0.0, hp, kFrameStyle);
  Line(plot, 0.0, hp, 0.0, 0.0, kFrameStyle);
  WriteGrid(plot, d, m);

  const double s1 = d.NameTextSize;
  if (s1 > kDrawnTextMin) {
    const std::string& name = doc.WorkingSection.Name;
    // Half the frame width in millimetres (it equals w / 2) less half the name's width, so the
    // name is centred.
    const double x = (e.LMax - e.LMin) * 500.0 / d.HorizontalScale - static_cast<double>(name.size()) * s1 * 0.25;
    const double y = (e.HMax - e.HMin) * 1000.0 / d.VerticalScale - 2.0 * s1;
    Text(plot, x, y, s1, name);
  }
  kelvaro::PlotCsRecord(plot, 0.0, 0.0, w, hp);

  const std::vector<LegendEntry> entries = LegendEntries(doc);
  for (const LegendEntry& entry : entries) {
    LineStyle s;
    // Defensive: entries already have a type other than 0, but a type outside the table is also
    // skipped here.
    if (LineTypeStyle(entry.LineType, s) != 0) continue;
    const bool road = entry.Line == kRoadLineTypeEntry;
    // The road entry draws the plan line, lowered by its road thickness.
    const int line = road ? static_cast<int>(kPlanLine) : entry.Line;
    WriteLine(plot, doc.WorkingSection.Lines[static_cast<std::size_t>(line)], s, m, road);
  }
  if (d.LegendTextSize > kDrawnTextMin) WriteLegend(plot, d, entries);
  // Reports -1 if the closing record failed or if any earlier write left the writer failed.
  return kelvaro::PlotPL(plot, 0.0, 0.0, 999) == 0 && !plot.Failed() ? 0 : -1;
}

int WriteSectionDrawing(const SectionDocument& doc, kelvaro::PlotRunFiles& files, kelvaro::PlotWriter& plot) {
  if (files.OpenNamed(plot, kSectionDrawingFile, SectionDrawingTitle(doc)) != 0) return -1;
  const int result = WriteSectionDrawingRecords(plot, doc);
  // Called even after a failed write, so the run always learns the writer's state.
  files.NoteWriter(plot);
  return result;
}

bool RunSectionDrawing(const SectionDocument& doc, kelvaro::PlotRunFiles& files) {
  files.BeginRun();
  kelvaro::PlotWriter plot;
  {
    // The scope closes the progress display before FinishPlotRun hands the file to the plotter.
    platform::ProgressScope progress(kDrawingProgressText);
    WriteSectionDrawing(doc, files, plot);
  }
  return kelvaro::FinishPlotRun(files, plot) == kelvaro::PlotRunResult::kPlotted;
}

}  // namespace tindel
