/*
 * Draws the inter-block haul drawing, manual or automatic: the cut and fill centroids of the
 * blocks, the detour points, section boundaries and obstacle lines, the carried blocks, each
 * haul's route through its detour points, and a legend. InterBlockHaulRunPlan splits one frame's
 * layer into block parts followed by route parts. The first block part adds the detour points,
 * boundaries and obstacles. The first route part adds the carried blocks, and the last route part
 * adds the legend. Slots 0..4 of the layout turn the labels, boundaries and obstacles on. Their
 * headings and samples come from SetInterBlockSlotTexts.
 */
#include "brasko/output/InterBlockHaulDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "brasko/model/Coordinates.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/output/DrawingLayers.h"
#include "brasko/output/PlotGeometry.h"
#include "brasko/output/VolumeDrawing.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

constexpr double kPresent = 0.0001;  // a total above this has a centre to mark
// The cut mark is used for cut centroids, carried-in blocks and accumulation blocks. The fill mark
// is used for fill centroids, carried-out blocks and detour points.
constexpr int kCutMark = 22, kFillMark = 12;
// Routes a part of the layer is given at least.
constexpr int32_t kRoutesPerPart = 24;

// A slot counts as on only when it exists and its flag is exactly 1; a slot that Slot does not
// return reads as off.
bool SlotOn(const LayoutModel& m, int i) {
  const LayoutSlot* s = m.Slot(i);
  return s && s->on == 1;
}

// h and w: the mark and character height and the character width, counted
// in per cent of a block.
struct BlockSizes {
  double h = 0, w = 0;
};
// charSize is counted in per cent of a block, and BlockPercentToPlot gives the paper length of one
// per cent in x and y. For example, cs = 5 and uy = 0.2 give h = 1.0.
BlockSizes SizesOf(const Project& p, const LayoutModel& m, double factor) {
  double ux = 0, uy = 0;
  BlockPercentToPlot(p, factor, ux, uy);
  const double cs = m.params.charSize;
  return {cs * uy, cs * ux};
}

// The paper point of a stored point, its coordinates rounded as coordinates.
void RoundedToPlot(const Project& p, double x, double y, double originX, double originY, double factor, double& px,
                   double& py) {
  // Only detour points, carried blocks and obstacle points go through this rounding. Haul sources
  // and sinks and block centroids are mapped unrounded.
  ModelToPlot(p, RoundValue(p, x, kCoordinate), RoundValue(p, y, kCoordinate), originX, originY, factor, px, py);
}

// A label centred over its point, `lift` above it.
void LabelAbove(kelvaro::PlotWriter& plot, const BlockSizes& s, double x, double y, double lift,
                const std::string& text) {
  // The text is shifted left by a quarter of its byte count times w. For example, "C12" with w = 2
  // starts 1.5 left of x.
  const double n = static_cast<double>(text.size());
  kelvaro::PlotText(plot, x - n * s.w * 0.25, y + lift, s.h, s.w, text, 0, 0);
}

// Centroid marks use the inclusive test, so a centroid exactly on the frame edge is drawn. Carried
// blocks and detour points use the strict test, which drops such a point.
bool Inside(const PaperRect& r, double x, double y) { return r.left <= x && x <= r.right && r.bottom <= y && y <= r.top; }
bool StrictlyInside(const PaperRect& r, double x, double y) {
  return r.left < x && x < r.right && r.bottom < y && y < r.top;
}

// Draws a polyline from the source through the used detour slots, in order, to the sink, with each
// segment clipped to the frame rectangle. DetourCount is clamped to 0..kHaulRouteSlots. A detour
// slot not in use is skipped, so the route joins its neighbours directly. With no usable detour, a
// single segment joins source and sink.
template <class Haul>
int PlotHaulRoute(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX, double originY,
                  double factor, const Haul& haul, double Imin, double Imax, double Jmin, double Jmax) {
  const PaperRect r = FramePaperRect(p, originX, originY, factor, Imin, Imax, Jmin, Jmax);
  const BlockSizes s = SizesOf(p, m, factor);
  double gap = s.h;
  double px = 0, py = 0;
  ModelToPlot(p, haul.SourceX, haul.SourceY, originX, originY, factor, px, py);
  const int32_t count = std::clamp<int32_t>(haul.DetourCount, 0, kHaulRouteSlots);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t slot = haul.Detour[k];
    if (!p.DetourPoints.InUse(slot)) continue;
    double qx = 0, qy = 0;
    RoundedToPlot(p, p.DetourPoints.X[slot], p.DetourPoints.Y[slot], originX, originY, factor, qx, qy);
    // Only the first drawn segment gets the gap s.h at its start; gap is zeroed after it, so inner
    // joints meet without a gap.
    PlotClippedLine(plot, px, py, qx, qy, r.right, r.left, r.top, r.bottom, kClipThin, gap, 0);
    px = qx;
    py = qy;
    gap = 0;
  }
  double sx = 0, sy = 0;
  ModelToPlot(p, haul.SinkX, haul.SinkY, originX, originY, factor, sx, sy);
  // The last segment uses the route-end clip kind with an end size of s.h. With no detours this
  // segment also carries the start gap.
  PlotClippedLine(plot, px, py, sx, sy, r.right, r.left, r.top, r.bottom, kClipRouteEnd, gap, s.h);
  return 0;
}

// Lists the first count records, with count clamped to the table size. A record is skipped when
// its BlockNumber lies outside 1..count, when a section is given and differs, or when its rounded
// point is not strictly inside the frame. The label is the record's Name text, or "H<number>" when
// the name is empty.
template <class Rec>
void PlotCarryTable(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, const PlotFrameGeometry& g,
                    const PaperRect& r, const BlockSizes& s, const TableArray<Rec>& table, int32_t count,
                    int32_t section, int mark, int labelSlot) {
  const int32_t n = std::clamp<int32_t>(count, 0, static_cast<int32_t>(table.size()));
  for (int32_t k = 0; k < n; ++k) {
    const Rec& b = table[static_cast<std::size_t>(k)];
    if (b.BlockNumber < 1 || b.BlockNumber > count) continue;
    if (section >= 0 && b.Section != section) continue;
    double x = 0, y = 0;
    RoundedToPlot(p, b.X, b.Y, g.originX, g.originY, g.factor, x, y);
    if (!StrictlyInside(r, x, y)) continue;
    kelvaro::PlotMark(plot, x, y, s.h, mark);
    if (!SlotOn(m, labelSlot)) continue;
    std::string label = platform::FieldText(b.Name, sizeof b.Name);
    if (label.empty()) label = platform::Format("H%d", b.BlockNumber);
    LabelAbove(plot, s, x, y, s.h * 0.5, label);
  }
}

}  // namespace

// Each of the five slots gets its CP932 heading and sample and is placed at x = y = 5 with width
// 0. The boundary and obstacle slots have empty samples.
void SetInterBlockSlotTexts(LayoutModel& m) {
  static const char* const kHeadings[kInterBlockSlots] = {"切土点", "盛土点", "迂回点", "境界線", "障害線"};
  static const char* const kSamples[kInterBlockSlots] = {"C999", "B999", "U999", "", ""};
  for (int i = 0; i < kInterBlockSlots; ++i) {
    LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
    s.heading = platform::ToCp932(kHeadings[i]);
    s.sample = kSamples[i];
    s.x = 5;
    s.y = 5;
    s.width = 0;
  }
}

// Maps the grid corners (Imin, Jmin) and (Imax, Jmax) and orders them so that left <= right and
// bottom <= top whichever way the axes run.
PaperRect FramePaperRect(const Project& p, double originX, double originY, double factor, double Imin, double Imax,
                         double Jmin, double Jmax) {
  PlotFrameGeometry g;
  g.originX = originX;
  g.originY = originY;
  g.factor = factor;
  double ax = 0, ay = 0, bx = 0, by = 0;
  FrameGridToPlot(p, g, Imin, Jmin, ax, ay);
  FrameGridToPlot(p, g, Imax, Jmax, bx, by);
  return {std::min(ax, bx), std::max(ax, bx), std::min(ay, by), std::max(ay, by)};
}

namespace {

// What the blocks of one frame share: its paper rectangle, the sizes, the
// rings of a cut's filled disc (0.1, 0.3, 0.5, ... mm while within h; each
// radius counted, not summed, so no ring is lost to rounding) and the fill's
// mark.
struct HaulBlockMarks {
  HaulBlockMarks(const Project& p, const LayoutModel& m, double originX, double originY, double factor,
                 double Imin, double Imax, double Jmin, double Jmax)
      : r(FramePaperRect(p, originX, originY, factor, Imin, Imax, Jmin, Jmax)),
        s(SizesOf(p, m, factor)),
        fill(s.h, kFillMark) {
    // For example, h = 1.0 gives radii 0.1, 0.3, 0.5, 0.7 and 0.9. The 1e-9 keeps a radius equal
    // to h, so h = 0.5 still gets 0.5.
    for (int k = 0;; ++k) {
      const double radius = 0.1 + 0.2 * k;
      if (radius > s.h + 1e-9) break;
      rings.emplace_back(radius, kFillMark);
    }
  }
  // The declaration order matters: s must stay declared before fill, because fill's initialiser
  // reads s.h.
  PaperRect r;
  BlockSizes s;
  std::vector<kelvaro::PlotMarkStyle> rings;
  kelvaro::PlotMarkStyle fill;
};

// "<letter><number>", as "%c%d" gives it.
std::string BlockLabel(char letter, int32_t number) {
  // PaddedIntTo writes the number after the letter at width 0 and returns the end, so 'C' and 12
  // give "C12".
  char text[40];
  text[0] = letter;
  return std::string(text, platform::PaddedIntTo(text + 1, number, 0));
}

// The cut centroid is drawn only when CutTotal > kPresent: the rings as a filled disc, plus "C<n>"
// if slot 0 is on. The fill centroid is drawn only when FillTotal > kPresent: the fill mark, plus
// "B<n>" if slot 1 is on. Both are mapped unrounded and kept only if inside the frame, edges
// included.
void PlotHaulBlock(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX, double originY,
                   double factor, const BlockRecord& block, const HaulBlockMarks& marks) {
  const PaperRect& r = marks.r;
  const BlockSizes& s = marks.s;
  double x = 0, y = 0;
  if (block.CutTotal > kPresent) {
    ModelToPlot(p, block.Xc, block.Yc, originX, originY, factor, x, y);
    if (Inside(r, x, y)) {
      for (const kelvaro::PlotMarkStyle& ring : marks.rings) kelvaro::PlotMark(plot, x, y, ring);
      if (SlotOn(m, 0)) LabelAbove(plot, s, x, y, s.h * 0.5, BlockLabel('C', block.BlockNumber));
    }
  }
  if (block.FillTotal > kPresent) {
    ModelToPlot(p, block.Xb, block.Yb, originX, originY, factor, x, y);
    if (Inside(r, x, y)) {
      kelvaro::PlotMark(plot, x, y, marks.fill);
      if (SlotOn(m, 1)) LabelAbove(plot, s, x, y, s.h * 0.5, BlockLabel('B', block.BlockNumber));
    }
  }
}

}  // namespace

// The rings and rectangle are built again for each call. The run plan instead builds them once per
// layer call and shares them across blocks.
int PlotHaulBlocks(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX, double originY,
                   double factor, const BlockRecord& block, double Imin, double Imax, double Jmin, double Jmax) {
  PlotHaulBlock(plot, p, m, originX, originY, factor, block,
                HaulBlockMarks(p, m, originX, originY, factor, Imin, Imax, Jmin, Jmax));
  return 0;
}

// Both route kinds share PlotHaulRoute and always return 0.
int PlotAutoHaulRoutes(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                       double originY, double factor, const AutoHaulRecord& haul, double Imin, double Imax,
                       double Jmin, double Jmax) {
  return PlotHaulRoute(plot, p, m, originX, originY, factor, haul, Imin, Imax, Jmin, Jmax);
}

int PlotManualHaulRoutes(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                         double originY, double factor, const ManualHaulRecord& haul, double Imin, double Imax,
                         double Jmin, double Jmax) {
  return PlotHaulRoute(plot, p, m, originX, originY, factor, haul, Imin, Imax, Jmin, Jmax);
}

// Every detour slot in use whose rounded point is strictly inside the frame gets a half-size fill
// mark. Its label "U<n>" takes n from Status[k], not from the slot index.
int PlotDetourPoints(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, const PlotFrameGeometry& g) {
  const PaperRect r = FramePaperRect(p, g.originX, g.originY, g.factor, g.Imin, g.Imax, g.Jmin, g.Jmax);
  const BlockSizes s = SizesOf(p, m, g.factor);
  const DetourPointList& d = p.DetourPoints;
  for (int32_t k = 0; k < DetourPointList::kSlots; ++k) {
    if (!d.InUse(k)) continue;
    double x = 0, y = 0;
    RoundedToPlot(p, d.X[k], d.Y[k], g.originX, g.originY, g.factor, x, y);
    if (!StrictlyInside(r, x, y)) continue;
    kelvaro::PlotMark(plot, x, y, s.h * 0.5, kFillMark);
    if (SlotOn(m, 2)) LabelAbove(plot, s, x, y, s.h * 0.25, platform::Format("U%d", d.Status[k]));
  }
  return 0;
}

// Each line in use joins its Start and End points of ObstaclePoints. A line whose index falls
// outside 0..kSlots-1 is skipped.
int PlotObstacleLines(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g) {
  const PaperRect r = FramePaperRect(p, g.originX, g.originY, g.factor, g.Imin, g.Imax, g.Jmin, g.Jmax);
  const BoundaryPointList& pts = p.ObstaclePoints;
  const LineList& lines = p.ObstacleLines;
  for (int32_t k = 0; k < LineList::kSlots; ++k) {
    if (!lines.InUse(k)) continue;
    const int32_t a = lines.Start[k], b = lines.End[k];
    if (a < 0 || a >= BoundaryPointList::kSlots || b < 0 || b >= BoundaryPointList::kSlots) continue;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    RoundedToPlot(p, pts.X[a], pts.Y[a], g.originX, g.originY, g.factor, x1, y1);
    RoundedToPlot(p, pts.X[b], pts.Y[b], g.originX, g.originY, g.factor, x2, y2);
    PlotClippedLine(plot, x1, y1, x2, y2, r.right, r.left, r.top, r.bottom, kClipObstacle, 0, 0);
  }
  return 0;
}

// Carried-in and accumulation blocks use the cut mark and slot 0; carried-out blocks use the fill
// mark and slot 1.
int PlotCarryBlocks(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, const PlotFrameGeometry& g,
                    int32_t section) {
  const PaperRect r = FramePaperRect(p, g.originX, g.originY, g.factor, g.Imin, g.Imax, g.Jmin, g.Jmax);
  const BlockSizes s = SizesOf(p, m, g.factor);
  PlotCarryTable(plot, p, m, g, r, s, p.CarryInTable, p.CarryInCount, section, kCutMark, 0);
  PlotCarryTable(plot, p, m, g, r, s, p.CarryOutTable, p.CarryOutCount, section, kFillMark, 1);
  PlotCarryTable(plot, p, m, g, r, s, p.AccumulationTable, p.AccumulationCount, section, kCutMark, 0);
  return 0;
}

// Sizes here are in per cent of a mesh, not a block. Returns 1 without drawing when LegendAnchor
// fails. A 100 x 100 box is drawn unless GridSquareMode is 3. The sample row lies 30 units down:
// cut mark at 15, arrow, fill mark at 85, and a half-size detour mark at 50. Headings are 5 units
// high whatever charSize is.
int PlotInterBlockLegend(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m,
                         const PlotFrameGeometry& g) {
  double ux = 0, uy = 0, lx = 0, ly = 0;
  MeshPercentToPlot(p, g.factor, ux, uy);
  if (LegendAnchor(p, g.Imin, g.Imax, g.Jmin, g.Jmax, g.originX, g.originY, g.factor, ux, uy, lx, ly) != 0) return 1;
  if (p.Drawing.GridSquareMode != 3) {
    const double r = lx + 100 * ux, bottom = ly - 100 * uy;
    kelvaro::PlotLine(plot, lx, ly, r, ly, 1.0, 0, 1, 1);
    kelvaro::PlotLine(plot, r, ly, r, bottom, 1.0, 0, 1, 1);
    kelvaro::PlotLine(plot, r, bottom, lx, bottom, 1.0, 0, 1, 1);
    kelvaro::PlotLine(plot, lx, bottom, lx, ly, 1.0, 0, 1, 1);
  }
  const double cs = m.params.charSize;
  const double y1 = ly - 30 * uy;
  auto heading = [&](double x, const char* utf8) {
    kelvaro::PlotText(plot, x, y1 + cs * uy * 0.5, 5 * uy, 5 * uy, platform::ToCp932(utf8), 0, 0);
  };
  kelvaro::PlotMark(plot, lx + 15 * ux, y1, cs * uy, kCutMark);
  if (SlotOn(m, 0)) heading(lx + 10 * ux, "切土");
  kelvaro::PlotArrow(plot, lx + 15 * ux + cs * ux * 0.5, y1, lx + 85 * ux - cs * ux * 0.5, y1, cs * uy, cs * uy * 0.5,
                     10);
  kelvaro::PlotMark(plot, lx + 85 * ux, y1, cs * uy, kFillMark);
  if (SlotOn(m, 1)) heading(lx + 80 * ux, "盛土");
  kelvaro::PlotMark(plot, lx + 50 * ux, y1, cs * uy * 0.5, kFillMark);
  if (SlotOn(m, 2)) heading(lx + 42.5 * ux, "迂回点");
  // The boundary and obstacle samples: a line ending before its name.
  auto sampleLine = [&](int slot, double y, double dash, int pattern) {
    const std::string& text = m.slotTable[static_cast<std::size_t>(slot)].heading;
    const int n = static_cast<int>(text.size());
    const double x1 = lx + 15 * ux, x2 = lx + 85 * ux;
    double x = 0, yy = 0, angle = 0;
    PlaceTextOnSegment(x2 - 10, y, x2 + 10, y, 0, 2, n, cs * ux * 0.5, cs * uy * 0.2, x, yy, angle);
    kelvaro::PlotText(plot, x, yy, cs * uy, cs * ux, text, angle, 0);
    // The sample line ends (n + 1) half characters before x2. For example, a 6-byte heading with
    // cs·ux = 2 stops 7 units short.
    kelvaro::PlotLine(plot, x1, y, x2 - (n + 1) * cs * ux * 0.5, y, dash, 1.0, pattern, 1);
  };
  // The boundary sample moves up to 60 units only when the obstacle sample also takes the 80 row.
  if (SlotOn(m, 3)) sampleLine(3, SlotOn(m, 4) ? ly - 60 * uy : ly - 80 * uy, 2.0, 3);
  if (SlotOn(m, 4)) sampleLine(4, ly - 80 * uy, 1.0, 2);
  return 0;
}

// Returns an empty list when there are no manual hauls. Otherwise it starts with "0", adds each
// distinct positive group as text, and sorts as strings. For example, groups 2, 10 and 2 give "0",
// "10", "2".
std::vector<std::string> ManualHaulGroupItems(const Project& p) {
  std::vector<std::string> items;
  const int32_t n = std::clamp<int32_t>(p.ManualHaulCount, 0, static_cast<int32_t>(p.ManualHaulTable.size()));
  if (n == 0) return items;
  items.push_back("0");
  for (int32_t k = 0; k < n; ++k) {
    const int32_t g = p.ManualHaulTable[static_cast<std::size_t>(k)].Group;
    if (g <= 0) continue;
    const std::string text = platform::Format("%d", g);
    if (std::find(items.begin(), items.end(), text) == items.end()) items.push_back(text);
  }
  std::sort(items.begin(), items.end());
  return items;
}

DrawingRunPlan InterBlockHaulRunPlan(const Project& p, const LayoutModel& m, const InterBlockDrawChoice& c) {
  DrawingRunPlan runPlan;
  const bool manual = c.haulKind == kManualHaulKind;
  runPlan.frameTitle = manual ? "Ｂ間手動運土 [%3d枠]" : "Ｂ間自動運土 [%3d枠]";
  runPlan.sectionTitle = manual ? "Ｂ間手動運土-%3d工区 [%3d枠]" : "Ｂ間自動運土-%3d工区 [%3d枠]";
  runPlan.gridLines = c.gridLines;
  runPlan.meshLines = c.meshLines;
  runPlan.blockLines = c.blockLines;
  runPlan.sectionBoundaries = false;  // written below, after the detour points
  // The blocks in parts of the table (the detour points, boundaries and
  // obstacles before the first), then the routes in parts of theirs (the
  // carried blocks before the first, the legend after the last).
  const int32_t routes = manual ? std::clamp<int32_t>(p.ManualHaulCount, 0, static_cast<int32_t>(p.ManualHaulTable.size()))
                                : std::clamp<int32_t>(p.AutoHaulCount, 0, static_cast<int32_t>(p.AutoHaulTable.size()));
  const int blockParts = BlockLayerParts(p);
  // For example, 100 routes give 4 parts, 10 routes give 1, and 500 routes give 16 (20 clamped).
  const int routeParts = std::clamp(routes / kRoutesPerPart, 1, 16);
  runPlan.layerParts = blockParts + routeParts;
  runPlan.layerPart = [&p, &m, c, manual, blockParts, routeParts](kelvaro::PlotWriter& plot, const DrawingPass& pass,
                                                                  int part, int parts) {
    const TwoRunPart run = SplitTwoRuns(part, parts, blockParts, routeParts);
    const PlotFrameGeometry& g = pass.geometry;
    const int32_t s = pass.section;
    if (run.first) {
      // These are written in the first block part only, so each appears once per frame across all
      // parts.
      if (run.firstPart == 0) {
        PlotDetourPoints(plot, p, m, g);
        if (SlotOn(m, 3)) PlotSectionBoundaries(plot, p, g);
        if (SlotOn(m, 4)) PlotObstacleLines(plot, p, g);
      }
      // Manual runs draw the blocks after the haul; automatic runs draw the remaining blocks. The
      // block count is limited by both tables.
      const TableArray<BlockRecord>& blocks = manual ? p.BlockAfterHaulTable : p.BlockRemainingTable;
      const int32_t nb = std::clamp<int32_t>(
          p.BlockCount, 0, static_cast<int32_t>(std::min(blocks.size(), p.BlockGroundTable.size())));
      const HaulBlockMarks marks(p, m, g.originX, g.originY, g.factor, g.Imin, g.Imax, g.Jmin, g.Jmax);
      const PartShare share = ShareOfPart(nb, run.firstPart, run.firstOf);
      for (int32_t b = static_cast<int32_t>(share.from); b < share.to; ++b) {
        const BlockRecord& ground = p.BlockGroundTable[static_cast<std::size_t>(b)];
        // Section membership is read from the ground table, and a negative section there hides the
        // block.
        if (ground.Section < 0 || (s >= 0 && ground.Section != s)) continue;
        PlotHaulBlock(plot, p, m, g.originX, g.originY, g.factor, blocks[static_cast<std::size_t>(b)], marks);
      }
    }
    if (!run.second) return;
    // The carried blocks are written once, in the first route part.
    if (run.secondPart == 0) PlotCarryBlocks(plot, p, m, g, s);
    if (manual) {
      const int32_t n = std::clamp<int32_t>(p.ManualHaulCount, 0, static_cast<int32_t>(p.ManualHaulTable.size()));
      const PartShare share = ShareOfPart(n, run.secondPart, run.secondOf);
      for (int32_t k = static_cast<int32_t>(share.from); k < share.to; ++k) {
        const ManualHaulRecord& h = p.ManualHaulTable[static_cast<std::size_t>(k)];
        // Only positive groups are drawn; c.group 0 selects every one of them.
        if ((s >= 0 && h.Section != s) || h.Group <= 0 || (c.group != 0 && h.Group != c.group)) continue;
        PlotManualHaulRoutes(plot, p, m, g.originX, g.originY, g.factor, h, g.Imin, g.Imax, g.Jmin, g.Jmax);
      }
    } else {
      const int32_t n = std::clamp<int32_t>(p.AutoHaulCount, 0, static_cast<int32_t>(p.AutoHaulTable.size()));
      const PartShare share = ShareOfPart(n, run.secondPart, run.secondOf);
      for (int32_t k = static_cast<int32_t>(share.from); k < share.to; ++k) {
        const AutoHaulRecord& h = p.AutoHaulTable[static_cast<std::size_t>(k)];
        // A haul with a negative source or sink kind is not drawn.
        if ((s >= 0 && h.Section != s) || h.SourceKind < 0 || h.SinkKind < 0) continue;
        PlotAutoHaulRoutes(plot, p, m, g.originX, g.originY, g.factor, h, g.Imin, g.Imax, g.Jmin, g.Jmax);
      }
    }
    if (run.secondPart == run.secondOf - 1) PlotInterBlockLegend(plot, p, m, g);
  };
  // Runs the whole layer as part 0 of 1.
  runPlan.layers = [layer = runPlan.layerPart](kelvaro::PlotWriter& plot, const DrawingPass& pass) {
    layer(plot, pass, 0, 1);
  };
  return runPlan;
}

}  // namespace brasko
