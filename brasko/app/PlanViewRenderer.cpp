/*
 * Paints the plan view onto a canvas and its two rulers. Each redraw clears to black, draws grid
 * lines and ruler labels, then the result layers chosen by ViewState.LayerFlags, an optional
 * contour or cut/fill map through callbacks, the point overlays and frames, and finally a white
 * border. PlanViewRenderer keeps references to the project, the PlanView and the image, and every
 * coordinate goes through ModelToPixel with the current PlanView. The entry points therefore set
 * the canvas size and update the geometry before drawing. Result layers are drawn once per section
 * pass from LayerSectionPasses, filtered by DisplaySection, and every count from the project is
 * clamped to its table before indexing.
 */
#include "brasko/app/PlanViewRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "brasko/app/EditorState.h"
#include "brasko/model/BoundaryTrace.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "platform/core/Format.h"
#include "platform/core/Screen.h"

namespace brasko {

using platform::BrushStyle;
using platform::PenMode;
using platform::PenStyle;
using platform::TColor;

namespace {

using platform::clAqua;
using platform::clBlack;
using platform::clBlue;
using platform::clFuchsia;
using platform::clGray;
using platform::clLime;
using platform::clPurple;
using platform::clRed;
using platform::clSilver;
using platform::clWhite;
using platform::clYellow;

// A grid whose lines in one direction would be more than this many (a mesh
// width far below a pixel) is a solid grey area; such a set is left out.
constexpr long long kMaxLineIndices = 4'000'000;

// A count read from the project, cut to the table that holds the records.
template <typename Vector>
int32_t UsableCount(int32_t count, const Vector& table) {
  // A negative count becomes 0 and a count beyond the table becomes its size, so loops never index
  // past the table.
  return std::clamp<int32_t>(count, 0, static_cast<int32_t>(table.size()));
}

struct IndexRange {
  // The defaults lo 0 and hi -1 make an empty range; usable false tells callers to skip the
  // direction entirely.
  long long lo = 0, hi = -1;
  bool usable = false;
};

// trunc(lesser) - 1 .. trunc(greater) + 1 of two fractional grid numbers.
IndexRange ViewIndexRange(double a, double b) {
  IndexRange r;
  if (!std::isfinite(a) || !std::isfinite(b)) return r;
  // The extra index on each side keeps lines at the edges drawn. For example, 3.4 and 7.8 give 2
  // .. 8; non-finite numbers, or more than kMaxLineIndices indices, give an unusable range.
  const double lo = std::trunc(std::min(a, b)) - 1;
  const double hi = std::trunc(std::max(a, b)) + 1;
  if (hi - lo + 1 > static_cast<double>(kMaxLineIndices)) return r;
  r.lo = static_cast<long long>(lo);
  r.hi = static_cast<long long>(hi);
  r.usable = true;
  return r;
}

// Only mode 14 selects Xor, which a second identical drawing undoes; every other value draws with
// Copy.
platform::PenMode ModeOf(int32_t penMode) { return penMode == 14 ? PenMode::Xor : PenMode::Copy; }

// A missing editor counts as kNoPickMode.
int32_t PickModeOf(const EditorState* e) { return e ? e->PickMode : kNoPickMode; }

// The cut a block of BlockRemainingTable still offers the manual haul: its
// cut total, or with HaulLayerSelect 1 the sum of the items switched on.
double RemainingCut(const Project& p, const BlockRecord& b) {
  if (p.HaulLayerSelect != 1) return b.CutTotal;
  double cut = 0;
  // Switch 0 governs the sand volume. Each item 2 through 13 counts only when its switch (item -
  // 1) is on and SoilLayers marks the item as used.
  if (p.HaulLayerSwitches[0] != 0) cut += b.Volume[kSand];
  for (int item = 2; item <= 13; ++item)
    if (p.HaulLayerSwitches[item - 1] != 0 && p.SoilLayers.ItemUsed[item] == 1) cut += b.Volume[item];
  return cut;
}

}  // namespace

std::vector<int32_t> LayerSectionPasses(const Project& p) {
  // Without registered sections there is a single pass for section 0. Otherwise each distinct
  // section number of at least 1 forms a pass, in table order, and a table with no such numbers
  // yields no passes at all.
  if (!SectionsRegistered(p)) return {0};
  std::vector<int32_t> passes;
  const int32_t count = std::clamp<int32_t>(p.SectionCount, 0, kSectionSlots);
  for (int32_t s = 0; s < count; ++s) {
    const int32_t number = p.SectionTable[s].SectionNumber;
    if (number < 1) continue;
    if (std::find(passes.begin(), passes.end(), number) == passes.end()) passes.push_back(number);
  }
  return passes;
}

bool SectionsRegistered(const Project& p) { return p.SectionCount > 0; }

bool IsSectionNumber(const Project& p, int32_t section) {
  if (section < 1) return false;
  const int32_t count = std::clamp<int32_t>(p.SectionCount, 0, kSectionSlots);
  for (int32_t s = 0; s < count; ++s)
    if (p.SectionTable[s].SectionNumber == section) return true;
  return false;
}

std::string PointLabelText(int32_t number, int32_t kind) {
  switch (kind) {
    case kObstacleLabel: return platform::Format("S%d", number);
    case kDetourLabel: return platform::Format("U%d", number);
    case kSectionBoundaryLabel: return platform::Format("K%d", number);
    case kPlanBoundaryLabel: return platform::Format("P%d", number);
    default: return platform::Format("%d", number);
  }
}

PlanViewRenderer::PlanViewRenderer(Project& project, PlanView& view, platform::Canvas& image)
    : p_(project), v_(view), image_(image) {}

// ---- Helpers ---------------------------------------------------------------

PlanViewRenderer::Px PlanViewRenderer::Pixel(double x, double y) const {
  Px r{};
  // siteInput 1: x and y are site coordinates.
  ModelToPixel(p_, v_, x, y, r.x, r.y, 1);
  return r;
}

PlanViewRenderer::Px PlanViewRenderer::GridPixel(double i, double j) const {
  Px r{};
  // siteInput 0: i and j are fractional grid numbers.
  ModelToPixel(p_, v_, i, j, r.x, r.y, 0);
  return r;
}

bool PlanViewRenderer::Visible(Px p) const {
  // The right and bottom edges are inclusive, so a point exactly on them still counts as visible.
  return p.x >= 0 && p.x <= image_.Width() && p.y >= 0 && p.y <= image_.Height();
}

double PlanViewRenderer::RoundCoordinate(double value) const { return RoundValue(p_, value, kCoordinate); }

void PlanViewRenderer::Dot(Px p, TColor colour) {
  if (!Visible(p)) return;
  image_.SetPen(colour);
  image_.SetBrush(colour);
  // A 5 x 5 filled circle around the pixel.
  image_.Ellipse(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
}

void PlanViewRenderer::CellSquare(Px p, TColor colour) {
  image_.SetPen(colour);
  image_.SetBrush(colour);
  // Unlike Dot, there is no visibility test here; callers check Visible first.
  image_.Rectangle(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
}

void PlanViewRenderer::BlockDot(int32_t number, Px dot, TColor colour) {
  Dot(dot, colour);
  if (p_.ViewState.ShowPointNumbers != 1 || !Visible(dot)) return;
  const std::string text = platform::Format("%d", number);
  const int32_t n = static_cast<int32_t>(text.size());
  const int32_t h = kPlanViewFontHeight;
  image_.SetFont(kPlanViewFont, h, colour);
  image_.SetBrush(clBlack, BrushStyle::Clear);
  // The number shifts left by half a font height per extra digit and sits 1.2 font heights above
  // the dot.
  image_.TextOut(dot.x - (h / 2) * (n - 1), static_cast<int32_t>(std::trunc(dot.y - 1.2 * h)), text);
}

void PlanViewRenderer::Segment(Px a, Px b) {
  image_.MoveTo(a.x, a.y);
  image_.LineTo(b.x, b.y);
}

void PlanViewRenderer::ArrowHead(Px a, Px b) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  // Segments of 4 pixels or less, or of NaN length, get no head.
  if (!(len > 4)) return;
  auto t = [](double v) { return static_cast<int32_t>(std::trunc(v)); };
  // Each barb starts 6 pixels back along the line and 3 pixels to either side. For a line pointing
  // right (dx 100, dy 0), the barbs come from (b.x - 6, b.y + 3) and (b.x - 6, b.y - 3).
  const int32_t bx = t(6 * dx / len), by = t(6 * dy / len);
  const int32_t sx = t(3 * dy / len), sy = t(3 * dx / len);
  Segment(Px{b.x - bx - sx, b.y - by + sy}, b);
  Segment(Px{b.x - bx + sx, b.y - by - sy}, b);
}

void PlanViewRenderer::RoutedHaul(double sx, double sy, double ex, double ey, int32_t detourCount,
                                  const int32_t* detour, bool withLastLeg) {
  // The route runs from the source through each detour slot in use to the end. Slots not in use
  // are skipped, so the next leg starts from the last point drawn.
  Px cur = Pixel(sx, sy);
  const int32_t count = std::clamp<int32_t>(detourCount, 0, kHaulRouteSlots);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t slot = detour[k];
    if (!p_.DetourPoints.InUse(slot)) continue;
    // Detour points pass through the same RoundCoordinate as the point overlays, so the route
    // meets their markers.
    const Px next = Pixel(RoundCoordinate(p_.DetourPoints.X[slot]), RoundCoordinate(p_.DetourPoints.Y[slot]));
    if (Visible(cur) || Visible(next)) Segment(cur, next);
    cur = next;
  }
  // Without the last leg, the route stops at its final detour and gets no arrow.
  if (!withLastLeg) return;
  const Px end = Pixel(ex, ey);
  if (Visible(cur) || Visible(end)) {
    Segment(cur, end);
    ArrowHead(cur, end);
  }
}

// ---- The whole picture -----------------------------------------------------

int PlanViewRenderer::RedrawPlanView() {
  // The menu-state callback runs only when no pick is in progress (negative pick mode). The canvas
  // size is then taken from the image and the extents recomputed, because every Pixel call reads
  // them.
  if (PickModeOf(editor_) < 0 && updateMenuStates_) updateMenuStates_();
  SetCanvasSize(v_, image_.Width(), image_.Height());
  UpdateViewGeometry(p_, v_);
  DrawDrawingSteps();
  return 0;
}

void PlanViewRenderer::DrawDrawingSteps() {
  // Grid lines clear the image, so they must come first; each later layer paints over the earlier
  // ones.
  DrawGridLines();

  const ViewState& vs = p_.ViewState;
  // The grid-point layer needs flag value 1, while the other layers draw on any nonzero value.
  if (vs.LayerFlags[kLayerGridPoints] == 1) DrawGridPoints();
  if (vs.LayerFlags[kLayerMeshesBefore] != 0) DrawMeshVolumesBefore();
  if (vs.LayerFlags[kLayerMeshesAfter] != 0) DrawMeshVolumesAfter();
  if (vs.LayerFlags[kLayerMeshInnerHaul] != 0) DrawMeshHauls();
  if (vs.LayerFlags[kLayerBlocksBefore] != 0) DrawBlockVolumesBefore();
  if (vs.LayerFlags[kLayerBlocksAfter] != 0) DrawBlockVolumesAfter();
  if (vs.LayerFlags[kLayerBlockInnerHaul] != 0) DrawBlockHauls();
  if (vs.LayerFlags[kLayerAutoHaul] != 0) DrawAutomaticHauls();
  if (vs.LayerFlags[kLayerManualHaul] != 0) DrawManualHauls();

  if (p_.ContourMapShown != 0) {
    const bool closing = editor_ && editor_->AppClosing != 0;
    auto paint = [&] {
      if (p_.ContourMapKind == kCutFillMap) {
        if (drawCutFillMap_) drawCutFillMap_();
      } else if (drawContours_) {
        drawContours_();
      }
    };
    // While the application is closing, the map is painted without the busy cursor.
    if (closing) {
      paint();
    } else {
      platform::BusyCursor hourglass;
      paint();
    }
  }

  if (vs.ShowSectionBoundaries == 1) DrawSectionBoundaries();
  if (vs.ShowObstacleLines == 1) DrawObstacles();
  if (vs.ShowDetourPoints == 1) DrawDetourPoints();
  if (vs.ShowFrames == 1) DrawFrames();

  // The scroll bars follow the view only after everything is drawn.
  UpdateScrollBars(p_, v_);

  // With a clear brush, only the outline is painted, giving a white border over the picture.
  image_.SetPen(clWhite);
  image_.SetBrush(clBlack, BrushStyle::Clear);
  image_.Rectangle(0, 0, image_.Width(), image_.Height());
}

int PlanViewRenderer::ZoomToFit() {
  SetCanvasSize(v_, image_.Width(), image_.Height());
  FitViewToData(p_, v_);
  return RedrawPlanView();
}

int PlanViewRenderer::FitViewToCanvas() {
  // Fits without drawing. After the menu-state callback, the size is read from the image again and
  // the geometry recomputed before the bars are set.
  SetCanvasSize(v_, image_.Width(), image_.Height());
  FitViewToData(p_, v_);
  if (PickModeOf(editor_) < 0 && updateMenuStates_) updateMenuStates_();
  SetCanvasSize(v_, image_.Width(), image_.Height());
  UpdateViewGeometry(p_, v_);
  UpdateScrollBars(p_, v_);
  return 0;
}

int PlanViewRenderer::ZoomToRect(int32_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  SetCanvasSize(v_, image_.Width(), image_.Height());
  // A rejected zoom draws nothing. On success ZoomViewToRect has already updated the geometry, so
  // the layers are drawn directly, without the menu-state callback.
  if (ZoomViewToRect(p_, v_, kind, left, top, right, bottom) != 0) return -1;
  DrawDrawingSteps();
  return 0;
}

int PlanViewRenderer::ScrollPlanView() {
  // Moves only the centre; RedrawPlanView then recomputes the extents from it.
  ScrollViewToBars(p_, v_);
  return RedrawPlanView();
}

// ---- Grid lines and rulers -------------------------------------------------

int PlanViewRenderer::DrawGridLines() {
  // The image and both rulers are cleared before any early return, so a view that cannot be placed
  // on the grid still shows a blank picture.
  image_.Clear(clBlack);
  if (topRuler_) topRuler_->Clear(rulerColour_);
  if (leftRuler_) leftRuler_->Clear(rulerColour_);
  DrawRulerLabels();

  const DesignConditions& d = p_.Design;
  double i1, j1, i2, j2;
  if (ModelToGrid(d, v_.ViewMinX, v_.ViewMinY, i1, j1) != 0 || ModelToGrid(d, v_.ViewMaxX, v_.ViewMaxY, i2, j2) != 0)
    return 0;  // the mesh widths place nothing on the grid
  const IndexRange ri = ViewIndexRange(i1, i2);
  const IndexRange rj = ViewIndexRange(j1, j2);
  const bool iHorizontal = d.GridAxes == kAxesConstruction || d.GridAxes == kAxesMath;
  const int32_t w = image_.Width(), h = image_.Height();
  const bool onePoint = p_.Calc.VolumeFormula == 1;

  // One set: lines of constant I through (I + shift, across) and lines of
  // constant J through (across, J + shift); keep(index, isI) picks the indices.
  auto drawSet = [&](PenStyle style, int32_t width, double shift, double across, auto keep) {
    image_.SetPen(clGray, width, style, PenMode::Copy);
    image_.SetBrush(clBlack);
    for (int pass = 0; pass < 2; ++pass) {
      const bool isI = pass == 0;
      const IndexRange& r = isI ? ri : rj;
      if (!r.usable) continue;
      const bool horizontal = isI == iHorizontal;
      int32_t last = INT32_MIN;  // the same pixel line twice paints nothing new
      for (long long k = r.lo; k <= r.hi; ++k) {
        if (!keep(k, isI)) continue;
        const Px px = isI ? GridPixel(static_cast<double>(k) + shift, across)
                          : GridPixel(across, static_cast<double>(k) + shift);
        const int32_t at = horizontal ? px.y : px.x;
        if (at == last) continue;
        if (horizontal) {
          // Lines at pixel 0 or on the far edge are skipped, since the border is drawn there.
          if (!(at > 0 && at < h)) continue;
          Segment(Px{0, at}, Px{w, at});
        } else {
          if (!(at > 0 && at < w)) continue;
          Segment(Px{at, 0}, Px{at, h});
        }
        last = at;
      }
    }
  };

  const ViewState& vs = p_.ViewState;
  auto all = [](long long, bool) { return true; };
  // The dotted grid passes through grid points. The mesh grid shifts half a step under the
  // one-point formula, whose cells are centred on grid points. The 2-pixel block grid shifts by
  // -0.5 under that formula.
  if (vs.ShowGridPointGrid == 1) drawSet(PenStyle::Dot, 1, 0.0, 0.0, all);
  if (vs.ShowMeshGrid == 1) drawSet(PenStyle::Solid, 1, onePoint ? 0.5 : 0.0, onePoint ? 0.5 : 0.0, all);
  if (vs.ShowBlockGrid == 1 && d.BlockPitchI >= 1 && d.BlockPitchJ >= 1) {
    auto onBlockLine = [&](long long k, bool isI) {
      const long long start = isI ? d.BlockRange[0] : d.BlockRange[1];
      const long long pitch = isI ? d.BlockPitchI : d.BlockPitchJ;
      // Every pitch-th index from the block range start. With start 1 and pitch 5 this picks ...,
      // -4, 1, 6, 11; a negative difference gives remainder 0 exactly on those indices.
      return (k - start) % pitch == 0;
    };
    drawSet(PenStyle::Solid, 2, onePoint ? -0.5 : 0.0, onePoint ? -0.5 : 0.0, onBlockLine);
  }
  return 0;
}

void PlanViewRenderer::DrawRulerLabels() {
  const int32_t h = kPlanViewFontHeight;
  // Font and brush are set on both rulers even when no labels follow.
  for (platform::Canvas* ruler : {topRuler_, leftRuler_})
    if (ruler) {
      ruler->SetFont(kPlanViewFont, h, clBlue);
      ruler->SetBrush(rulerColour_, BrushStyle::Clear);
    }

  const DesignConditions& d = p_.Design;
  double i1, j1, i2, j2;
  if (ModelToGrid(d, v_.ViewMinX, v_.ViewMinY, i1, j1) != 0 || ModelToGrid(d, v_.ViewMaxX, v_.ViewMaxY, i2, j2) != 0)
    return;
  const double scale = EffectiveViewScale(p_);
  const bool iLeft = d.GridAxes == kAxesConstruction || d.GridAxes == kAxesMath;

  for (int pass = 0; pass < 2; ++pass) {
    const bool isI = pass == 0;
    const IndexRange r = isI ? ViewIndexRange(i1, i2) : ViewIndexRange(j1, j2);
    if (!r.usable) continue;
    const double perStep = (isI ? d.MeshWidthI : d.MeshWidthJ) / scale;  // pixels per grid step
    // Labels at least about 50 pixels apart: every N-th index, N >= 1.
    const double spacing = std::trunc(50.0 / perStep);
    if (std::isnan(spacing)) continue;
    const long long every = spacing < 1.0 ? 1 : static_cast<long long>(std::min(spacing, 1e9));
    const bool onLeft = isI == iLeft;
    platform::Canvas* ruler = onLeft ? leftRuler_ : topRuler_;
    if (!ruler) continue;
    // Starting at 99 labels the first index. The counter resets to 1 only when a label is actually
    // written, so an index skipped for its position lets the next one try.
    long long counter = 99;
    for (long long k = r.lo; k <= r.hi; ++k) {
      if (counter < every) {
        ++counter;
        continue;
      }
      const Px px = isI ? GridPixel(static_cast<double>(k), 0.0) : GridPixel(0.0, static_cast<double>(k));
      const std::string text = platform::Format("%lld", k);
      const int32_t n = static_cast<int32_t>(text.size());
      if (onLeft) {
        // Left labels need y of at least half a font height because the text is raised by that
        // much; they are right-aligned with half a height per character plus one.
        if (!(px.y >= h / 2 && px.y < v_.CanvasHeight)) continue;
        ruler->TextOut(std::max(ruler->Width() - (n + 1) * h / 2, 0), px.y - h / 2, text);
      } else {
        // Top labels are centred on the line by a quarter font height per character and must not
        // start left of the ruler.
        if (!(px.x >= n * h / 4 && px.x < v_.CanvasWidth)) continue;
        ruler->TextOut(px.x - n * h / 4, std::max(ruler->Height() - h, 0), text);
      }
      counter = 1;
    }
  }
}

// ---- Result layers -----------------------------------------------------------

int PlanViewRenderer::DrawGridPoints() {
  // -1 when the project has no grid points at all; 0 when they have no range.
  if (p_.GridPointCount <= 0) return -1;
  int32_t maxI, minI, maxJ, minJ;
  if (GridPointRange(p_, maxI, minI, maxJ, minJ) != 0) return 0;
  long long loI = minI, hiI = maxI, loJ = minJ, hiJ = maxJ;
  double i1, j1, i2, j2;
  if (ModelToGrid(p_.Design, v_.ViewMinX, v_.ViewMinY, i1, j1) == 0 &&
      ModelToGrid(p_.Design, v_.ViewMaxX, v_.ViewMaxY, i2, j2) == 0) {
    auto cut = [](long long& lo, long long& hi, double a, double b) {
      // The range narrows to the visible indices plus one on each side; a view that misses it
      // becomes empty (lo = hi + 1 or hi = lo - 1). For example, points I 0..100 with view
      // 10.3..20.8 give 9..21.
      const double vlo = std::trunc(std::min(a, b)) - 1, vhi = std::trunc(std::max(a, b)) + 1;
      if (vlo > static_cast<double>(lo)) lo = vlo > static_cast<double>(hi) ? hi + 1 : static_cast<long long>(vlo);
      if (vhi < static_cast<double>(hi)) hi = vhi < static_cast<double>(lo) ? lo - 1 : static_cast<long long>(vhi);
    };
    cut(loI, hiI, i1, i2);
    cut(loJ, hiJ, j1, j2);
  }
  // The index lists the points in (I, J) order, so walking it from the first
  // entry of row loI visits the cells of the range in the same order as
  // looping over I and J, without probing the empty cells of a sparse grid.
  const int32_t count = std::clamp<int32_t>(p_.GridIndex.Count, 0, static_cast<int32_t>(p_.GridIndex.Position.size()));
  const int32_t records = UsableCount(p_.GridPointCount, p_.GridPointTable);
  auto recordAt = [&](int32_t k) -> const GridPointRecord* {
    const int32_t slot = p_.GridIndex.Position[static_cast<std::size_t>(k)];
    // An index entry whose slot lies outside the usable records yields no record.
    if (slot < 0 || slot >= records) return nullptr;
    return &p_.GridPointTable[static_cast<std::size_t>(slot)];
  };
  int32_t lo = 0, hi = count;  // first entry with I >= loI
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const GridPointRecord* g = recordAt(mid);
    // A lower-bound search for the first entry with I >= loI; entries without a record are treated
    // as not below loI.
    if (g && g->I < loI) lo = mid + 1;
    else hi = mid;
  }
  image_.SetPen(clAqua);
  image_.SetBrush(clAqua);
  for (int32_t k = lo; k < count; ++k) {
    const GridPointRecord* g = recordAt(k);
    if (!g) continue;
    if (g->I > hiI) break;
    // Records with a negative Status are not drawn.
    if (g->I < loI || g->J < loJ || g->J > hiJ || g->Status < 0) continue;
    double x, y;
    GridToModel(p_.Design, g->I, g->J, x, y);
    const Px px = Pixel(x, y);
    image_.Rectangle(px.x - 2, px.y - 2, px.x + 2, px.y + 2);
  }
  return 0;
}

namespace {

// Calls fn(slot) for every mesh of `section` with a record in the index, in
// (I, J) order.
template <typename Fn>
void ForEachMeshOfSection(const Project& p, int32_t section, Fn fn) {
  const int32_t count = std::clamp<int32_t>(p.MeshIndex.Count, 0, static_cast<int32_t>(p.MeshIndex.Position.size()));
  // Slots are limited by MeshCount and by both mesh tables, so fn may index the ground and
  // after-haul tables with the same slot. The section test always reads the ground table.
  const int32_t records = std::min({std::clamp<int32_t>(p.MeshCount, 0, INT32_MAX),
                                    static_cast<int32_t>(p.MeshGroundTable.size()),
                                    static_cast<int32_t>(p.MeshAfterHaulTable.size())});
  for (int32_t k = 0; k < count; ++k) {
    const int32_t slot = p.MeshIndex.Position[static_cast<std::size_t>(k)];
    if (slot < 0 || slot >= records) continue;
    if (p.MeshGroundTable[static_cast<std::size_t>(slot)].Section != section) continue;
    fn(static_cast<std::size_t>(slot));
  }
}

bool PassShown(const Project& p, int32_t section) {
  // DisplaySection 0 shows every pass.
  return p.ViewState.DisplaySection == 0 || p.ViewState.DisplaySection == section;
}

}  // namespace

int PlanViewRenderer::DrawMeshVolumesBefore() {
  if (p_.MeshCount <= 0) return -1;
  // Form 1 marks cut and fill centroids above kVolumeShown. Form 2 draws one square per cell, red
  // when cut exceeds fill and green otherwise, ties included.
  const int32_t form = p_.ViewState.LayerFlags[kLayerMeshesBefore];
  for (int32_t section : LayerSectionPasses(p_)) {
    if (!PassShown(p_, section)) continue;
    ForEachMeshOfSection(p_, section, [&](std::size_t slot) {
      const MeshRecord& m = p_.MeshGroundTable[slot];
      if (form == 1) {
        if (m.CutTotal > kVolumeShown) Dot(Pixel(m.Xc, m.Yc), clRed);
        if (m.FillTotal > kVolumeShown) Dot(Pixel(m.Xb, m.Yb), clLime);
      } else if (form == 2) {
        // The cell centre is the grid point under the one-point formula and half a step beyond it
        // otherwise.
        const Px c = p_.Calc.VolumeFormula == 1 ? GridPixel(m.I, m.J) : GridPixel(m.I + 0.5, m.J + 0.5);
        if (Visible(c)) CellSquare(c, m.CutTotal > m.FillTotal ? clRed : clLime);
      }
    });
  }
  return 0;
}

int PlanViewRenderer::DrawMeshVolumesAfter() {
  if (p_.MeshCount <= 0) return -1;
  for (int32_t section : LayerSectionPasses(p_)) {
    if (!PassShown(p_, section)) continue;
    ForEachMeshOfSection(p_, section, [&](std::size_t slot) {
      const MeshRecord& m = p_.MeshAfterHaulTable[slot];
      if (m.CutTotal > kVolumeShown) Dot(Pixel(m.Xc, m.Yc), clRed);
      if (m.FillTotal > kVolumeShown) Dot(Pixel(m.Xb, m.Yb), clLime);
    });
  }
  return 0;
}

int PlanViewRenderer::DrawMeshHauls() {
  // Arrows run from the cut point to the fill point; after them, each mesh shows only its larger
  // side, and nothing on a tie.
  if (p_.MeshInnerHaulCount <= 0) return -1;
  const int32_t hauls = UsableCount(p_.MeshInnerHaulCount, p_.MeshInnerHaulTable);
  for (int32_t section : LayerSectionPasses(p_)) {
    if (!PassShown(p_, section)) continue;
    image_.SetPen(clAqua);
    for (int32_t k = 0; k < hauls; ++k) {
      const MeshInnerHaulRecord& r = p_.MeshInnerHaulTable[static_cast<std::size_t>(k)];
      if (r.Section != section) continue;
      const Px a = Pixel(r.Xc, r.Yc), b = Pixel(r.Xb, r.Yb);
      if (Visible(a) || Visible(b)) {
        Segment(a, b);
        ArrowHead(a, b);
      }
    }
    ForEachMeshOfSection(p_, section, [&](std::size_t slot) {
      const MeshRecord& m = p_.MeshAfterHaulTable[slot];
      if (m.CutTotal > m.FillTotal) Dot(Pixel(m.Xc, m.Yc), clRed);
      else if (m.FillTotal > m.CutTotal) Dot(Pixel(m.Xb, m.Yb), clLime);
    });
  }
  return 0;
}

int PlanViewRenderer::DrawBlockVolumesBefore() {
  if (p_.BlockCount <= 0) return -1;
  const int32_t blocks = UsableCount(p_.BlockCount, p_.BlockGroundTable);
  const int32_t form = p_.ViewState.LayerFlags[kLayerBlocksBefore];
  const bool onePoint = p_.Calc.VolumeFormula == 1;
  const int32_t h = kPlanViewFontHeight;
  for (int32_t section : LayerSectionPasses(p_)) {
    if (!PassShown(p_, section)) continue;
    for (int32_t k = 0; k < blocks; ++k) {
      const BlockRecord& b = p_.BlockGroundTable[static_cast<std::size_t>(k)];
      if (b.Section != section) continue;
      // Label corners extend 0.2 beyond the extreme grid numbers under the one-point formula;
      // otherwise they run from Imin + 0.7 to Imax + 0.3 (a block 10..14 gives 10.7..14.3).
      const Px a = onePoint ? GridPixel(b.Imin - 0.2, b.Jmin - 0.2) : GridPixel(b.Imin + 0.7, b.Jmin + 0.7);
      const Px c = onePoint ? GridPixel(b.Imax + 0.2, b.Jmax + 0.2) : GridPixel(b.Imax + 0.3, b.Jmax + 0.3);
      const bool cornerShown = Visible(a) || Visible(c);
      const std::string text = platform::Format("%d", b.BlockNumber);
      const int32_t n = static_cast<int32_t>(text.size());
      // The label is centred between the two corners, shifted by half a font height per extra
      // digit.
      const int32_t lx = static_cast<int32_t>((static_cast<long long>(a.x) + c.x) / 2) - (n - 1) * (h / 2);
      const int32_t ly = static_cast<int32_t>((static_cast<long long>(a.y) + c.y) / 2) - h / 2;
      if (form == 1) {
        if (p_.ViewState.ShowPointNumbers == 1) {
          // With numbers shown, a block whose label corners are both off the canvas is skipped,
          // dots included; with numbers hidden, its dots are drawn anyway.
          if (!cornerShown) continue;
          image_.SetFont(kPlanViewFont, h, clWhite);
          image_.SetBrush(clBlack, BrushStyle::Clear);
          image_.TextOut(lx, ly, text);
        }
        if (b.CutTotal > kVolumeShown) Dot(Pixel(b.Xc, b.Yc), clRed);
        if (b.FillTotal > kVolumeShown) Dot(Pixel(b.Xb, b.Yb), clLime);
      } else if (form == 2) {
        if (!cornerShown) continue;
        const TColor colour = b.CutTotal > b.FillTotal ? clRed : clLime;
        image_.SetPen(colour);
        image_.SetBrush(clBlack, BrushStyle::Clear);
        image_.Rectangle(std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y));
        image_.SetFont(kPlanViewFont, h, colour);
        image_.TextOut(lx, ly, text);
      }
    }
  }
  return 0;
}

int PlanViewRenderer::DrawBlockVolumesAfter() {
  // Carry-in, carry-out and accumulation markers come first, then the after-haul block centres;
  // the result is 0 whatever those calls return.
  DrawCarryBlocks(0);
  DrawCarryBlocks(1);
  DrawCarryBlocks(2);
  DrawBlockCentres(0);
  return 0;
}

int PlanViewRenderer::DrawBlockCentres(int32_t source) {
  if (p_.BlockCount <= 0) return -1;
  // Source 0 reads the after-haul table; any other value reads the remaining table.
  const TableArray<BlockRecord>& table = source == 0 ? p_.BlockAfterHaulTable : p_.BlockRemainingTable;
  const int32_t blocks = UsableCount(p_.BlockCount, table);
  for (int32_t section : LayerSectionPasses(p_)) {
    if (!PassShown(p_, section)) continue;
    for (int32_t k = 0; k < blocks; ++k) {
      const BlockRecord& b = table[static_cast<std::size_t>(k)];
      if (b.Section != section) continue;
      if (b.CutTotal > kVolumeShown) BlockDot(b.BlockNumber, Pixel(b.Xc, b.Yc), clRed);
      if (b.FillTotal > kVolumeShown) BlockDot(b.BlockNumber, Pixel(b.Xb, b.Yb), clLime);
    }
  }
  return 0;
}

int PlanViewRenderer::DrawBlockHauls() {
  if (p_.BlockInnerHaulCount <= 0) return -1;
  const int32_t hauls = UsableCount(p_.BlockInnerHaulCount, p_.BlockInnerHaulTable);
  const int32_t blocks = UsableCount(p_.BlockCount, p_.BlockAfterHaulTable);
  for (int32_t section : LayerSectionPasses(p_)) {
    if (!PassShown(p_, section)) continue;
    image_.SetPen(clAqua);
    for (int32_t k = 0; k < hauls; ++k) {
      const BlockInnerHaulRecord& r = p_.BlockInnerHaulTable[static_cast<std::size_t>(k)];
      if (r.Section != section) continue;
      const Px a = Pixel(r.Xc, r.Yc), b = Pixel(r.Xb, r.Yb);
      if (Visible(a) || Visible(b)) {
        Segment(a, b);
        ArrowHead(a, b);
      }
    }
    for (int32_t k = 0; k < blocks; ++k) {
      const BlockRecord& b = p_.BlockAfterHaulTable[static_cast<std::size_t>(k)];
      if (b.Section != section) continue;
      // Each block shows only its larger side with its number, and nothing on a tie.
      if (b.CutTotal > b.FillTotal)
        BlockDot(b.BlockNumber, Pixel(b.Xc, b.Yc), clRed);
      else if (b.FillTotal > b.CutTotal)
        BlockDot(b.BlockNumber, Pixel(b.Xb, b.Yb), clLime);
    }
  }
  return 0;
}

void PlanViewRenderer::CarryMarkers(int32_t section) {
  // Carry-in records are read from the remaining table, but the count is also cut to the carry-in
  // table.
  const int32_t ins = std::min(UsableCount(p_.CarryInCount, p_.CarryInRemainingTable), UsableCount(p_.CarryInCount, p_.CarryInTable));
  for (int32_t k = 0; k < ins; ++k) {
    const CarryBlockRecord& r = p_.CarryInRemainingTable[static_cast<std::size_t>(k)];
    // The test is inclusive here, unlike the strict test for blocks, and a NaN volume is skipped.
    if (r.Section != section || !(r.Volume >= kVolumeShown)) continue;
    DrawCrossMarker(r.X, r.Y, clRed);
    DrawPointNumber(r.BlockNumber, r.X, r.Y, clRed, kPlainLabel);
  }
  const int32_t outs = UsableCount(p_.CarryOutCount, p_.CarryOutRemainingTable);
  for (int32_t k = 0; k < outs; ++k) {
    const CarryBlockRecord& r = p_.CarryOutRemainingTable[static_cast<std::size_t>(k)];
    if (r.Section != section || !(r.Volume >= kVolumeShown)) continue;
    DrawCrossMarker(r.X, r.Y, clLime);
    DrawPointNumber(r.BlockNumber, r.X, r.Y, clLime, kPlainLabel);
  }
  const int32_t accs = UsableCount(p_.AccumulationCount, p_.AccumulationRemainingTable);
  for (int32_t k = 0; k < accs; ++k) {
    const AccumulationBlockRecord& r = p_.AccumulationRemainingTable[static_cast<std::size_t>(k)];
    if (r.Section != section) continue;
    // Accumulation blocks are marked whatever their volume.
    DrawCrossMarker(r.X, r.Y, clWhite);
    DrawPointNumber(r.BlockNumber, r.X, r.Y, clWhite, kPlainLabel);
  }
}

int PlanViewRenderer::DrawAutomaticHauls() {
  const int32_t hauls = UsableCount(p_.AutoHaulCount, p_.AutoHaulTable);
  for (int32_t section : LayerSectionPasses(p_)) {
    if (!PassShown(p_, section)) continue;
    for (int32_t k = 0; k < hauls; ++k) {
      const AutoHaulRecord& r = p_.AutoHaulTable[static_cast<std::size_t>(k)];
      // Records with a negative source or sink kind are skipped.
      if (r.Section != section || r.SourceKind < 0 || r.SinkKind < 0) continue;
      image_.SetPen(clAqua);
      RoutedHaul(r.SourceX, r.SourceY, r.SinkX, r.SinkY, r.DetourCount, r.Detour, true);
    }
    CarryMarkers(section);
  }
  // Drawn once after all passes, from the remaining table.
  DrawBlockCentres(1);
  return 0;
}

int PlanViewRenderer::DrawManualHauls() {
  const int32_t hauls = UsableCount(p_.ManualHaulCount, p_.ManualHaulTable);
  const bool registered = SectionsRegistered(p_);
  const ViewState& vs = p_.ViewState;
  // With sections registered and all of them shown, the after-haul totals apply. Otherwise the
  // remaining table applies, with the cut given by RemainingCut.
  const bool fromAfterHaul = registered && vs.DisplaySection == 0;
  const TableArray<BlockRecord>& table = fromAfterHaul ? p_.BlockAfterHaulTable : p_.BlockRemainingTable;
  const int32_t blocks = UsableCount(p_.BlockCount, table);
  for (int32_t section : LayerSectionPasses(p_)) {
    if (!PassShown(p_, section)) continue;
    // Showing all sections with a real section number draws every group; otherwise only
    // DisplayHaulGroup is drawn, which includes the single pass without sections.
    const bool allGroups = vs.DisplaySection == 0 && section != 0;
    for (int32_t k = 0; k < hauls; ++k) {
      const ManualHaulRecord& r = p_.ManualHaulTable[static_cast<std::size_t>(k)];
      if (r.Section != section || r.SourceIndex < 0) continue;
      if (!allGroups && r.Group != vs.DisplayHaulGroup) continue;
      image_.SetPen(clAqua);
      // A haul without a sink is drawn up to its last detour, with no final leg.
      RoutedHaul(r.SourceX, r.SourceY, r.SinkX, r.SinkY, r.DetourCount, r.Detour, r.SinkIndex >= 0);
    }
    CarryMarkers(section);
    for (int32_t k = 0; k < blocks; ++k) {
      const BlockRecord& b = table[static_cast<std::size_t>(k)];
      if (b.Section != section) continue;
      const double cut = fromAfterHaul ? b.CutTotal : RemainingCut(p_, b);
      if (cut > kVolumeShown) BlockDot(b.BlockNumber, Pixel(b.Xc, b.Yc), clRed);
      if (b.FillTotal > kVolumeShown) BlockDot(b.BlockNumber, Pixel(b.Xb, b.Yb), clLime);
    }
  }
  return 0;
}

void PlanViewRenderer::MarkerLabel(const std::string& text, Px at, TColor colour) {
  const int32_t h = kPlanViewFontHeight;
  const int32_t n = static_cast<int32_t>(text.size());
  image_.SetFont(kPlanViewFont, h, colour);
  image_.SetBrush(clBlack, BrushStyle::Clear);
  // The text shifts left a quarter font height per character and sits h + 3 pixels above the
  // point, over a clear brush.
  image_.TextOut(at.x - n * h / 4, at.y - (h + 3), text);
}

void PlanViewRenderer::HaulEndMarker(HaulNodeKind kind, int32_t index, bool source, Px at, bool highlight) {
  // The end's colour when something is left there, and its number; an end
  // outside its table has nothing left and no number.
  TColor colour = clBlack;
  std::optional<int32_t> number;
  bool block = false;
  if (kind == kBlockNode) {
    block = true;
    if (index >= 0 && index < UsableCount(p_.BlockCount, p_.BlockRemainingTable)) {
      const BlockRecord& b = p_.BlockRemainingTable[static_cast<std::size_t>(index)];
      number = b.BlockNumber;
      if (source ? RemainingCut(p_, b) > kVolumeShown : b.FillTotal > kVolumeShown) colour = source ? clRed : clLime;
    }
  } else if (kind == kAccumulationNode) {
    if (index >= 0 && index < UsableCount(p_.AccumulationCount, p_.AccumulationRemainingTable)) {
      number = p_.AccumulationRemainingTable[static_cast<std::size_t>(index)].BlockNumber;
      colour = clWhite;
    }
  } else {  // carry-in source, carry-out sink
    const TableArray<CarryBlockRecord>& table = source ? p_.CarryInRemainingTable : p_.CarryOutRemainingTable;
    const int32_t count = source ? p_.CarryInCount : p_.CarryOutCount;
    if (index >= 0 && index < UsableCount(count, table)) {
      const CarryBlockRecord& c = table[static_cast<std::size_t>(index)];
      number = c.BlockNumber;
      if (c.Volume >= kVolumeShown) colour = source ? clRed : clLime;
    }
  }
  // Highlighting overrides every other colour, including the black of an empty end.
  if (highlight) colour = clYellow;
  if (!Visible(at)) return;
  // Block ends are dots with their number; every other kind is a 5 x 5 cross with a label.
  if (block) {
    if (number) BlockDot(*number, at, colour);
    else Dot(at, colour);
    return;
  }
  image_.SetPen(colour);
  Segment(Px{at.x - 2, at.y - 2}, Px{at.x + 2, at.y + 2});
  Segment(Px{at.x - 2, at.y + 2}, Px{at.x + 2, at.y - 2});
  if (number) MarkerLabel(platform::Format("%d", *number), at, colour);
}

int PlanViewRenderer::DrawManualHaulRecord(int32_t mode) {
  const int32_t selected = editor_ ? editor_->SelectedIndex : -1;
  if (selected < 0 || selected >= UsableCount(p_.ManualHaulCount, p_.ManualHaulTable)) return -1;
  const ManualHaulRecord& r = p_.ManualHaulTable[static_cast<std::size_t>(selected)];
  // A record without a source draws nothing.
  if (r.SourceIndex < 0) return -1;
  const bool highlight = mode == kHaulHighlight;
  // Erasing redraws in the background black; highlighting draws in yellow.
  const TColor line = highlight ? clYellow : mode == kHaulErase ? clBlack : clAqua;
  const TColor detourColour = highlight ? clYellow : clWhite;

  const Px source = Pixel(r.SourceX, r.SourceY);
  if (Visible(source)) HaulEndMarker(ManualHaulSourceKind(r), r.SourceIndex, true, source, highlight);

  Px cur = source;
  const int32_t legs = std::clamp<int32_t>(r.DetourCount, 0, kHaulRouteSlots);
  for (int32_t k = 0; k < legs; ++k) {
    const int32_t slot = r.Detour[k];
    if (!p_.DetourPoints.InUse(slot)) continue;
    const Px next = Pixel(RoundCoordinate(p_.DetourPoints.X[slot]), RoundCoordinate(p_.DetourPoints.Y[slot]));
    if (Visible(cur) || Visible(next)) {
      image_.SetPen(line);
      Segment(cur, next);
      image_.SetBrush(detourColour);
      image_.SetPen(detourColour);
      // Each detour gets a 3 x 3 square, with its label when numbers are shown.
      image_.Rectangle(next.x - 1, next.y - 1, next.x + 1, next.y + 1);
      if (p_.ViewState.ShowPointNumbers == 1)
        MarkerLabel(PointLabelText(p_.DetourPoints.Status[slot], kDetourLabel), next, detourColour);
    }
    cur = next;
  }

  // Without a sink, the partial route stays drawn and -1 is returned; -1 also comes back when both
  // ends of the last leg are off the canvas.
  if (r.SinkIndex < 0) return -1;
  const Px sink = Pixel(r.SinkX, r.SinkY);
  if (!Visible(cur) && !Visible(sink)) return -1;
  image_.SetPen(line);
  Segment(cur, sink);
  HaulEndMarker(ManualHaulSinkKind(r), r.SinkIndex, false, sink, highlight);
  // HaulEndMarker changes the pen, so the line colour is set again for the arrow head.
  image_.SetPen(line);
  ArrowHead(cur, sink);
  return 0;
}

// ---- Overlays ----------------------------------------------------------------

// which: 0 obstacles, 1 detour points, 2 section boundaries, 3 plan boundaries.
void PlanViewRenderer::PointListOverlay(int32_t which) {
  struct Style {
    TColor colour;
    int32_t label;
    bool dotted;
  };
  static constexpr std::array<Style, 4> kStyles{{{clFuchsia, kObstacleLabel, true},
                                                 {clWhite, kDetourLabel, false},
                                                 {clFuchsia, kSectionBoundaryLabel, false},
                                                 {clWhite, kPlanBoundaryLabel, false}}};
  const Style style = kStyles[static_cast<std::size_t>(which)];
  auto points = [&](const auto& list) {
    // Every slot of the list is visited; slots not in use are skipped.
    for (int32_t k = 0; k < list.kSlots; ++k) {
      if (!list.InUse(k)) continue;
      const double x = RoundCoordinate(list.X[k]), y = RoundCoordinate(list.Y[k]);
      DrawSquareMarker(x, y, style.colour, 0);
      if (p_.ViewState.ShowPointNumbers == 1) DrawPointNumber(list.Status[k], x, y, style.colour, style.label);
    }
  };
  auto lines = [&](const LineList& lines, const BoundaryPointList& list) {
    for (int32_t k = 0; k < lines.kSlots; ++k) {
      if (!lines.InUse(k)) continue;
      const int32_t a = lines.Start[k], b = lines.End[k];
      // Lines naming a point index outside the list are skipped.
      if (a < 0 || a >= list.kSlots || b < 0 || b >= list.kSlots) continue;
      const double x1 = RoundCoordinate(list.X[a]), y1 = RoundCoordinate(list.Y[a]);
      const double x2 = RoundCoordinate(list.X[b]), y2 = RoundCoordinate(list.Y[b]);
      // Pen mode 4 draws with Copy. Only obstacle lines are dotted.
      if (style.dotted) DrawDottedLine(x1, y1, x2, y2, 4, style.colour);
      else DrawSolidLine(x1, y1, x2, y2, 4, style.colour);
    }
  };
  switch (which) {
    case 0:
      points(p_.ObstaclePoints);
      lines(p_.ObstacleLines, p_.ObstaclePoints);
      break;
    case 1:
      points(p_.DetourPoints);
      break;
    case 2:
      points(p_.SectionBoundaryPoints);
      lines(p_.SectionBoundaryLines, p_.SectionBoundaryPoints);
      break;
    default:
      points(p_.PlanBoundaryPoints);
      lines(p_.PlanBoundaryLines, p_.PlanBoundaryPoints);
      break;
  }
}

void PlanViewRenderer::DrawObstacles() { PointListOverlay(0); }
void PlanViewRenderer::DrawDetourPoints() { PointListOverlay(1); }
void PlanViewRenderer::DrawSectionBoundaries() { PointListOverlay(2); }
void PlanViewRenderer::DrawPlanBoundaries() { PointListOverlay(3); }

void PlanViewRenderer::DrawSectionLabels() {
  const int32_t count = std::clamp<int32_t>(p_.SectionCount, 0, kSectionSlots);
  for (int32_t s = 0; s < count; ++s) {
    const SectionRecord& r = p_.SectionTable[s];
    DrawCrossMarker(r.X, r.Y, clWhite);
    // Each registered section gets a cross and its number at its point.
    DrawPointNumber(r.SectionNumber, r.X, r.Y, clWhite, kPlainLabel);
  }
}

void PlanViewRenderer::DrawFrames() {
  const int32_t count = std::clamp<int32_t>(p_.FrameCount, 0, kFrameSlots);
  for (int32_t f = 0; f < count; ++f) {
    const FrameRecord& r = p_.FrameTable[f];
    // Frames with a number of 0 or less are not drawn.
    if (r.FrameNumber > 0) DrawFrameRect(r.FrameNumber, r.X, r.Y, kFrameNormal);
  }
}

int PlanViewRenderer::DrawCarryBlocks(int32_t kind) {
  const bool registered = SectionsRegistered(p_);
  const int32_t shown = p_.ViewState.DisplaySection;
  // A DisplaySection that names no registered section draws nothing and returns -1.
  if (registered && shown != 0 && !IsSectionNumber(p_, shown)) return -1;
  auto colourFor = [&](int32_t section, TColor own) {
    // Markers from other sections turn silver. Without registered sections, anything outside
    // section 0 is silver.
    const bool other = registered ? (shown != 0 && section != shown) : section != 0;
    return other ? clSilver : own;
  };
  auto mark = [&](int32_t number, double x, double y, TColor colour) {
    const double rx = RoundCoordinate(x), ry = RoundCoordinate(y);
    DrawCrossMarker(rx, ry, colour);
    DrawPointNumber(number, rx, ry, colour, kPlainLabel);
  };
  if (kind == 0 || kind == 1) {
    const TableArray<CarryBlockRecord>& table = kind == 0 ? p_.CarryInTable : p_.CarryOutTable;
    const int32_t count = UsableCount(kind == 0 ? p_.CarryInCount : p_.CarryOutCount, table);
    for (int32_t k = 0; k < count; ++k) {
      const CarryBlockRecord& r = table[static_cast<std::size_t>(k)];
      mark(r.BlockNumber, r.X, r.Y, colourFor(r.Section, kind == 0 ? clRed : clLime));
    }
  } else {
    const int32_t count = UsableCount(p_.AccumulationCount, p_.AccumulationTable);
    for (int32_t k = 0; k < count; ++k) {
      const AccumulationBlockRecord& r = p_.AccumulationTable[static_cast<std::size_t>(k)];
      mark(r.BlockNumber, r.X, r.Y, colourFor(r.Section, clWhite));
    }
  }
  return 0;
}

// ---- Primitives ----------------------------------------------------------------

void PlanViewRenderer::DrawSquareMarker(double x, double y, TColor colour, int32_t large) {
  const Px p = Pixel(x, y);
  // The 2-pixel margin keeps markers that are partly on the canvas.
  if (!(p.x > -2 && p.x < image_.Width() + 2 && p.y > -2 && p.y < image_.Height() + 2)) return;
  image_.SetPen(colour);
  image_.SetBrush(colour);
  // Nonzero large gives a 5 x 5 square; otherwise 3 x 3.
  const int32_t r = large != 0 ? 2 : 1;
  image_.Rectangle(p.x - r, p.y - r, p.x + r, p.y + r);
}

void PlanViewRenderer::DrawCrossMarker(double x, double y, TColor colour) {
  const Px p = Pixel(x, y);
  if (!(p.x > -2 && p.x < image_.Width() + 2 && p.y > -2 && p.y < image_.Height() + 2)) return;
  image_.SetPen(colour);
  Segment(Px{p.x - 2, p.y - 2}, Px{p.x + 2, p.y + 2});
  Segment(Px{p.x - 2, p.y + 2}, Px{p.x + 2, p.y - 2});
}

void PlanViewRenderer::DrawPointNumber(int32_t number, double x, double y, TColor colour, int32_t kind) {
  const Px p = Pixel(x, y);
  const std::string text = PointLabelText(number, kind);
  const int32_t n = static_cast<int32_t>(text.size());
  const int32_t h = kPlanViewFontHeight;
  const int32_t tx = p.x - n * h / 4;
  const int32_t ty = p.y - (h + 3);
  // The label is drawn only when its top-left corner lands on the image. Its brush is set without
  // the Clear style used by the other labels.
  if (!(tx >= 0 && tx < image_.Width() && ty >= 0 && ty < image_.Height())) return;
  image_.SetFont(kPlanViewFont, h, colour);
  image_.SetBrush(clBlack);
  image_.TextOut(tx, ty, text);
}

void PlanViewRenderer::DrawSolidLine(double x1, double y1, double x2, double y2, int32_t penMode, TColor colour) {
  image_.SetPen(colour, 1, PenStyle::Solid, ModeOf(penMode));
  Segment(Pixel(x1, y1), Pixel(x2, y2));
}

void PlanViewRenderer::DrawDottedLine(double x1, double y1, double x2, double y2, int32_t penMode, TColor colour) {
  image_.SetPen(colour, 1, PenStyle::Dot, ModeOf(penMode));
  // The gaps leave the picture as it is (black on the background), so a
  // dotted rubber band drawn twice disappears.
  image_.SetBrush(clBlack, BrushStyle::Clear);
  Segment(Pixel(x1, y1), Pixel(x2, y2));
}

void PlanViewRenderer::DrawOutline(const TracedPolygon& polygon, TColor colour) {
  // Only as many points as the shortest of the three arrays are used; fewer than two draws
  // nothing. The member buffer keeps its capacity across calls.
  const std::size_t n = std::min({polygon.X.size(), polygon.Y.size(), polygon.Slots.size()});
  if (n < 2) return;
  std::vector<platform::Point>& pts = outlinePoints_;
  pts.clear();
  for (std::size_t k = 0; k < n; ++k) {
    const Px p = Pixel(polygon.X[k], polygon.Y[k]);
    pts.push_back({p.x, p.y});
  }
  image_.SetPen(colour);
  image_.Polyline(pts);
}

void PlanViewRenderer::DrawSectionOutline(const TracedPolygon& polygon, TColor colour) { DrawOutline(polygon, colour); }
void PlanViewRenderer::DrawPlanOutline(const TracedPolygon& polygon, TColor colour) { DrawOutline(polygon, colour); }

void PlanViewRenderer::DrawFrameRect(int32_t number, double x, double y, int32_t kind) {
  double i, j;
  if (ModelToGrid(p_.Design, x, y, i, j) != 0) return;
  const bool onePoint = p_.Calc.VolumeFormula == 1;
  auto snap = [&](double v, int32_t meshes) {
    const bool odd = meshes % 2 != 0;
    // The frame's edges fall on mesh boundaries: cells are centred on the
    // grid points under the one-point formula and lie between them otherwise.
    return odd == onePoint ? std::ceil(v - 0.5) : std::ceil(v) - 0.5;
  };
  const int32_t fi = p_.Drawing.FrameMeshesI, fj = p_.Drawing.FrameMeshesJ;
  const double ic = snap(i, fi), jc = snap(j, fj);

  TColor rectColour = clPurple, labelColour = clPurple;
  PenMode mode = PenMode::Copy;
  bool rect = true;
  // The placing and picked kinds draw with Xor, so a repeat drawing removes them. The erase kinds
  // paint black, and the number-only kinds draw just the label.
  switch (kind) {
    case kFramePlacing: rectColour = clYellow, labelColour = clYellow, mode = PenMode::Xor; break;
    case kFramePlacingErase: rectColour = clYellow, labelColour = clBlack, mode = PenMode::Xor; break;
    case kFramePicked: mode = PenMode::Xor; break;
    case kFramePickedErase: labelColour = clBlack, mode = PenMode::Xor; break;
    case kFrameNormal: break;
    case kFrameErase: rectColour = clBlack, labelColour = clBlack; break;
    case kFrameNumberYellow: rect = false, labelColour = clYellow; break;
    case kFrameNumberErase: rect = false, labelColour = clBlack; break;
    case kFrameNumberPurple: rect = false; break;
    // An unknown kind draws nothing.
    default: return;
  }
  if (rect) {
    const double hi = fi / 2.0, hj = fj / 2.0;
    const Px c1 = GridPixel(ic - hi, jc - hj), c2 = GridPixel(ic + hi, jc - hj);
    const Px c3 = GridPixel(ic + hi, jc + hj), c4 = GridPixel(ic - hi, jc + hj);
    // The first corner repeats at the end to close the outline.
    const platform::Point pts[] = {{c1.x, c1.y}, {c2.x, c2.y}, {c3.x, c3.y}, {c4.x, c4.y}, {c1.x, c1.y}};
    image_.SetPen(rectColour, 3, PenStyle::Solid, mode);
    image_.Polyline(pts);
  }
  double cx, cy;
  // The number is drawn at the snapped frame centre.
  GridToModel(p_.Design, ic, jc, cx, cy);
  DrawPointNumber(number, cx, cy, labelColour, kPlainLabel);
}

}  // namespace brasko
